#pragma once

#include "values/values.h"

namespace vuk {

// Room enough for any number's plain digits.
constexpr int kNumChars = 32 + Num::kMaxDecimals;

// A number's plain digits as ASCII, `point` before its decimals ("*" for the
// overflow value), written backwards so that they end at `end`; the first
// byte written. For writers that put a number on every row.
char* writeNumDigits(const Num& n, char* end, char point);

}  // namespace vuk
