// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TQuiloFiles.h"

#include "data/DataErrors.h"
#include "data/KVUtils.h"
#include "data/PersistentClasses.h"
#include "data/TDataSecrets.h"
#include "data/TKVCollSettings.h"
#include "data/TKVFilter.h"
#include "data/TKVFolderDirectory.h"
#include "data/TKVProjectId.h"
#include "data/TKVRandom.h"
#include "data/TUserPictures.h"
#include "platform/TStream.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <zlib.h>

namespace {

// Keeps a list of pictures, each a bitmap plus an XML file of colour points, read from a ZIP
// archive and then from a user's folder. LoadPictures runs ReadPicture, which checks the bitmap's
// CRC and the points, and then PutPicture, which adds the picture or replaces the content of the
// one with the same name. Saving and resetting a user's picture go through the same pair. Each
// picture points to the directory it was read from and fetches its bitmap there on demand, so that
// directory must outlive it.
const QString kLoadFilesPrefix = QStringLiteral("Function TQuiloFiles.LoadFiles failed\r\n");

// Width and height of a Windows bitmap file, read from its header; false when
// the bytes are no bitmap we know.
bool BitmapSize(const QByteArray& bmp, int& width, int& height)
{
    // 26 bytes are the 14-byte file header plus the fields up to the end of a 32-bit height, so no
    // read below runs past the data.
    if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M')
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bmp.constData());
    const uint32_t headerSize = qFromLittleEndian<uint32_t>(p + 14);
    // The old 12-byte header stores both sizes as unsigned 16-bit numbers; the headers of 40 bytes
    // and more use signed 32-bit ones.
    if (headerSize == 12) {
        width = qFromLittleEndian<uint16_t>(p + 18);
        height = qFromLittleEndian<uint16_t>(p + 20);
    } else if (headerSize >= 40 && bmp.size() >= 26) {
        width = qFromLittleEndian<int32_t>(p + 18);
        const int32_t h = qFromLittleEndian<int32_t>(p + 22);
        // A negative height marks a bitmap stored top row first, so -280 means 280 rows. The
        // smallest 32-bit value has no positive counterpart, and negating it would overflow.
        if (h == std::numeric_limits<int32_t>::min())
            return false;
        height = h < 0 ? -h : h;
    } else {
        return false;
    }
    return width > 0 && height > 0;
}

}

const TKVClass& TQuiloXmlElement::StaticClass()
{
    using T = TQuiloXmlElement;
    // Built once, on the first call, and linked to the record of the parent class, whose
    // StaticClass runs first.
    static const TKVClass cls = TKVClass::Make<T>(
        QStringLiteral("TQuiloXmlElement"), &TKVCollItem::StaticClass(), [] { return Create<T>(); },
        TKVPropertyTable<T>()
            .Integer(QStringLiteral("X"), &T::X)
            .Integer(QStringLiteral("Y"), &T::Y)
            .Integer(QStringLiteral("Color"), &T::Color));
    return cls;
}

const TKVClass& TQuiloFile::StaticClass()
{
    using T = TQuiloFile;
    static const TKVClass cls = TKVClass::Make<T>(
        QStringLiteral("TQuiloFile"), &TKVCollection::StaticClass(), [] { return Create<T>(); },
        TKVPropertyTable<T>()
            .Integer(QStringLiteral("BmpCrc32"), &T::BmpCrc32)
            .String(QStringLiteral("Kind"), &T::Kind));
    return cls;
}

TQuiloFile::TQuiloFile(QString name, int source)
    : TKVCollection(std::move(name), source)
{
    RootElementName = QStringLiteral("QuiloPCI");
    ListElementName = QStringLiteral("Elements");
}

QString TQuiloFile::BitmapName(const QString& pictureName) { return pictureName + QStringLiteral(".bmp"); }

QString TQuiloFile::ColourFileName(const QString& pictureName) { return pictureName + QStringLiteral(".pci.xml"); }

