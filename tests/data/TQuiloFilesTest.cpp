// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TQuiloFiles.h"

#include "data/TDataSecrets.h"
#include "data/TDataSettings.h"
#include "data/TKVFilter.h"
#include "data/TKVRandom.h"
#include "data/TKVZipDirectory.h"
#include "data/TKVZipWriter.h"
#include "data/TUserPictures.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"
#include "tests/common/ColourFiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests how pictures get from a zip archive and the user's folder into TQuiloFiles, and how they
// are chosen, saved, added and reset. A picture is a pair of files, a bitmap and a colour file
// that carries the bitmap's checksum and the colour points, so the helpers generate bitmaps,
// compute matching colour files and pack them with TKVZipWriter. The directory and filter classes
// are tested first on plain entries. In the tests of the user's folder, LoadUserPictures comes
// before saving, adding or resetting, since those calls are given no folder. They return an empty
// text on success and a message on failure.
QByteArray Bitmap(int variant)
{
    // The size sets the range for points: x runs from 0 to 299 and y from 0 to 279. Later tests
    // use x = 300 as the first value outside.
    TBitmap bitmap(300, 280);
    bitmap.Image().fill(Qt::white);
    QPainter painter(&bitmap.Image());
    painter.setPen(Qt::black);
    painter.drawRect(20, 20, 120, 100);
    painter.drawEllipse(160, 60, 100, 120);
    painter.drawLine(0, 200 + variant % 50, 299, 200 + variant % 50);
    // The painter must be finished before the pixels are written directly below.
    painter.end();
    // The line drawn above repeats every 50 variants: 1 and 51 both put it at y = 201. Storing the
    // variant in a pixel keeps their bitmaps different.
    bitmap.ScanLine(279)[0] = uint32_t(variant);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

// Pads a colour file with blanks inside its root to exactly Size bytes.
QByteArray Padded(QByteArray xml, int size)
{
    // Blanks before the closing tag of the root leave the document well-formed and its content
    // unchanged, so only the length differs. The wanted size must not be below the present one.
    const qsizetype end = xml.lastIndexOf("</QuiloPCI>");
    xml.insert(end, QByteArray(size - xml.size(), ' '));
    return xml;
}

// The last point is the bottom right pixel of the test bitmap, so each use also covers the largest
// coordinates allowed.
const std::vector<TQuiloPoint> kPoints = { { 120, 85, 3 }, { 30, 30, 1 }, { 299, 279, 11 } };

// A slash in the name puts the entry in a subfolder, and a name ending in a slash makes an empty
// folder.
struct Entry {
    QString name;
    QByteArray data;
};

// The archive has the same path on each call, so a second call in one folder replaces the first
// archive, and directory objects opened on the old one should not be read afterwards. The password
// applies to each entry; an empty one leaves them unencrypted.
QString MakeArchive(const QTemporaryDir& dir, const std::vector<Entry>& entries, const QByteArray& password)
{
    const QString file = dir.filePath(QStringLiteral("Pictures.zip"));
    QFile::remove(file);
    TKVZipWriter writer(file);
    for (const Entry& e : entries)
        writer.AddEntry(e.name, e.data, password);
    writer.Commit();
    return file;
}

// Used both for encrypting the test archives and as the default for Load, so the two agree unless
// a test passes its own.
QByteArray Password() { return TDataSecrets::Current().PicturePassword(); }

// An archive of one picture, "cat", with the usual points.
QString MakeCatArchive(const QTemporaryDir& dir)
{
    // The bytes are kept in a variable because the checksum in the colour file has to be taken
    // from exactly the bitmap that is stored.
    const QByteArray cat = Bitmap(0);
    return MakeArchive(
        dir, { { "cat.bmp", cat }, { "cat.pci.xml", ColourFileBytes(BitmapCrc32(cat), kPoints) } }, Password());
}

// The value 10 includes the pictures flag; ArchiveFailures passes 8 to see what happens without
// it. A load that throws leaves the helper without a result.
std::unique_ptr<TQuiloFiles> Load(const QString& archive, const QByteArray& password = Password())
{
    auto files = TKVPersistent::Create<TQuiloFiles>();
    files->LoadFromArchive(10, archive, password);
    return files;
}

// Keeps the order of the list, so comparing the result checks sorting and content together.
QStringList Names(const TQuiloFiles& files)
{
    QStringList names;
    for (int i = 0; i < files.ItemCount(); ++i)
        names << files.ItemName(i);
    return names;
}

}

