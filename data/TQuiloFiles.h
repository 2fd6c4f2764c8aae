// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures children colour and their colour information. The pictures are
// bitmaps in one password-protected archive, each with a small XML file of
// colour points (a pixel inside a region and that region's colour code) and
// the CRC-32 of its bitmap. TQuiloFiles loads every picture whose bitmap
// matches its checksum and keeps the teacher's selection state (current
// picture, exclusions, random use).

#include "data/TKVCollection.h"
#include "data/TKVZipDirectory.h"

#include <array>
#include <cstdint>
#include <vector>

class TDataSettings;
class TKVFolderDirectory;
class TUserPictures;
class TKVCollSettings;
class TKVRandom;

class TQuiloXmlElement : public TKVCollItem {
    KV_DECLARE_CLASS(TQuiloXmlElement)

public:
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Color = 0;

protected:
    TQuiloXmlElement() = default;
};

struct TQuiloPoint {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Color = 0;
};

class TQuiloFile : public TKVCollection {
    KV_DECLARE_CLASS(TQuiloFile)

public:
    // The colour file of one picture is never longer than this.
    static constexpr qint64 MaxColourFileSize = 10000;
    // The most colour points a picture may have.
    static constexpr int MaxPoints = 256;
    using TPoints = std::array<TQuiloPoint, MaxPoints>;

    int32_t BmpCrc32 = 0;
    // The kind of picture the data tool gave it ("simple" or "rich"), so that
    // a teacher can choose by kind; empty in colour files made before kinds.
    QString Kind;
    // The archive the picture comes from (not owned).
    TKVDirectory* Archive = nullptr;

    // Reads this picture's colour file from the archive.
    void LoadPCIFile();
    // The bitmap's CRC-32 equals BmpCrc32.
    bool BitmapMatches() const;
    std::unique_ptr<TStream> CreateBitmapStream() const;
    // The bitmap's bytes.
    QByteArray BitmapBytes() const;
    // Copies the colour points in file order; raises ERangeError beyond MaxPoints.
    void CopyPoints(int& count, TPoints& points) const;
    // Checks what the activities rely on: every item is a colour point, there
    // are at most MaxPoints, and each lies inside Bitmap (a BMP file's bytes).
    // Raises EInvalidFormat naming the first fault.
    void CheckPoints(const QByteArray& bitmap) const;

    static QString BitmapName(const QString& pictureName);
    static QString ColourFileName(const QString& pictureName);
    // The CRC-32 of ZIP and Ethernet, as the colour file keeps it.
    static int32_t Crc32(const QByteArray& bytes);
    // A colour file: root "QuiloPCI" with the bitmap's checksum and the
    // points in order. Raises EInvalidFormat when the program would not read
    // it back (too many points, too long).
    static QByteArray ColourFileBytes(const QString& pictureName, int32_t bmpCrc32,
        const std::vector<TQuiloPoint>& points, const QString& kind = QString());

protected:
    explicit TQuiloFile(QString name = {}, int source = 0);

private:
    std::unique_ptr<TStream> CreateEntryStream(const QString& entryName) const;
};

class TQuiloFiles : public TKVCollection {
    KV_DECLARE_CLASS(TQuiloFiles)

public:
    // Bit of LoadFiles' flags that loads the pictures.
    static constexpr int lfPictures = 2;

    ~TQuiloFiles() override;

    // Where a picture comes from (TQuiloFile's Tag).
    static constexpr int ArchiveSource = 1;

    // Loads the pictures of the program's archive ("Data/Pictures.zip" in the
    // project's start folder, the program's data folder) with the built-in password (see LoadFromArchive),
    // then the user's own colourings over them (LoadUserPictures).
    bool LoadFiles(int flags);
    // (Re)loads everything from the archive FileName. A picture whose colour
    // file is missing or whose bitmap does not match is left out silently; a
    // picture that cannot be read (damaged entry, wrong password, bad colour
    // file, points outside the bitmap) is left out and its message kept in
    // LoadErrors, and the archive counts as damaged. An archive that cannot be
    // opened raises EDamagedFile.
    bool LoadFromArchive(int flags, const QString& fileName, const QByteArray& password);
    // Reads the user's colourings from Folder: each picture found there
    // replaces the archive's picture of that name (or joins the list) with the
    // source TUserPictures::Source, keeping its place in the selection. A
    // picture that fails its checksum or cannot be read is left out with its
    // message in LoadErrors. Later saves and resets go to this folder.
    void LoadUserPictures(const QString& folder);
    // Keeps the colour points as the user's own colours of picture Name (with
    // its bitmap) and makes that variant the picture of the list. Empty on
    // success, otherwise the message; the list is then unchanged.
    QString SaveUserPicture(const QString& name, const std::vector<TQuiloPoint>& points);
    // Removes the user's variant of picture Name and brings back the
    // archive's picture. Empty on success, otherwise the message.
    QString ResetUserPicture(const QString& name);
    // The folder of the user's colourings.
    QString UserFolder();

