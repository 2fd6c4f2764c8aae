// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TUserPictures.h"

#include "data/TUserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using TFiles = std::map<QString, QByteArray>;

// Creates the folder with its missing parents, then writes one file per map entry. ASSERT_TRUE
// returns from this helper alone: when a file cannot be opened, the failure is recorded but the
// calling test runs on.
void Write(const QString& folder, const TFiles& files)
{
    QDir().mkpath(folder);
    for (const auto& [name, contents] : files) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
}

// Returns a folder as a map from file name to contents, so that a whole folder is compared in one
// step and the listing order plays no part. A missing folder gives an empty map, equal to an
// expected {}.
TFiles Read(const QString& folder)
{
    TFiles files;
    // Without QDir::Hidden the listing would leave out ".hidden" on Unix and the row "other files
    // go along" would fail.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

struct TMoveCase {
    const char* Name;
    TFiles Earlier;
    TFiles Current;
    // After the move.
    TFiles ExpectedCurrent;
    TFiles ExpectedEarlier;
    // Counts files, not pictures: Cat and Dog together are 4. A file that was already at the
    // target with the same contents is not counted, so "a move cut short" gives 1, for
    // cat.pci.xml.
    int Moved;
    // Counts messages. In "a name clash" both files of the cat stay behind, yet one problem is
    // expected for the pair.
    int Problems;
};

const TFiles Cat = { { "cat.bmp", "cat bitmap" }, { "cat.pci.xml", "cat colours" } };
const TFiles Dog = { { "dog.bmp", "dog bitmap" }, { "dog.pci.xml", "dog colours" } };

// Takes its first map by value, so the shared constants stay as they are. For a name in both maps
// insert keeps the entry of the first.
TFiles Join(TFiles first, const TFiles& second)
{
    first.insert(second.begin(), second.end());
    return first;
}

}

TEST(TUserPicturesTest, MoveInFromLosesNoPicture)
{
    const TFiles otherCat = { { "cat.bmp", "another cat" }, { "cat.pci.xml", "its colours" } };
    // Two files with the same base name stay together. In "a clash of one file of a pair" only
    // cat.bmp differs at the target, yet cat.pci.xml stays behind too, although its name is free
    // there.
    const TMoveCase cases[] = {
        { "every picture moves", Join(Cat, Dog), {}, Join(Cat, Dog), {}, 4, 0 },
        { "beside pictures already there", Cat, Dog, Join(Cat, Dog), {}, 2, 0 },
        // A picture of the same name with other contents is kept on both sides.
        { "a name clash", Join(Cat, Dog), otherCat, Join(otherCat, Dog), Cat, 2, 1 },
        { "a clash of one file of a pair", Cat, { { "cat.bmp", "another cat" } }, { { "cat.bmp", "another cat" } }, Cat,
            0, 1 },
        // An earlier move that was cut short: what arrived is the same.
        { "a move cut short", Join(Cat, Dog), Join(Dog, { { "cat.bmp", "cat bitmap" } }), Join(Cat, Dog), {}, 1, 0 },
        { "a move that copied all", Cat, Cat, Cat, {}, 0, 0 },
        { "other files go along", { { "notes.txt", "x" }, { ".hidden", "y" } }, {},
            { { "notes.txt", "x" }, { ".hidden", "y" } }, {}, 2, 0 },
    };
    for (const TMoveCase& row : cases) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString earlier = home.filePath("quilo/Pictures");
        const QString current = home.filePath("kestrova/Quilo/Pictures");
        Write(earlier, row.Earlier);
        // With an empty Current the target folder is not made here, so those rows also check that
        // the move creates it with its parents.
        if (!row.Current.empty())
            Write(current, row.Current);
        const TUserPictures::TMoveReport report = TUserPictures(current).MoveInFrom(earlier);
        EXPECT_EQ(report.Moved, row.Moved);
        EXPECT_EQ(report.Problems.size(), row.Problems) << report.Problems.join(u'\n').toStdString();
        EXPECT_EQ(Read(current), row.ExpectedCurrent);
        EXPECT_EQ(Read(earlier), row.ExpectedEarlier);
        // The earlier folders go when nothing is left in them.
        EXPECT_EQ(QDir(earlier).exists(), !row.ExpectedEarlier.empty());
        // The parent folder has to go as well, not just Pictures inside it.
        EXPECT_EQ(QDir(home.filePath("quilo")).exists(), !row.ExpectedEarlier.empty());
        if (row.Problems > 0) {
            EXPECT_TRUE(report.Problems.join(u' ').contains("cat")) << "the picture left behind is named";
        }
        // A second start finds nothing more to do.
        const TUserPictures::TMoveReport again = TUserPictures(current).MoveInFrom(earlier);
        EXPECT_EQ(again.Moved, 0);
        // A clash is still there on the second run and is reported again; the other rows now have
        // no earlier folder left.
        EXPECT_EQ(again.Problems.size(), row.Problems);
        EXPECT_EQ(Read(current), row.ExpectedCurrent);
    }
}

// A folder that cannot be made keeps every picture where it was, and says so.
TEST(TUserPicturesTest, MoveIntoAFolderThatCannotBeMadeMovesNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString earlier = home.filePath("quilo/Pictures");
    Write(earlier, Join(Cat, Dog));
    // A plain file in the place of the first path component makes it impossible to create the
    // folders below it.
    Write(home.path(), { { "kestrova", "a file where the folder should be" } });
    const QString current = home.filePath("kestrova/Quilo/Pictures");
    const TUserPictures::TMoveReport report = TUserPictures(current).MoveInFrom(earlier);
    EXPECT_EQ(report.Moved, 0);
    // One message for the folder, not one for each of the four files waiting. The assertion also
    // guards the front() below, which needs a non-empty list.
    ASSERT_EQ(report.Problems.size(), 1);
    EXPECT_TRUE(report.Problems.front().contains(QDir::toNativeSeparators(current)));
    EXPECT_EQ(Read(earlier), Join(Cat, Dog));
}

// Nothing to move: no earlier folder, or the earlier folder is this one.
TEST(TUserPicturesTest, MoveWithoutAnEarlierFolderDoesNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString current = home.filePath("Pictures");
    const TUserPictures pictures(current);
    EXPECT_EQ(pictures.MoveInFrom(home.filePath("missing")).Moved, 0);
    EXPECT_FALSE(QDir(current).exists()) << "no folder is made for nothing";
    Write(current, Cat);
    // Source and target are the same folder here, so each file would match itself. Identical files
    // are removed from the earlier folder, as in "a move that copied all", and without a special
    // case the pictures would be deleted.
    const TUserPictures::TMoveReport report = pictures.MoveInFrom(current);
    EXPECT_EQ(report.Moved, 0);
    EXPECT_TRUE(report.Problems.isEmpty());
    EXPECT_EQ(Read(current), Cat);
}

// The pictures are in the folder that also holds the options, so that one
// folder is all a backup needs.
TEST(TUserPicturesTest, PicturesLiveInTheProgramsDataFolder)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(TUserDataFolder::Path(), data + "/kestrova/Quilo");
    EXPECT_EQ(TUserPictures::DefaultFolder(), TUserDataFolder::Path() + "/Pictures");
    // These are the relative paths that the move tests build below their temporary home.
    EXPECT_EQ(TUserPictures::EarlierFolder(), data + "/quilo/Pictures");
}