TEST(TKVZipDirectoryTest, TreeIsSortedWithoutRegardToCaseAndReadOnce)
{
    QTemporaryDir dir;
    const QString file = MakeArchive(dir,
        { { "b.bmp", "B" }, { "a.pci.xml", "a" }, { "A.bmp", "A" }, { "x/1.bmp", "one" }, { "X/2.bmp", "two" },
            { "x/deep/3.bmp", "three" }, { "empty/", {} } },
        Password());
    TKVZipDirectory root(file, Password());
    // Creating the directory object does not count as reading it. The first GetFiles does, and the
    // second call further down is served from what was read, so the count stays at 1.
    EXPECT_EQ(root.ReadCount(), 0);
    auto& files = root.GetFiles();
    QStringList names;
    for (int i = 0; i < files.Count(); ++i)
        names << files[i]->Name();
    EXPECT_EQ(names, (QStringList { "A.bmp", "a.pci.xml", "b.bmp" }));
    root.GetFiles();
    EXPECT_EQ(root.ReadCount(), 1);
    ASSERT_NE(root.FindFile(QStringLiteral("B.BMP")), nullptr);
    EXPECT_EQ(root.FindFile(QStringLiteral("B.BMP"))->Name(), QStringLiteral("b.bmp"));
    EXPECT_EQ(root.FindFile(QStringLiteral("c.bmp")), nullptr);
    // "x/" and "X/" are merged into one folder, so the root has two: that one and "empty". The
    // merged folder keeps the spelling met first, "x", and holds the files stored under both.
    EXPECT_EQ(root.GetSubDirs().Count(), 2);
    TKVDirectory* x = root.FindSubDir(QStringLiteral("X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Name(), QStringLiteral("x"));
    // Counts 1.bmp and 2.bmp only; the file in "deep" belongs to the folder below.
    EXPECT_EQ(x->GetFiles().Count(), 2);
    EXPECT_EQ(root.FindSubDir(QStringLiteral("empty"))->GetFiles().Count(), 0);
    // The root has three files, so 3 is the first index past the end.
    EXPECT_THROW(root.GetFile(3), EStringListError);

    TKVFileElement* deep = x->FindSubDir(QStringLiteral("deep"))->FindFile(QStringLiteral("3.BMP"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->CreateStream()->ReadAll(), QByteArray("three"));
    EXPECT_EQ(x->FindFile(QStringLiteral("2.bmp"))->CreateStream()->ReadAll(), QByteArray("two"));
    EXPECT_EQ(root.FindFile(QStringLiteral("a.bmp"))->CreateStream()->ReadAll(), QByteArray("A"));
    EXPECT_EQ(root.FindFile(QStringLiteral("A.PCI.XML"))->CreateStream()->ReadAll(), QByteArray("a"));

    // Names in the archive are readable without the password, so creating the object and finding
    // the file succeed, and the wrong password only shows when the content is opened. A missing
    // archive, in contrast, fails in the constructor.
    TKVZipDirectory wrong(file, "not the password");
    EXPECT_THROW(wrong.FindFile(QStringLiteral("b.bmp"))->CreateStream(), EZipError);
    EXPECT_THROW(TKVZipDirectory(dir.filePath(QStringLiteral("missing.zip")), {}), EZipError);
}

TEST(TKVFilterTest, AddFilesMatchesPatternsAndReplacesEqualNames)
{
    QTemporaryDir dir;
    const QString file = MakeArchive(
        dir, { { "one.BMP", "1" }, { "one.pci.xml", "x" }, { "two.bmp", "2" }, { "sub/three.bmp", "3" } }, {});
    TKVZipDirectory root(file, {});
    TKVFilter filter;
    // The pattern ignores letter case and so takes "one.BMP". The file in "sub" is not counted,
    // because only the files of the given directory are looked at.
    EXPECT_EQ(filter.AddFiles(root, QStringLiteral("*.bmp")), 2);
    EXPECT_EQ(filter.Count(), 2);
    // The filter refers to the directory's own element and not to a copy, so the directory has to
    // outlive the filter.
    EXPECT_EQ(filter.FindElement(QStringLiteral("ONE.bmp"))->File, root.FindFile(QStringLiteral("one.BMP")));
    // An empty pattern takes all three files of the root.
    EXPECT_EQ(TKVFilter().AddFiles(root, QString()), 3);
    // The bar separates alternatives and the blanks around it do not count. "*.txt" matches
    // nothing here and "two.*" matches one file.
    EXPECT_EQ(TKVFilter().AddFiles(root, QStringLiteral("*.txt | two.*")), 1);
    // Returning null from the callback rejects a file, so both matches drop out and the result is
    // 0.
    EXPECT_EQ(TKVFilter().AddFiles(root, QStringLiteral("*.bmp"), [](TKVFileElement&, int32_t) { return nullptr; }), 0);

    const QString twins = MakeArchive(dir, { { "Cat.bmp", "first" }, { "cat.bmp", "second" } }, {});
    TKVZipDirectory twinRoot(twins, {});
    ASSERT_EQ(twinRoot.GetFiles().Count(), 2);
    TKVFilter twinFilter;
    // The result counts accepted files, not the elements left: both are accepted, but the second
    // has an equal name and takes the place of the first, so 2 is returned and one element
    // remains. The 7 is handed on as its Data.
    EXPECT_EQ(twinFilter.AddFiles(twinRoot, QStringLiteral("*.bmp"), {}, 7), 2);
    ASSERT_EQ(twinFilter.Count(), 1);
    EXPECT_EQ(twinFilter.GetElement(0)->File, twinRoot.GetFile(1));
    EXPECT_EQ(twinFilter.GetElement(0)->Data, 7);
    EXPECT_EQ(twinFilter.GetElement(0)->File->CreateStream()->ReadAll(), QByteArray("second"));
}

TEST(TQuiloFilesTest, KeepsGoodPicturesAndReportsBadOnes)
{
    QByteArray negative;
    // Searches for a bitmap whose checksum has the top bit set. The colour file stores the
    // checksum as a signed number, so such a value appears with a minus sign and must still match
    // on reading. Each pass assigns the bitmap inside the condition, so the last one tried is the
    // one kept.
    for (int v = 1; BitmapCrc32(negative = Bitmap(v)) < 0x80000000u; ++v) { }
    const QByteArray cat = Bitmap(0);
    const QByteArray crcFile = ColourFileBytes(BitmapCrc32(cat), kPoints);
    // More points than one picture may hold, each of them valid in itself, so only their number
    // can be the cause of the refusal.
    std::vector<TQuiloPoint> many(257, TQuiloPoint { 1, 1, 1 });
    // Each group breaks one rule and keeps the others. A colour file of 10000 bytes is still
    // accepted and one of 10001 is not. The point with x = 300 lies just outside the bitmap, and
    // XOR with 1 is certain to give a different checksum. Several entries share crcFile because it
    // depends on the bitmap's bytes and not on the name. The pair in "sub" is sound but lies in a
    // folder that is not searched.
    const std::vector<Entry> entries = {
        { "cat.bmp", cat },
        { "cat.pci.xml", crcFile },
        { "wrongcrc.bmp", cat },
        { "wrongcrc.pci.xml", ColourFileBytes(BitmapCrc32(cat) ^ 1, kPoints) },
        { "nopci.bmp", cat },
        { "Dog.BMP", cat },
        { "Dog.pci.xml", crcFile },
        { "exact.bmp", cat },
        { "exact.pci.xml", Padded(crcFile, 10000) },
        { "toolong.bmp", cat },
        { "toolong.pci.xml", Padded(crcFile, 10001) },
        { "negcrc.bmp", negative },
        { "negcrc.pci.xml", ColourFileBytes(BitmapCrc32(negative), kPoints) },
        { "outside.bmp", cat },
        { "outside.pci.xml", ColourFileBytes(BitmapCrc32(cat), { { 300, 10, 1 } }) },
        { "malformed.bmp", cat },
        { "malformed.pci.xml", "<?xml version=\"1.0\"?><QuiloPCI BmpCrc32=\"1\">" },
        { "wrongroot.bmp", cat },
        { "wrongroot.pci.xml", "<?xml version=\"1.0\"?><Settings/>" },
        { "many.bmp", cat },
        { "many.pci.xml", ColourFileBytes(BitmapCrc32(cat), many) },
        { "foreign.bmp", cat },
        { "foreign.pci.xml",
            "<QuiloPCI BmpCrc32=\"" + QByteArray::number(int32_t(BitmapCrc32(cat)))
                + "\"><Elements><TSessionParams/></Elements></QuiloPCI>" },
        { "sub/hidden.bmp", cat },
        { "sub/hidden.pci.xml", crcFile },
    };
    QTemporaryDir dir;
    auto files = Load(MakeArchive(dir, entries, Password()));
    // The order ignores letter case: by character code "Dog" would come before "cat".
    EXPECT_EQ(Names(*files), (QStringList { "cat", "Dog", "exact", "negcrc" }));
    // Confirms the premise of the negcrc case, that its checksum really is written as a negative
    // number.
    EXPECT_TRUE(ColourFileBytes(BitmapCrc32(negative), {}).contains("BmpCrc32=\"-"));

    QStringList failed;
    for (const QString& error : files->LoadErrors()) {
        EXPECT_TRUE(error.startsWith(QStringLiteral("Function TQuiloFiles.LoadFiles failed\r\n")))
            << error.toStdString();
        // Looks for these six names only, so the test makes no statement about messages for
        // wrongcrc or nopci. A name is added once for each message that mentions it, so the
        // comparison below also fails on a repeated report.
        for (const char* name : { "toolong", "outside", "malformed", "wrongroot", "many", "foreign" }) {
            if (error.contains(QString::fromLatin1(name)))
                failed << QString::fromLatin1(name);
        }
    }
    failed.sort();
    EXPECT_EQ(failed, (QStringList { "foreign", "malformed", "many", "outside", "toolong", "wrongroot" }));
    // A message stacks one line per level, the outermost function first and the cause last,
    // separated by CR and LF. The comparison stops before the error code, which is left open.
    EXPECT_TRUE(files->LoadErrors().join('\n').contains(
        QStringLiteral("Function TQuiloFiles.LoadFiles failed\r\nTQuiloFile.LoadPCIFile failed toolong\r\n"
                       "File toolong is not loaded because it is too long. (errorcode = ")));

    int count = 0;
    TQuiloFile::TPoints points {};
    // The name is found without regard to case. The points go into a fixed array, of which only
    // the first count elements are meaningful.
    files->GetPicturePoints(QStringLiteral("CAT"), count, points);
    // Has to stop the test on a mismatch, because the loop uses count as an index into kPoints.
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(points[size_t(i)].X, kPoints[size_t(i)].X);
        EXPECT_EQ(points[size_t(i)].Y, kPoints[size_t(i)].Y);
        EXPECT_EQ(points[size_t(i)].Color, kPoints[size_t(i)].Color);
    }
    EXPECT_EQ(files->FileByName(QStringLiteral("dog"))->Tag, 1);
    // An unknown name throws instead of returning null, so callers need no null check but must
    // know that the name exists.
    EXPECT_THROW(files->FileByName(QStringLiteral("horse")), EStringListError);

    // The test does not delete the stream: it stays with the list. It is handed out positioned at
    // the start.
    TStream* first = files->GetPictureStream(QStringLiteral("cat"));
    EXPECT_EQ(first->Position(), 0);
    EXPECT_EQ(first->ReadAll(), cat);
    EXPECT_EQ(files->GetPictureStream(QStringLiteral("negcrc"))->ReadAll(), negative);
}

TEST(TQuiloFilesTest, KindIsReadWhereTheColourFileHasOne)
{
    const QByteArray cat = Bitmap(0);
    const int32_t crc = TQuiloFile::Crc32(cat);
    // Made by the program's own writer, whereas the other colour files here come from the test
    // helper. It takes the checksum as a signed number.
    const QByteArray rich = TQuiloFile::ColourFileBytes(QStringLiteral("farm"), crc, kPoints, QStringLiteral("rich"));
    EXPECT_TRUE(rich.contains("Kind=\"rich\""));
    // A colour file without a kind stays as it always was.
    EXPECT_FALSE(TQuiloFile::ColourFileBytes(QStringLiteral("cat"), crc, kPoints).contains("Kind"));
    QTemporaryDir dir;
    // Both pictures use the same bitmap, so the one checksum is right for both colour files and
    // the kind is what sets them apart.
    auto files = Load(MakeArchive(dir,
        { { "cat.bmp", cat }, { "cat.pci.xml", ColourFileBytes(BitmapCrc32(cat), kPoints) }, { "farm.bmp", cat },
            { "farm.pci.xml", rich } },
        Password()));
    EXPECT_TRUE(files->LoadErrors().isEmpty());
    EXPECT_EQ(files->FileByName(QStringLiteral("farm"))->Kind, QStringLiteral("rich"));
    EXPECT_EQ(files->FileByName(QStringLiteral("farm"))->ItemCount(), int(kPoints.size()));
    EXPECT_TRUE(files->FileByName(QStringLiteral("cat"))->Kind.isEmpty());
}

TEST(TQuiloFilesTest, ArchiveFailures)
{
    QTemporaryDir dir;
    const QByteArray cat = Bitmap(0);
    // Encrypted with a password other than the one Load uses by default. The archive opens, but no
    // entry can be read.
    const QString archive = MakeArchive(
        dir, { { "cat.bmp", cat }, { "cat.pci.xml", ColourFileBytes(BitmapCrc32(cat), kPoints) } }, "other");
    auto files = Load(archive);
    // Unreadable entries do not make the load throw. The list stays empty, the errors are
    // collected and the archive is named as damaged; the exception further down is kept for
    // archives that cannot be opened at all.
    EXPECT_EQ(files->ItemCount(), 0);
    EXPECT_FALSE(files->LoadErrors().isEmpty());
    EXPECT_EQ(files->DamagedArchive(), archive) << "pictures it could not read make the archive count as damaged";

    auto reloaded = Load(archive, "other");
    EXPECT_EQ(Names(*reloaded), QStringList { "cat" });
    EXPECT_TRUE(reloaded->DamagedArchive().isEmpty());
    QFile damaged(dir.filePath(QStringLiteral("damaged.zip")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Begins like a zip entry but has no directory, so it gets past a look at the first bytes and
    // fails on opening.
    damaged.write("PK\x03\x04garbage");
    // Closing flushes the bytes to disk before the loader reads the file.
    damaged.close();
    // An archive that cannot be opened is named, so that the user can be
    // told which file to mend.
    for (const QString& unreadable : { dir.filePath(QStringLiteral("none.zip")), damaged.fileName() }) {
        try {
            // The object still holds "cat" from the load before. The count of 0 afterwards shows
            // that a failed load clears the old list instead of leaving it in place.
            reloaded->LoadFromArchive(10, unreadable, Password());
            ADD_FAILURE() << "an archive that cannot be opened loaded";
        } catch (const EDamagedFile& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Function TQuiloFiles.LoadFiles failed\r\n")));
            EXPECT_EQ(e.FileName(), unreadable);
        }
        EXPECT_EQ(reloaded->ItemCount(), 0);
    }

    // Without the pictures flag only the archive is opened.
    auto archiveOnly = TKVPersistent::Create<TQuiloFiles>();
    // The password is the right one here, so the empty list comes from the missing flag alone.
    archiveOnly->LoadFromArchive(8, archive, "other");
    EXPECT_EQ(archiveOnly->ItemCount(), 0);
}

TEST(TQuiloFilesTest, SelectionStateExclusionsAndChoice)
{
    QTemporaryDir dir;
    std::vector<Entry> entries;
    const QStringList names { "ant", "bee", "cow", "doe", "eel" };
    const QByteArray bitmap = Bitmap(3);
    for (const QString& name : names) {
        entries.push_back({ name + ".bmp", bitmap });
        // One bitmap serves all five pictures, so one checksum fits them all. The names are in
        // sorted order already, which gives ant to eel the indexes 0 to 4.
        entries.push_back({ name + ".pci.xml", ColourFileBytes(BitmapCrc32(bitmap), kPoints) });
    }
    auto files = Load(MakeArchive(dir, entries, Password()));
    ASSERT_EQ(Names(*files), names);
    EXPECT_TRUE(files->UseRandomItems);

    auto settings = TKVPersistent::Create<TDataSettings>();
    // Names of excluded pictures are matched without regard to case, and one that has no picture,
    // like "unicorn", is passed over.
    settings->ExcludedItems->Add(QStringLiteral("ANT"));
    settings->ExcludedItems->Add(QStringLiteral("cow"));
    settings->ExcludedItems->Add(QStringLiteral("unicorn"));
    files->ApplySettings(*settings);
    EXPECT_TRUE(settings->ApplyExcludes);
    EXPECT_TRUE(settings->UseRandomItems);
    EXPECT_EQ(files->CurrentIndex, 0); // found with the switches as they were before
    // With ant and cow excluded, bee, doe and eel remain, so 3 is enough and 4 is not. Excluding
    // eel at index 4 leaves two, and 3 is no longer met.
    EXPECT_TRUE(files->HasEnoughItems(3));
    EXPECT_FALSE(files->HasEnoughItems(4));
    files->SetExcluded(4, true);
    EXPECT_FALSE(files->HasEnoughItems(3));

    // A fixed seed makes the draws repeatable. The loop checks only that no excluded picture is
    // ever drawn, not how the draws are spread.
    TKVRandom random(5);
    for (int i = 0; i < 50; ++i) {
        const QString chosen = files->ChooseNextPicture(random);
        EXPECT_TRUE(chosen == QLatin1String("bee") || chosen == QLatin1String("doe")) << chosen.toStdString();
    }
    files->UseRandomItems = false;
    // In sequence the search starts behind the current index: from 1 it skips the excluded cow at
    // 2 and takes doe at 3. The next call skips eel at 4, wraps around, skips ant at 0 and ends at
    // bee.
    files->CurrentIndex = 1;
    EXPECT_EQ(files->ChooseNextPicture(random), QStringLiteral("doe"));
    EXPECT_EQ(files->ChooseNextPicture(random), QStringLiteral("bee"));
    files->ExcludeAll();
    // With everything excluded the result is an empty name, so the search has to stop after one
    // round.
    EXPECT_EQ(files->ChooseNextPicture(random), QString());

    files->ExcludeNone();
    files->SetExcluded(2, true);
    files->CurrentIndex = 3;
    auto out = TKVPersistent::Create<TDataSettings>();
    files->SaveToSettings(*out);
    // Settings hold names and not indexes, so index 3 is saved as "doe". An archive with other
    // pictures would shift the indexes.
    EXPECT_EQ(out->CurrentItem, QStringLiteral("doe"));
    EXPECT_EQ(out->ExcludedItems->List(), QStringList { "cow" });
}

namespace {

// Returns void so that ASSERT can be used. ASSERT leaves only this function, so the calling test
// goes on after a failure here. The file is closed, and so complete, on return.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::vector<TQuiloPoint> Points(const TQuiloFiles& files, const QString& name)
{
    int count = 0;
    TQuiloFile::TPoints points {};
    files.GetPicturePoints(name, count, points);
    // Cuts the fixed array down to the part in use, so that the points can be compared as a whole.
    return std::vector<TQuiloPoint>(points.begin(), points.begin() + count);
}

// Order counts. Passing both end iterators makes lists of different length unequal instead of
// reading past the shorter one.
bool SamePoints(const std::vector<TQuiloPoint>& a, const std::vector<TQuiloPoint>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const TQuiloPoint& p, const TQuiloPoint& q) { return p.X == q.X && p.Y == q.Y && p.Color == q.Color; });
}

}

// The user's folder is read after the archive: a good picture there takes the
// archive picture's place with source 2; one that fails its checksum or its
// format is left out with its message, and the archive's picture stays.
TEST(TQuiloFilesTest, UserPicturesReplaceArchivePicturesAndBadOnesAreReported)
{
    QTemporaryDir dir;
    const QByteArray cat = Bitmap(0);
    const QString archive = MakeArchive(dir,
        { { "cat.bmp", cat }, { "cat.pci.xml", ColourFileBytes(BitmapCrc32(cat), kPoints) }, { "dog.bmp", cat },
            { "dog.pci.xml", ColourFileBytes(BitmapCrc32(cat), kPoints) }, { "eel.bmp", cat },
            { "eel.pci.xml", ColourFileBytes(BitmapCrc32(cat), kPoints) } },
        Password());
    const QString user = dir.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(user));
    // Differs from kPoints in number and colour, so the comparison below tells whose points were
    // loaded.
    const std::vector<TQuiloPoint> own = { { 30, 30, 11 } };
    // The capital letter checks that the file still replaces the archive's "cat". The list keeps
    // the archive's spelling.
    WriteFile(user + QStringLiteral("/Cat.bmp"), cat);
    WriteFile(user + QStringLiteral("/Cat.pci.xml"), ColourFileBytes(BitmapCrc32(cat), own));
    // The bitmap is variant 1 while the colour file next to it carries the checksum of variant 0,
    // so the pair does not belong together.
    WriteFile(user + QStringLiteral("/dog.bmp"), Bitmap(1));
    WriteFile(user + QStringLiteral("/dog.pci.xml"), ColourFileBytes(BitmapCrc32(cat), own));
    WriteFile(user + QStringLiteral("/eel.bmp"), cat);
    // The root element is never closed, so this one fails in parsing, before any checksum is
    // compared.
    WriteFile(user + QStringLiteral("/eel.pci.xml"), "<?xml version=\"1.0\"?><QuiloPCI BmpCrc32=\"1\">");
    WriteFile(user + QStringLiteral("/orphan.bmp"), cat);

    auto files = Load(archive);
    // Set before the user's folder is read, because the replacement must not reset the selection
    // made for that name.
    files->SetExcluded(files->IndexOfName(QStringLiteral("cat")), true);
    files->LoadUserPictures(user);
    EXPECT_EQ(Names(*files), (QStringList { "cat", "dog", "eel" }));
    EXPECT_EQ(files->FileByName(QStringLiteral("cat"))->Tag, TUserPictures::Source);
    EXPECT_TRUE(SamePoints(Points(*files, QStringLiteral("cat")), own));
    EXPECT_TRUE(files->IsItemExcluded(files->IndexOfName(QStringLiteral("cat")))) << "the selection stays";
    EXPECT_EQ(files->ExcludedCount(), 1);
    EXPECT_EQ(files->GetPictureStream(QStringLiteral("cat"))->ReadAll(), cat);
    for (const char* kept : { "dog", "eel" })
        EXPECT_EQ(files->FileByName(QString::fromLatin1(kept))->Tag, TQuiloFiles::ArchiveSource) << kept;
    const QString errors = files->LoadErrors().join(u'\n');
    // One message for dog and one for eel. The bitmap without a colour file is passed over
    // silently and adds neither a picture nor a message.
    EXPECT_EQ(files->LoadErrors().size(), 2) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("picture dog"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("LoadPCIFile failed eel"))) << errors.toStdString();

    // A folder that does not exist adds nothing and reports nothing.
    auto plain = Load(archive);
    plain->LoadUserPictures(dir.filePath(QStringLiteral("none")));
    EXPECT_EQ(plain->ItemCount(), 3);
    EXPECT_TRUE(plain->LoadErrors().isEmpty());
}

