#pragma once

// The user's own colourings of the pictures: for each saved picture its
// bitmap and a colour file in the picture archive's form, in the user's data
// folder. Files are replaced whole or not at all, so a full disk or a folder
// that cannot be written leaves the previous colouring as it was.

#include "data/TQuiloFiles.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TUserPictures {
public:
    // The source value (TQuiloFile's Tag) of a picture from this folder.
    static constexpr int Source = 2;

    // "Pictures" in the program's data folder of this user.
    static QString DefaultFolder();

    explicit TUserPictures(QString folder = DefaultFolder());

    const QString& Folder() const { return m_folder; }

    // Writes picture Name: Bitmap and a colour file with Points and the
    // bitmap's CRC-32. Empty on success, otherwise a message naming the fault.
    QString Save(const QString& name, const QByteArray& bitmap, const std::vector<TQuiloPoint>& points) const;
    // Removes picture Name's files. Empty on success (also when there were
    // none), otherwise a message.
    QString Remove(const QString& name) const;

private:
    QString FilePath(const QString& fileName) const;

    QString m_folder;
};
