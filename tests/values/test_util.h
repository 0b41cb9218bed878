#pragma once
// Small helpers shared by the value tests: readable failures and short literals.

#include <gtest/gtest.h>

#include <string>

#include "values/mask.h"
#include "values/values.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk {

inline void PrintTo(const Num& n, std::ostream* os) {
    *os << n.toString().toStdString() << " (" << n.decimals() << " dec)";
}
inline void PrintTo(const Text& t, std::ostream* os) {
    *os << '"' << t.padded().toStdString() << "\" (width " << t.width() << ")";
}
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << d.toIso().toStdString();
}

}  // namespace vuk

namespace vuk::test {

// A decimal written in the test; a malformed literal fails the test.
inline Num num(const char* s) {
    auto n = Num::parse(QString::fromUtf8(s));
    EXPECT_TRUE(n.has_value()) << "bad literal " << s;
    return n.value_or(Num());
}

inline std::string str(const QString& s) {
    return s.toStdString();
}

}  // namespace vuk::test