// Saving writes the picture's bitmap and a colour file that reads back; a
// save that cannot be done leaves the previous variant; Reset brings the
// archive picture back and keeps the selection.
TEST(TQuiloFilesTest, SaveAndResetTheUsersVariant)
{
    QTemporaryDir dir;
    const QByteArray cat = Bitmap(0);
    const QString archive = MakeCatArchive(dir);
    // Neither level of this folder exists yet. Loading from it is no error, and the first save has
    // to create it.
    const QString user = dir.filePath(QStringLiteral("user/Pictures"));
    auto files = Load(archive);
    files->LoadUserPictures(user);
    files->SetExcluded(0, true);

    const std::vector<TQuiloPoint> first = { { 30, 30, 2 }, { 200, 100, 11 } };
    // ASSERT compares with an empty text, which means success; on failure the message itself is
    // shown in the test output.
    ASSERT_EQ(files->SaveUserPicture(QStringLiteral("cat"), first), QString());
    EXPECT_EQ(files->FileByName(QStringLiteral("cat"))->Tag, TUserPictures::Source);
    EXPECT_TRUE(files->IsItemExcluded(0));
    EXPECT_TRUE(SamePoints(Points(*files, QStringLiteral("cat")), first));
    QFile saved(user + QStringLiteral("/cat.bmp"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), cat);
    // The bitmap and its colour file, and nothing else.
    EXPECT_EQ(QDir(user).entryList(QDir::Files).size(), 2) << "no temporary file is left behind";

    // Too many regions to save: the message, and the first variant stays.
    const std::vector<TQuiloPoint> many(TQuiloFile::MaxPoints + 1, TQuiloPoint { 1, 1, 1 });
    // The limit is exceeded by one point. All the points lie inside the picture, so the number is
    // the only reason to refuse.
    EXPECT_FALSE(files->SaveUserPicture(QStringLiteral("cat"), many).isEmpty());
    // Read anew from disk, because the first object could still hold the right points in memory
    // after the stored files had been spoiled.
    auto reloaded = Load(archive);
    reloaded->LoadUserPictures(user);
    EXPECT_TRUE(SamePoints(Points(*reloaded, QStringLiteral("cat")), first));
    EXPECT_FALSE(files->SaveUserPicture(QStringLiteral("horse"), first).isEmpty()) << "an unknown picture";

    // Resetting deletes both files from the user's folder and takes the picture from the archive
    // again. The exclusion set at the start has to survive this as it survived the save.
    ASSERT_EQ(files->ResetUserPicture(QStringLiteral("cat")), QString());
    EXPECT_EQ(files->FileByName(QStringLiteral("cat"))->Tag, TQuiloFiles::ArchiveSource);
    EXPECT_TRUE(SamePoints(Points(*files, QStringLiteral("cat")), kPoints));
    EXPECT_TRUE(files->IsItemExcluded(0));
    EXPECT_EQ(files->ExcludedCount(), 1);
    EXPECT_TRUE(QDir(user).entryList(QDir::Files).isEmpty());

    // A folder that cannot be made: the message names it, nothing changes.
    WriteFile(dir.filePath(QStringLiteral("blocker")), "x");
    // "blocker" is a plain file, so no folder can be created below it. This call points the object
    // at the new place and is itself no failure; the error comes with the save.
    files->LoadUserPictures(dir.filePath(QStringLiteral("blocker/Pictures")));
    const QString error = files->SaveUserPicture(QStringLiteral("cat"), first);
    EXPECT_TRUE(error.contains(QStringLiteral("blocker"))) << error.toStdString();
    EXPECT_EQ(files->FileByName(QStringLiteral("cat"))->Tag, TQuiloFiles::ArchiveSource);
}