int32_t TQuiloFile::Crc32(const QByteArray& bytes)
{
    // The inner call yields zlib's start value. The result is kept signed, so 0xFFFFFFFF becomes
    // -1; comparisons elsewhere cast both sides back to uint32_t.
    return int32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray TQuiloFile::ColourFileBytes(
    const QString& pictureName, int32_t bmpCrc32, const std::vector<TQuiloPoint>& points, const QString& kind)
{
    // The same limit holds in CheckPoints and CopyPoints, so a file with more points could be
    // written but not loaded again.
    if (int(points.size()) > MaxPoints)
        throw EInvalidFormat(
            QStringLiteral("Picture %1 has more than %2 colour points").arg(pictureName).arg(MaxPoints));
    RegisterPersistentClasses();
    auto file = Create<TQuiloFile>(pictureName, TQuiloFiles::ArchiveSource);
    file->BmpCrc32 = bmpCrc32;
    file->Kind = kind;
    for (const TQuiloPoint& point : points) {
        auto element = Create<TQuiloXmlElement>();
        element->X = point.X;
        element->Y = point.Y;
        element->Color = point.Color;
        file->AddItem(QString(), std::move(element));
    }
    QByteArray bytes = file->SaveToBytes(QString(), QStringLiteral("QuiloPCI"));
    // LoadPCIFile refuses a longer file, so the limit is enforced before the bytes reach a disk or
    // an archive.
    if (bytes.size() > MaxColourFileSize)
        throw EInvalidFormat(QStringLiteral("The colour file of picture %1 is longer than %2 bytes")
                                 .arg(pictureName)
                                 .arg(MaxColourFileSize));
    return bytes;
}

std::unique_ptr<TStream> TQuiloFile::CreateEntryStream(const QString& entryName) const
{
    // A picture without a directory, such as the one ColourFileBytes builds, is treated like one
    // whose entry is missing.
    TKVFileElement* file = Archive ? Archive->FindFile(entryName) : nullptr;
    if (!file)
        throw EFOpenError(QStringLiteral("Entry %1 not found").arg(entryName));
    return file->CreateStream();
}

QByteArray TQuiloFile::BitmapBytes() const
{
    const QString entryName = BitmapName(Name);
    TKVFileElement* file = Archive ? Archive->FindFile(entryName) : nullptr;
    auto* zip = dynamic_cast<TKVZipSubDir*>(Archive);
    // The direct route needs a ZIP directory and an entry index. Pictures from a folder take the
    // stream route, and so does a missing file, for which CreateEntryStream raises the error.
    if (!file || !zip || file->EntryIndex < 0)
        return CreateEntryStream(entryName)->ReadAll();
    // Straight from the archive: a bitmap is large and copying it twice shows.
    return zip->GetUnZipper().ExtractToBytes(file->EntryIndex);
}

std::unique_ptr<TStream> TQuiloFile::CreateBitmapStream() const { return CreateEntryStream(BitmapName(Name)); }

void TQuiloFile::LoadPCIFile()
{
    try {
        auto stream = CreateEntryStream(ColourFileName(Name));
        // Checked before parsing, so an oversized file costs no XML work. The exception is caught
        // below and wrapped like any other load failure.
        if (stream->Size() > MaxColourFileSize)
            throw EInvalidFormat(QStringLiteral("File %1 is not loaded because it is too long.").arg(Name));
        RegisterPersistentClasses();
        LoadFromStream(*stream);
    } catch (const Exception& e) {
        // Copied first, because building the message may itself change errno.
        const int error = errno;
        throw EInvalidFormat(QStringLiteral("TQuiloFile.LoadPCIFile failed %1\r\n%2 (errorcode = %3)")
                                 .arg(Name, e.Message())
                                 .arg(error));
    }
}

bool TQuiloFile::BitmapMatches() const
{
    // The CRC is carried from block to block, so it equals Crc32 over the whole bitmap: with full
    // reads, 5000 bytes go through as 2048, 2048 and 904.
    auto stream = CreateBitmapStream();
    uLong crc = crc32(0L, Z_NULL, 0);
    char block[2048];
    for (;;) {
        const int64_t n = stream->Read(block, sizeof block);
        // A negative result ends the loop as well, so after a failed read the comparison covers
        // only the bytes read so far.
        if (n <= 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block), uInt(n));
    }
    return uint32_t(crc) == uint32_t(BmpCrc32);
}

