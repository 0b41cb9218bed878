#include "values/number_format.h"

namespace vuk {

namespace {

NumberFormat& formatInForce() {
    static thread_local NumberFormat f;
    return f;
}

}  // namespace

const NumberFormat& numberFormat() {
    return formatInForce();
}

QString inNumberFormat(QString shown) {
    const NumberFormat& f = formatInForce();
    if (f.point == QLatin1Char('.') && f.thousands == QLatin1Char(',')) return shown;
    for (QChar& c : shown) {
        if (c == QLatin1Char('.'))
            c = f.point;
        else if (c == QLatin1Char(','))
            c = f.thousands;
    }
    return shown;
}

NumberFormatScope::NumberFormatScope(NumberFormat f) : saved_(formatInForce()) {
    formatInForce() = f;
}

NumberFormatScope::~NumberFormatScope() {
    formatInForce() = saved_;
}

}  // namespace vuk
