// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands memory that the program has freed back to the system. The C library
// keeps freed blocks for later use; after an activity ends, the pictures,
// pieces and caches it freed are mostly not needed again soon, and a program
// that runs all morning would otherwise keep the high-water mark of every
// activity it showed.

class TFreedMemory {
public:
    // Gives the freed memory back a second after the latest call, once the
    // deferred deletions of that moment have run; many calls close together
    // give it back once.
    static void GiveBackSoon();
    // Drops the pixmaps Qt cached for reuse and gives the freed memory back
    // now; false where the C library cannot give it back.
    static bool GiveBack();
    // Puts every large block (a picture, a piece, a screen) in a mapping of
    // its own, which goes back to the system as soon as it is freed. By
    // default the C library raises that limit to the largest block freed so
    // far, and the pictures of later activities then land between small
    // long-lived blocks in the main heap and keep it large.
    // Called once at start-up; false where the C library cannot.
    static bool KeepLargeBlocksApart();
};
