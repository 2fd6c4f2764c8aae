// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Overflow-checked integer helpers for the sprite engine. Coordinates near the
// 32-bit limits must raise an error rather than wrap around and paint or read
// somewhere unexpected.

#include "platform/Exception.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace KVChecked {

inline int32_t Add(int32_t a, int32_t b)
{
    int32_t result;
    if (__builtin_add_overflow(a, b, &result))
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return result;
}

inline int32_t Sub(int32_t a, int32_t b)
{
    int32_t result;
    if (__builtin_sub_overflow(a, b, &result))
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return result;
}

inline int32_t Neg(int32_t a) { return Sub(0, a); }

inline int32_t Mul(int32_t a, int32_t b)
{
    int32_t result;
    if (__builtin_mul_overflow(a, b, &result))
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return result;
}

// Rounds to nearest with ties to even (the default floating-point rounding
// mode) and refuses results that do not fit 32 bits.
inline int32_t Round(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= double(std::numeric_limits<int32_t>::min())
            && rounded <= double(std::numeric_limits<int32_t>::max())))
        throw ERangeError(QStringLiteral("Range check error"));
    return int32_t(rounded);
}

}
