// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A look at a PNG's chunk list before it is decoded. The PNG library
// allocates each chunk's stated length before it reads the chunk, so a few
// damaged bytes that state a length of gigabytes make a 200-byte file ask for
// that much memory. In a file held whole in memory, no chunk can be longer
// than the bytes that are left.
class TPngCheck {
public:
    // True for a PNG with a chunk that states more bytes than the file holds
    // after it; false for a sound PNG and for anything that is not a PNG.
    static bool ChunkRunsPastTheEnd(const QByteArray& bytes);
};
