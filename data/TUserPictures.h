// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's own colourings of the pictures and the teacher's own drawings:
// for each saved picture its bitmap and a colour file in the picture
// archive's form, in the program's folder of the user's data. Files are
// replaced whole or not at all, so a full disk or a folder that cannot be
// written leaves the previous colouring as it was.

#include "data/TQuiloFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TUserPictures {
public:
    // The source value (TQuiloFile's Tag) of a picture from this folder.
    static constexpr int Source = 2;

    // "Pictures" in the program's data folder of this user
    // (~/.local/share/kestrova/Quilo/Pictures).
    static QString DefaultFolder();
    // Where earlier versions kept them (~/.local/share/quilo/Pictures).
    static QString EarlierFolder();

    // What MoveInFrom did: how many files it moved and, for each picture it
    // had to leave where it was, a message naming it and why.
    struct TMoveReport {
        int Moved = 0;
        QStringList Problems;
    };

    explicit TUserPictures(QString folder = DefaultFolder());

    const QString& Folder() const { return m_folder; }

    // Writes picture Name: Bitmap and a colour file with Points and the
    // bitmap's CRC-32. Empty on success, otherwise a message naming the fault.
    QString Save(const QString& name, const QByteArray& bitmap, const std::vector<TQuiloPoint>& points) const;
    // Removes picture Name's files. Empty on success (also when there were
    // none), otherwise a message.
    QString Remove(const QString& name) const;
    // Moves every picture of an earlier folder into this one and removes the
    // earlier folder once it is empty. Nothing is lost: a picture whose name
    // this folder already holds with other contents stays where it was, with
    // both its files, and so does one that cannot be moved; files already
    // here with the same contents (an earlier move cut short) are only
    // removed from the earlier folder. Running it again finishes the rest.
    TMoveReport MoveInFrom(const QString& earlierFolder) const;

private:
    QString FilePath(const QString& fileName) const;

    QString m_folder;
};
