#pragma once
// The calls of one program the registry logged, each as the texts of its
// arguments: what a test compares with the arguments it expects.

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/core/registry.h"

namespace vuk::test {

// In call order; the arguments as they came in, or as the program left
// them (`out`).
inline QList<QStringList> callArgs(const QString& program, bool out = false) {
    QList<QStringList> all;
    for (const CallRecord& c : Registry::instance().calls(program)) {
        QStringList args;
        for (const Value& v : out ? c.out : c.in) args << v.str();
        all << args;
    }
    return all;
}

}  // namespace vuk::test
