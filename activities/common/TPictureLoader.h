// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads an exercise picture from the picture information: its bitmap into
// each of the given sprites (each gets its own copy, so colouring one leaves
// the others alone) and its colour points. A picture that cannot be read
// leaves the caller free to try another.

#include "data/TQuiloFiles.h"

#include <QString>
#include <initializer_list>

class TKVSprite;

class TPictureLoader {
public:
    // False when the bitmap or the colour points of Name cannot be read; the
    // points are only written on success.
    [[nodiscard]] static bool Load(TQuiloFiles& files, const QString& name, std::initializer_list<TKVSprite*> sprites,
        int& pointCount, TQuiloFile::TPoints& points);
};