void TQuiloFile::CopyPoints(int& count, TPoints& points) const
{
    // The count grows with each copied point, so it tells how many slots are valid even when the
    // limit raises an exception. Slots beyond it keep their old content.
    count = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        auto* element = dynamic_cast<const TQuiloXmlElement*>(Item(i));
        if (!element)
            continue;
        if (count >= MaxPoints)
            throw ERangeError(QStringLiteral("Picture %1 has more than %2 colour points").arg(Name).arg(MaxPoints));
        points[size_t(count)] = { element->X, element->Y, element->Color };
        ++count;
    }
}

// Stricter than CopyPoints: an item that is no colour point raises an error here, while CopyPoints
// skips it.
void TQuiloFile::CheckPoints(const QByteArray& bitmap) const
{
    int width = 0;
    int height = 0;
    if (!BitmapSize(bitmap, width, height))
        throw EInvalidFormat(QStringLiteral("Bitmap %1 is not a valid bitmap").arg(BitmapName(Name)));
    if (ItemCount() > MaxPoints)
        throw EInvalidFormat(QStringLiteral("Picture %1 has more than %2 colour points").arg(Name).arg(MaxPoints));
    for (int i = 0; i < ItemCount(); ++i) {
        auto* element = dynamic_cast<const TQuiloXmlElement*>(Item(i));
        if (!element)
            throw EInvalidFormat(
                QStringLiteral("Colour file of picture %1 holds an element that is no colour point").arg(Name));
        // Coordinates count from 0, so in a 300 x 280 bitmap the point (299, 279) passes and (300,
        // 0) does not.
        if (element->X < 0 || element->X >= width || element->Y < 0 || element->Y >= height)
            throw EInvalidFormat(QStringLiteral("Colour point (%1, %2) of picture %3 lies outside its %4 x %5 bitmap")
                                     .arg(element->X)
                                     .arg(element->Y)
                                     .arg(Name)
                                     .arg(width)
                                     .arg(height));
    }
}

const TKVClass& TQuiloFiles::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TQuiloFiles>(
        QStringLiteral("TQuiloFiles"), &TKVCollection::StaticClass(), [] { return Create<TQuiloFiles>(); },
        TKVPropertyTable<TQuiloFiles>());
    return cls;
}

TQuiloFiles::TQuiloFiles() { UseRandomItems = true; }

TUserPictures& TQuiloFiles::UserPictures()
{
    // Made on first use: the default folder asks the application for its name.
    if (!m_userPictures)
        m_userPictures = std::make_unique<TUserPictures>();
    return *m_userPictures;
}

TQuiloFiles::~TQuiloFiles()
{
    // The pictures point into the archive: free them first.
    if (ItemList)
        ClearItems();
}

QString TQuiloFiles::DefaultArchiveFileName()
{
    return FindFileIgnoringCase(QDir(TKVProjectId::StartFolder()).filePath(QStringLiteral("Data/Pictures.zip")));
}

bool TQuiloFiles::LoadFiles(int flags)
{
    // The archive comes first because it clears the list; the user's pictures then replace those
    // of the same name. Failure to open the archive is reported by exception, not by the return
    // value.
    LoadFromArchive(flags, DefaultArchiveFileName(), TDataSecrets::Current().PicturePassword());
    if (flags & lfPictures)
        LoadUserPictures(TUserPictures::DefaultFolder());
    return true;
}

