// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The five file operations through which the sound library reads every sound
// it opens. The program points them at its own memory streams, so sounds come
// straight out of archives (and out of the decipher) without touching the disk.

#include <cstdint>

struct TKVSoundFileCallbacks {
    // Returns the handle of the named file, or nullptr when there is none.
    void* (*Open)(const char* name) = nullptr;
    void (*Close)(void* handle) = nullptr;
    // Returns the number of bytes read.
    int64_t (*Read)(void* buffer, int64_t size, void* handle) = nullptr;
    // Origin 0 = from the start, 1 = from the current position, 2 = from the end;
    // returns the resulting position.
    int64_t (*Seek)(void* handle, int64_t position, int origin) = nullptr;
    int64_t (*Tell)(void* handle) = nullptr;

    bool IsComplete() const { return Open && Close && Read && Seek && Tell; }
};
