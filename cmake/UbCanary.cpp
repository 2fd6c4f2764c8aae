// SPDX-License-Identifier: GPL-3.0-or-later
// Overflows a signed int once, which the sanitizer builds must treat as
// fatal: a build where this prints the sum and returns 0 would let undefined
// behaviour in a test or a fuzz run pass unnoticed.

#include <climits>
#include <cstdio>

int main(int argc, char**)
{
    volatile int largest = INT_MAX;
    const int sum = largest + argc;
    std::printf("%d\n", sum);
    return 0;
}