bool TQuiloFiles::LoadFromArchive(int flags, const QString& fileName, const QByteArray& password)
{
    // The order matters: pictures hold plain pointers into the archive directory, so they go
    // before it does.
    ClearItems();
    m_pictureStream.reset();
    m_archive.reset();
    m_loadErrors.clear();
    m_damagedArchive.clear();
    try {
        m_archive = std::make_unique<TKVZipDirectory>(fileName, password);
        // Asking for the files makes the directory be read now, inside the try block, so a broken
        // one is reported as EDamagedFile instead of failing at some later access.
        m_archive->GetFiles();
    } catch (const Exception& e) {
        throw EDamagedFile(kLoadFilesPrefix + e.Message(), fileName);
    }
    if (!(flags & lfPictures))
        return true;

    LoadPictures(*m_archive, ArchiveSource);
    // Errors in single pictures only mark the archive as damaged; the pictures that could be read
    // stay in the list.
    if (!m_loadErrors.isEmpty())
        m_damagedArchive = fileName;
    return true;
}

void TQuiloFiles::LoadUserPictures(const QString& folder)
{
    // Replaced together with the directory, so that later saves go to the folder the pictures were
    // loaded from.
    m_userPictures = std::make_unique<TUserPictures>(folder);
    m_userFolder = std::make_unique<TKVFolderDirectory>(folder);
    LoadPictures(*m_userFolder, TUserPictures::Source);
}

QString TQuiloFiles::UserFolder() { return UserPictures().Folder(); }

void TQuiloFiles::LoadPictures(TKVDirectory& dir, int source)
{
    TKVFilter filter;
    filter.AddFiles(dir, QStringLiteral("*.bmp"));
    for (int i = 0; i < filter.Count(); ++i) {
        const QString fileName = filter.GetElement(i)->File->Name();
        const QString name = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
        try {
            // A null picture is skipped without a trace, while an exception adds a line to the
            // load errors.
            if (auto picture = ReadPicture(dir, name, source))
                PutPicture(std::move(picture));
        } catch (const Exception& e) {
            // One unreadable picture must not cost the children all the others.
            m_loadErrors << kLoadFilesPrefix + e.Message();
        }
    }
}

std::unique_ptr<TQuiloFile> TQuiloFiles::ReadPicture(TKVDirectory& dir, const QString& name, int source) const
{
    // A bitmap without a colour file is no picture of this collection. Null means "leave it out
    // quietly"; damage is raised as an exception, apart from the archive's CRC mismatch below.
    if (!dir.FindFile(TQuiloFile::ColourFileName(name)))
        return nullptr;
    auto picture = Create<TQuiloFile>(name, source);
    // Must be set before the next two calls, since both look up their entries through it.
    picture->Archive = &dir;
    picture->LoadPCIFile();
    const QByteArray bitmap = picture->BitmapBytes();
    if (uint32_t(TQuiloFile::Crc32(bitmap)) != uint32_t(picture->BmpCrc32)) {
        // The archive leaves a mismatch out quietly; a user's file that no
        // longer matches was damaged after saving, and the user is told.
        if (source == ArchiveSource)
            return nullptr;
        throw EInvalidFormat(
            QStringLiteral("The bitmap of picture %1 in %2 does not match its colour file").arg(name, dir.Name()));
    }
    // Runs after the CRC check, so the points are measured against the very bitmap they were saved
    // for.
    picture->CheckPoints(bitmap);
    return picture;
}

void TQuiloFiles::PutPicture(std::unique_ptr<TQuiloFile> picture)
{
    int index = -1;
    if (!FindName(picture->Name, index)) {
        // Copied first: the order in which arguments are evaluated is not fixed, and the pointer
        // might already be moved from when the name is read.
        const QString name = picture->Name;
        AddItem(name, std::move(picture));
        return;
    }
    // The picture of that name takes the new content in place, so it keeps
    // its name, its place in the list and the teacher's selection.
    TQuiloFile* kept = FileByIndex(index);
    // The stream may still deliver the old bitmap. A pointer obtained from GetPictureStream is
    // invalid from here on.
    m_pictureStream.reset();
    // The old points move into the incoming picture and are freed with it on return.
    std::swap(kept->ItemList, picture->ItemList);
    kept->BmpCrc32 = picture->BmpCrc32;
    // The user's colours of a picture keep its kind.
    if (!picture->Kind.isEmpty())
        kept->Kind = picture->Kind;
    kept->Tag = picture->Tag;
    // Decides where the bitmap is read from next time, so it has to change together with the
    // points and the CRC.
    kept->Archive = picture->Archive;
}

