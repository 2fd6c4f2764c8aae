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

class TDataSettings;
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

    // Loads the pictures of the program's archive ("Data/Pictures.zip" in the
    // program's folder) with the built-in password; see LoadFromArchive.
    bool LoadFiles(int flags);
    // (Re)loads everything from the archive FileName. A picture whose colour
    // file is missing or whose bitmap does not match is left out silently; a
    // picture that cannot be read (damaged entry, wrong password, bad colour
    // file, points outside the bitmap) is left out and its message kept in
    // LoadErrors. An archive that cannot be opened raises.
    bool LoadFromArchive(int flags, const QString& fileName, const QByteArray& password);
    // Messages of the pictures the last load left out for an error.
    const QStringList& LoadErrors() const { return m_loadErrors; }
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
    std::unique_ptr<TKVZipDirectory> m_archive;
    std::unique_ptr<TStream> m_pictureStream;
    QStringList m_loadErrors;
};