// A picture of the user's own joins the list with source 2, reads back after a
// new start, counts as the user's only (the archive has no picture of its
// name), takes a name no other picture or file has, and goes with Reset.
TEST(TQuiloFilesTest, AddedPicturesOfTheUsersOwn)
{
    QTemporaryDir dir;
    const QByteArray cat = Bitmap(0);
    const QString archive = MakeCatArchive(dir);
    const QString user = dir.filePath(QStringLiteral("user/Pictures"));
    auto files = Load(archive);
    files->LoadUserPictures(user);
    // Puts a variant of an archive picture into the user's folder, so that UserOnlyPictureNames
    // has something to leave out.
    ASSERT_EQ(files->SaveUserPicture(QStringLiteral("cat"), kPoints), QString());

    const QByteArray house = Bitmap(7);
    const std::vector<TQuiloPoint> points = { { 60, 60, 4 }, { 200, 100, 9 } };
    ASSERT_EQ(files->AddUserPicture(QStringLiteral("house"), house, points), QString());
    EXPECT_EQ(Names(*files), (QStringList { "cat", "house" }));
    EXPECT_EQ(files->FileByName(QStringLiteral("house"))->Tag, TUserPictures::Source);
    EXPECT_TRUE(SamePoints(Points(*files, QStringLiteral("house")), points));
    EXPECT_EQ(files->GetPictureStream(QStringLiteral("house"))->ReadAll(), house);
    EXPECT_EQ(files->UserOnlyPictureNames(), QStringList { "house" }) << "cat is a colouring of the archive's cat";
    // A new object has only the files to go by, so this shows that the added picture and its
    // standing as the user's own are both found again from disk.
    auto restarted = Load(archive);
    restarted->LoadUserPictures(user);
    EXPECT_EQ(restarted->UserOnlyPictureNames(), QStringList { "house" });
    EXPECT_TRUE(SamePoints(Points(*restarted, QStringLiteral("house")), points));

    // A bitmap without a colour file is not in the list, but its name is taken all the same: an
    // added "orphan" would overwrite it on a file system that ignores letter case.
    WriteFile(user + QStringLiteral("/Orphan.bmp"), cat);
    // The folder and the last extension are dropped, and dots left in the name become blanks. The
    // given letter case is kept even when a number is added, as in "House 2". When nothing is left
    // of the name, "drawing" stands in.
    const struct {
        const char* file;
        const char* name;
    } names[] = {
        { "/home/teacher/boat.png", "boat" },
        { "House.svg", "House 2" }, // letter case does not make another name
        { "cat.jpeg", "cat 2" },
        { "orphan.bmp", "orphan 2" }, // a file of the user's folder is not taken over
        { "my.tree.png", "my tree" }, // picture names hold no "."
        { ".png", "drawing" },
    };
    for (const auto& row : names)
        EXPECT_EQ(files->UniquePictureName(QString::fromUtf8(row.file)), QString::fromUtf8(row.name)) << row.file;
    ASSERT_EQ(files->AddUserPicture(QStringLiteral("house 2"), house, points), QString());
    // With "house" and "house 2" both taken, counting goes on to the first free number.
    EXPECT_EQ(files->UniquePictureName(QStringLiteral("house.png")), QStringLiteral("house 3"));

    // A name in use, a name that cannot name the files, a bitmap that is not
    // one and a point outside the picture are refused, and nothing is stored.
    const struct {
        const char* name;
        QByteArray bitmap;
        std::vector<TQuiloPoint> points;
    } refused[] = {
        { "CAT", house, points },
        { "a.b", house, points },
        { "", house, points },
        { "scribble", "not a bitmap", points },
        { "scribble", house, { { 300, 10, 1 } } },
    };
    // The list holds cat, house and house 2, so the count must stay at 3 after each refusal.
    for (const auto& row : refused) {
        EXPECT_FALSE(files->AddUserPicture(QString::fromUtf8(row.name), row.bitmap, row.points).isEmpty()) << row.name;
        EXPECT_EQ(files->ItemCount(), 3) << row.name;
    }
    // Only the "scribble" rows have a usable name, so these are the ones that could have left
    // files behind.
    EXPECT_EQ(QDir(user).entryList({ "scribble*" }, QDir::Files), QStringList());

    // The archive has no picture to fall back on, so here a reset removes the entry from the list
    // altogether.
    ASSERT_EQ(files->ResetUserPicture(QStringLiteral("house")), QString());
    EXPECT_EQ(Names(*files), (QStringList { "cat", "house 2" }));
    EXPECT_EQ(files->UserOnlyPictureNames(), QStringList { "house 2" });
    // The dot in the pattern keeps the files of "house 2" out of the match; they are meant to
    // stay.
    EXPECT_EQ(QDir(user).entryList({ "house.*" }, QDir::Files), QStringList());
}