void TQuiloFiles::RemovePicture(int index)
{
    // The kept stream may belong to the picture that goes.
    m_pictureStream.reset();
    // Cleared while the index still means this picture; after the deletion it would mean the one
    // that followed.
    SetExcluded(index, false);
    ItemList->Delete(index);
}

QString TQuiloFiles::SaveUserPicture(const QString& name, const std::vector<TQuiloPoint>& points)
{
    QByteArray bitmap;
    try {
        // Only the points are new. The bitmap is copied from wherever the picture currently comes
        // from, so the user's folder receives a complete pair of files.
        bitmap = FileByName(name)->BitmapBytes();
    } catch (const Exception& e) {
        return e.Message();
    }
    const QString error = UserPictures().Save(name, bitmap, points);
    if (!error.isEmpty())
        return error;
    return PutSavedUserPicture(name);
}

QString TQuiloFiles::AddUserPicture(
    const QString& name, const QByteArray& bitmap, const std::vector<TQuiloPoint>& points)
{
    // LoadPictures gets a name by cutting the file name at its last dot, and a slash would lead
    // into another folder.
    if (name.isEmpty() || name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('/')))
        return QStringLiteral("%1 cannot be the name of a picture.").arg(name);
    // Save is not reached for a listed name, so adding cannot replace an existing picture;
    // SaveUserPicture is the way to change one.
    if (IndexOfName(name) >= 0)
        return QStringLiteral("There is already a picture named %1.").arg(name);
    const QString error = UserPictures().Save(name, bitmap, points);
    if (!error.isEmpty())
        return error;
    // A picture that does not read back (a bitmap that is not one, a point
    // outside it) would only be left out at every start: it goes now.
    const QString readError = PutSavedUserPicture(name);
    if (!readError.isEmpty())
        UserPictures().Remove(name);
    return readError;
}

