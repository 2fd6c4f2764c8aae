// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mode bits the sound library reports for an open stream. They keep the values
// the clip code has always tested, so that channel and sample-size queries read
// the same way whatever decodes the sound.

namespace TKVSoundMode {
constexpr int Bits8 = 0x08;
constexpr int Bits16 = 0x10;
constexpr int Mono = 0x20;
constexpr int Stereo = 0x40;
// The mode the clips ask for when they open a stream: 16-bit signed mono default
// plus "loop off". The decoder takes the real layout from the sound itself.
constexpr int DefaultOpenMode = 305;
}