// A new picture whose bitmap or colour file cannot be written, or whose
// folder cannot be made, leaves no file of it and no line in the list.
TEST(TQuiloFilesTest, FailedAddStoresNothing)
{
    const struct {
        const char* what;
        const char* blocker; // a folder in the place of one of the files
        bool folderUnderAFile;
    } rows[] = {
        { "bitmap", "house.bmp", false },
        { "colour file", "house.pci.xml", false },
        { "folder", nullptr, true },
    };
    for (const auto& row : rows) {
        // Adds the row's label to any failure message, since the checks below are the same for
        // each row.
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        QString user = dir.filePath(QStringLiteral("Pictures"));
        if (row.folderUnderAFile) {
            // A plain file takes the place of the parent folder, so "file/Pictures" cannot be
            // created.
            WriteFile(dir.filePath(QStringLiteral("file")), "x");
            user = dir.filePath(QStringLiteral("file/Pictures"));
        } else {
            // Creates a folder with the very name of the file to be written, which makes writing
            // that file fail. In the colour file row the bitmap's own name is free, so a bitmap
            // already written would have to be removed again.
            ASSERT_TRUE(QDir().mkpath(user + QLatin1Char('/') + QString::fromLatin1(row.blocker)));
        }
        // No archive is loaded, so the list starts empty and any entry could only come from the
        // failed add.
        auto files = TKVPersistent::Create<TQuiloFiles>();
        files->LoadUserPictures(user);
        EXPECT_FALSE(files->AddUserPicture(QStringLiteral("house"), Bitmap(3), kPoints).isEmpty());
        EXPECT_EQ(files->ItemCount(), 0);
        // Lists files only, so the blocking folder does not count. A folder that does not exist
        // gives an empty list as well.
        EXPECT_EQ(QDir(user).entryList(QDir::Files), QStringList());
    }
}