QString TQuiloFiles::PutSavedUserPicture(const QString& name)
{
    try {
        // Reading back through ReadPicture applies the same checks as loading at start. An empty
        // result string means success.
        if (auto picture = ReadPicture(UserFolderDirectory(), name, TUserPictures::Source)) {
            PutPicture(std::move(picture));
            return QString();
        }
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("The saved picture %1 cannot be read back.").arg(name);
}

TKVFolderDirectory& TQuiloFiles::UserFolderDirectory()
{
    if (!m_userFolder || m_userFolder->Path() != UserPictures().Folder())
        m_userFolder = std::make_unique<TKVFolderDirectory>(UserPictures().Folder());
    // Files may just have been saved here, so the old listing is dropped and the next lookup sees
    // them.
    m_userFolder->Clear();
    return *m_userFolder;
}

bool TQuiloFiles::NameTaken(const QString& name, TKVDirectory& userFolder)
{
    if (IndexOfName(name) >= 0)
        return true;
    // A file left in a folder (a picture that failed to load, half of one)
    // must not be taken over by a new picture either.
    std::vector<TKVDirectory*> dirs { &userFolder };
    if (m_archive)
        dirs.push_back(m_archive.get());
    // One file of the pair is enough to make the name count as taken.
    for (TKVDirectory* dir : dirs)
        if (dir->FindFile(TQuiloFile::BitmapName(name)) || dir->FindFile(TQuiloFile::ColourFileName(name)))
            return true;
    return false;
}

QString TQuiloFiles::UniquePictureName(const QString& fileName)
{
    // Picture names hold no "." of their own: the files are named after them.
    QString base = QFileInfo(fileName).completeBaseName();
    // Done before simplified(), which then joins the resulting runs of spaces: "my.old  cat.png"
    // becomes "my old cat". If that is taken, "my old cat 2" is tried, then "my old cat 3".
    base.replace(QLatin1Char('.'), QLatin1Char(' '));
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("drawing");
    // Fetched once before the loop, because each call drops the listing and would make every
    // candidate name read the folder again.
    TKVDirectory& userFolder = UserFolderDirectory();
    QString name = base;
    for (int number = 2; NameTaken(name, userFolder); ++number)
        name = QStringLiteral("%1 %2").arg(base).arg(number);
    return name;
}

QStringList TQuiloFiles::UserOnlyPictureNames() const
{
    QStringList names;
    for (int i = 0; i < ItemCount(); ++i) {
        const QString name = ItemName(i);
        // The tag alone is not enough, because a user's variant of an archive picture carries it
        // too. Without an archive, every picture with the user's tag counts.
        if (FileByIndex(i)->Tag == TUserPictures::Source
            && !(m_archive && m_archive->FindFile(TQuiloFile::ColourFileName(name))))
            names << name;
    }
    return names;
}

QString TQuiloFiles::ResetUserPicture(const QString& name)
{
    // The files go first; if that fails, the list stays as it was and still shows the user's
    // variant.
    const QString error = UserPictures().Remove(name);
    if (!error.isEmpty())
        return error;
    if (m_userFolder)
        m_userFolder->Clear();
    try {
        if (m_archive) {
            // PutPicture lays the archive's content over the user's variant in place. A null
            // result, from a missing colour file or a CRC mismatch, falls through to the removal
            // below.
            if (auto picture = ReadPicture(*m_archive, name, ArchiveSource)) {
                PutPicture(std::move(picture));
                return QString();
            }
        }
    } catch (const Exception& e) {
        return e.Message();
    }
    // A picture the archive no longer has goes with its last variant.
    int index = -1;
    if (FindName(name, index))
        RemovePicture(index);
    return QString();
}

TQuiloFile* TQuiloFiles::FileByIndex(int index) const { return dynamic_cast<TQuiloFile*>(Item(index)); }

TQuiloFile* TQuiloFiles::FileByName(const QString& name) const { return dynamic_cast<TQuiloFile*>(ItemByName(name)); }

void TQuiloFiles::GetPicturePoints(const QString& name, int& count, TQuiloFile::TPoints& points) const
{
    FileByName(name)->CopyPoints(count, points);
}

TStream* TQuiloFiles::GetPictureStream(const QString& name)
{
    // Released before the new stream is made, so two bitmaps are not held at once; if making it
    // fails, nothing is kept. The returned pointer stays owned by this object and ends with the
    // next call or with a change to the pictures.
    m_pictureStream.reset();
    m_pictureStream = FileByName(name)->CreateBitmapStream();
    return m_pictureStream.get();
}

bool TQuiloFiles::HasEnoughItems(int n) const { return ItemCount() - ExcludedCount() >= n; }

void TQuiloFiles::SaveToSettings(TKVCollSettings& settings) const { GetSettings(settings); }

void TQuiloFiles::ApplySettings(TKVCollSettings& settings)
{
    // Both switches are forced on, whatever the given settings held, and the caller's object is
    // changed as well.
    settings.ApplyExcludes = true;
    settings.UseRandomItems = true;
    SetSettings(settings);
}

QString TQuiloFiles::ChooseNextPicture(TKVRandom& random)
{
    std::vector<int> usable;
    for (int i = 0; i < ItemCount(); ++i) {
        if (!ApplyExcludes || !IsItemExcluded(i))
            usable.push_back(i);
    }
    // Also guarantees that the random draw below has at least one candidate.
    if (usable.empty())
        return QString();
    int index = 0;
    if (UseRandomItems) {
        // The current picture is left out so that it does not come twice in a row, unless it is
        // the only one. With candidates 0, 2 and 5 and current picture 2, the draw is between 0
        // and 5.
        if (usable.size() > 1)
            std::erase(usable, CurrentIndex);
        index = usable[size_t(random.Below(int(usable.size())))];
    } else if (!FindUsableItem(CurrentIndex + 1 < ItemCount() ? CurrentIndex + 1 : 0, index)) {
        return QString();
    }
    // Remembered for the next call, which avoids this picture in random mode and otherwise starts
    // its search just after it, going back to 0 after the last item.
    CurrentIndex = index;
    return ItemName(index);
}