    // Stores a new picture of the user's own, with its bitmap (a BMP file's
    // bytes) and colour points, in the folder of the user's colourings, and
    // adds it to the list. Name must not be in use (see UniquePictureName).
    // Empty on success, otherwise the message; the list is then unchanged and
    // no picture of that name is stored.
    QString AddUserPicture(const QString& name, const QByteArray& bitmap, const std::vector<TQuiloPoint>& points);
    // A name for a picture made from the file FileName: its base name, made
    // unique against every picture and every file of the user's folder by a
    // number ("house", "house 2", ...). Removing such a picture is
    // ResetUserPicture, which drops a picture the archive does not have.
    QString UniquePictureName(const QString& fileName);
    // The user's pictures that the program's archive does not have, in list order.
    QStringList UserOnlyPictureNames() const;

    // Messages of the pictures the last load left out for an error.
    const QStringList& LoadErrors() const { return m_loadErrors; }
    // The archive the last load read when a picture of it could not be read;
    // empty when all were read. The user's own pictures do not count.
    const QString& DamagedArchive() const { return m_damagedArchive; }
    // The program's picture archive, its name matched without regard to case.
    static QString DefaultArchiveFileName();

    TQuiloFile* FileByIndex(int index) const;
    // Raises EStringListError for an unknown name.
    TQuiloFile* FileByName(const QString& name) const;
    void GetPicturePoints(const QString& name, int& count, TQuiloFile::TPoints& points) const;
    // A stream of the named picture's bitmap, positioned at 0. It stays ours and
    // lives until the next call.
    TStream* GetPictureStream(const QString& name);
    // At least N pictures are not excluded.
    bool HasEnoughItems(int n) const;
    void SaveToSettings(TKVCollSettings& settings) const;
    // Switches Settings' exclusions and random use on, then takes its state.
    void ApplySettings(TKVCollSettings& settings);
    // Chooses the picture of the next exercise: at random among the usable
    // pictures (avoiding the current one when there is a choice) or the next
    // usable one in order. Makes it current and returns its name; empty when
    // no picture is usable.
    QString ChooseNextPicture(TKVRandom& random);

protected:
    TQuiloFiles();

private:
    // Loads every picture of Dir with Source; see LoadUserPictures.
    void LoadPictures(TKVDirectory& dir, int source);
    // Picture Name read from Dir, or nullptr when Dir has no colour file for
    // it or (for the archive) its bitmap does not match. Raises when it
    // cannot be read, and for a user's picture whose bitmap does not match.
    std::unique_ptr<TQuiloFile> ReadPicture(TKVDirectory& dir, const QString& name, int source) const;
    // Adds Picture, or puts it in the place of the picture of its name.
    void PutPicture(std::unique_ptr<TQuiloFile> picture);
    void RemovePicture(int index);
    // Reads picture Name back from the user's folder after a save and puts it
    // in the list. Empty on success, otherwise the message.
    QString PutSavedUserPicture(const QString& name);
    // Some picture or a file of the archive or of UserFolder already has
    // this name.
    bool NameTaken(const QString& name, TKVDirectory& userFolder);
    TUserPictures& UserPictures();
    // The user's folder as a directory, read afresh.
    TKVFolderDirectory& UserFolderDirectory();

    std::unique_ptr<TKVZipDirectory> m_archive;
    std::unique_ptr<TKVFolderDirectory> m_userFolder;
    std::unique_ptr<TUserPictures> m_userPictures;
    std::unique_ptr<TStream> m_pictureStream;
    QStringList m_loadErrors;
    QString m_damagedArchive;
};
