// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of animation sequence files and works
// out the frame times of whatever it accepted: it must raise a clear error or
// load, never crash, and never run away with memory or stack.

#include "platform/Exception.h"
#include "sprites/TKVAnimationData.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Sequence files are a few kilobytes; anything far larger only slows the search.
    if (size > 1 << 20)
        return 0;
    auto sequence = TKVPersistent::Create<TKVAnimationData>();
    try {
        sequence->LoadSequence(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        for (int i = 0; i < sequence->FrameCount(); ++i)
            (void)sequence->ScaledTime(i);
        (void)sequence->GetTotalAnimationTime();
    } catch (const Exception&) {
    }
    return 0;
}
