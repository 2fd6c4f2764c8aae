// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVZipArchive.h"

#include "data/TKVZipWriter.h"
#include "platform/TStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks reading and writing of zip archives by making small archives in a temporary folder,
// opening them with TKVZipArchive and comparing listing, lookup and extraction. The fixture's
// MakeSample supplies one archive with a deflated, a stored and an encrypted entry, and several
// tests derive damaged variants from its bytes. This folder holds ready-made archives for the
// tests that must not depend on the project's own writer. A writer puts its archive in place on
// Commit, so the samples are committed before anything opens them.
const QString DataDir = QStringLiteral(QUILO_TEST_DATA_DIR);

class TKVZipArchiveTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Returns the path so that a call can be passed straight to Open. EXPECT is used instead of
    // ASSERT because ASSERT needs a function returning void. The file is closed when the local
    // object goes out of scope.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }

    QByteArray ReadFile(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // An archive with a deflated, a stored and an encrypted entry.
    QString MakeSample()
    {
        // The path is the same on each call, so a further call within one test rewrites the
        // sample.
        TKVZipWriter writer(Path(QStringLiteral("sample.zip")));
        writer.SetDosDateTime(0x2E852163); // 2003-04-05 04:11:06
        // A thousand equal bytes are certain to shrink under deflate, which the size comparison in
        // the listing test relies on. The false in the next entry asks for storing without
        // compression.
        writer.AddEntry(QStringLiteral("Wachtmuis.BMP"), QByteArray(1000, 'w'));
        writer.AddEntry(QStringLiteral("sub/plain.txt"), "stored text", {}, false);
        writer.AddEntry(QStringLiteral("secret.kas"), "hidden content", "pw1234");
        writer.Commit();
        return Path(QStringLiteral("sample.zip"));
    }

    // The test framework builds a new fixture for each test, so the tests share no files, and the
    // folder is removed with the fixture.
    QTemporaryDir m_dir;
};

// Takes the call as a function object so that one line can hold any action. An exception of
// another type fails the check too.
void ExpectZipError(const std::function<void()>& action) { EXPECT_THROW(action(), EZipError); }

}

TEST_F(TKVZipArchiveTest, ListsFindsAndExtractsWhatWasWritten)
{
    TKVZipArchive archive;
    archive.Open(MakeSample());
    ASSERT_TRUE(archive.IsOpen());
    ASSERT_EQ(archive.Count(), 3);
    EXPECT_EQ(archive.Entry(0).Name, QStringLiteral("Wachtmuis.BMP"));
    EXPECT_EQ(archive.Entry(0).Size, 1000);
    EXPECT_LT(archive.Entry(0).CompressedSize, 1000);
    EXPECT_EQ(archive.Entry(1).CompressedSize, archive.Entry(1).Size);
    EXPECT_FALSE(archive.Entry(0).Encrypted);
    EXPECT_TRUE(archive.Entry(2).Encrypted);
    EXPECT_EQ(archive.Entry(0).DosDateTime, 0x2E852163u);
    // DOS time counts seconds in steps of two: the low five bits of 0x2E852163 hold 3, which gives
    // second 6. An odd second could not be represented.
    EXPECT_EQ(archive.Entry(0).DateTime(), QDateTime(QDate(2003, 4, 5), QTime(4, 11, 6)));

    // Lookup ignores letter case but needs the whole stored path, so "plain.txt" without its
    // folder gives -1.
    EXPECT_EQ(archive.FindEntry(QStringLiteral("wachtmuis.bmp")), 0);
    EXPECT_EQ(archive.FindEntry(QStringLiteral("SUB/PLAIN.TXT")), 1);
    EXPECT_EQ(archive.FindEntry(QStringLiteral("plain.txt")), -1);

    TMemoryStream stream(QByteArray("before|"));
    // Extraction writes at the stream's current position. Without this seek it would start at the
    // beginning and overwrite "before|".
    stream.Seek(0, TSeekOrigin::soEnd);
    archive.ExtractToStream(QStringLiteral("Sub/Plain.TXT"), stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("before|stored text"));
    EXPECT_EQ(archive.ExtractToBytes(0), QByteArray(1000, 'w'));
}

TEST_F(TKVZipArchiveTest, EncryptedEntriesNeedTheRightPassword)
{
    TKVZipArchive archive;
    archive.Open(MakeSample());
    const int secret = archive.FindEntry(QStringLiteral("secret.kas"));
    ExpectZipError([&] { archive.ExtractToBytes(secret); });
    // The wrong passwords are one character short, in the other letter case and one character too
    // long, so neither a prefix match nor a case-blind comparison would get by.
    for (const QByteArray& wrong : { QByteArray("pw123"), QByteArray("PW1234"), QByteArray("pw12345") }) {
        archive.SetPassword(wrong);
        TMemoryStream stream;
        ExpectZipError([&] { archive.ExtractToStream(secret, stream); });
        // Nothing may reach the caller's stream when the password fails, so the content has to be
        // verified before it is written out.
        EXPECT_EQ(stream.Size(), 0) << wrong.toStdString();
    }
    archive.SetPassword("pw1234");
    EXPECT_EQ(archive.ExtractToBytes(secret), QByteArray("hidden content"));
    // The password does not disturb entries that are not encrypted.
    EXPECT_EQ(archive.ExtractToBytes(1), QByteArray("stored text"));
}

TEST_F(TKVZipArchiveTest, ReadsArchivesMadeByOtherTools)
{
    TKVZipArchive archive;
    archive.Open(DataDir + QStringLiteral("/interop.zip"));
    // The folder has an entry of its own at index 1, which leaves the two files at 0 and 2.
    ASSERT_EQ(archive.Count(), 3);
    EXPECT_EQ(archive.Entry(0).Name, QStringLiteral("Intro.bmp"));
    EXPECT_TRUE(archive.Entry(1).IsDirectory());
    EXPECT_EQ(archive.Entry(0).DateTime(), QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8)));
    // Made on Unix: the high 16 bits of the attributes hold the file mode.
    EXPECT_EQ(archive.Entry(0).ExternalAttributes >> 16 & 0170000, 0100000u);
    EXPECT_EQ(archive.ExtractToBytes(0), ReadFile(DataDir + QStringLiteral("/loose/Intro.bmp")));
    EXPECT_EQ(archive.ExtractToBytes(2), QByteArray("note in a sub-folder\n"));

    TKVZipArchive secret;
    secret.Open(DataDir + QStringLiteral("/interop_secret.zip"));
    secret.SetPassword("geheim");
    EXPECT_EQ(secret.ExtractToBytes(0), QByteArray("note in a sub-folder\n"));
}

TEST_F(TKVZipArchiveTest, FilesThatAreNotArchivesLeaveItClosed)
{
    const QByteArray good = ReadFile(MakeSample());
    // The central directory of a zip file sits at its end, so half a file has lost it. The last 22
    // bytes are the end record of an archive without a comment; cutting them leaves the entries
    // whole but gives the reader no way to find the directory.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "empty.zip", QByteArray() },
        { "text.krf", QByteArray("just some text, not an archive") },
        { "truncated.zip", good.left(good.size() / 2) },
        { "no_directory.zip", good.left(good.size() - 22) },
        { "bitmap.zip", ReadFile(DataDir + QStringLiteral("/loose/Intro.bmp")) },
    };
    for (const auto& c : cases) {
        TKVZipArchive archive;
        // A good archive is opened first so that the failing Open must also drop the earlier
        // state. Keeping the old entries would show as a count of 3.
        archive.Open(MakeSample());
        ExpectZipError([&] { archive.Open(WriteFile(QString::fromLatin1(c.name), c.bytes)); });
        EXPECT_FALSE(archive.IsOpen()) << c.name;
        EXPECT_EQ(archive.Count(), 0) << c.name;
    }
    TKVZipArchive missing;
    ExpectZipError([&] { missing.Open(Path(QStringLiteral("missing.zip"))); });
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(TKVZipArchiveTest, DamagedOrOversizedEntriesRaiseWithoutWriting)
{
    QByteArray bytes = ReadFile(MakeSample());
    // The deflated data of the first entry starts after its 30-byte local header
    // and its name; flipping bytes there breaks the inflate or the CRC.
    const int dataStart = 30 + int(qstrlen("Wachtmuis.BMP"));
    QByteArray damaged = bytes;
    // The name has 13 characters, so the data starts at 43 and bytes 43 to 46 are changed. XOR
    // with a nonzero value alters each of them whatever it held.
    for (int i = dataStart; i < dataStart + 4; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);

    // A central directory that claims an uncompressed size beyond the limit.
    QByteArray huge = bytes;
    // Finds the first central directory header, which describes entry 0. The search starts at 4,
    // past the signature of the first local header.
    const int central = int(huge.indexOf(QByteArray("PK\x01\x02", 4)));
    ASSERT_GT(central, 0);
    const uint32_t claimed = uint32_t(TKVZipArchive::MaxEntrySize + 1);
    // The uncompressed size is a little-endian field at offset 24 of the central header, so the
    // lowest byte goes first. One byte over the limit is the smallest size that has to be refused.
    for (int i = 0; i < 4; ++i)
        huge[central + 24 + i] = char(claimed >> (8 * i));

    for (const auto& [name, content] : { std::pair { "damaged.zip", damaged }, std::pair { "huge.zip", huge } }) {
        TKVZipArchive archive;
        // Opening succeeds for both files, because the damage concerns one entry and is only met
        // when that entry is extracted.
        archive.Open(WriteFile(QString::fromLatin1(name), content));
        TMemoryStream stream;
        ExpectZipError([&] { archive.ExtractToStream(0, stream); });
        EXPECT_EQ(stream.Size(), 0) << name;
        // The other entries stay readable.
        EXPECT_EQ(archive.ExtractToBytes(1), QByteArray("stored text")) << name;
    }
}

TEST_F(TKVZipArchiveTest, LookupErrors)
{
    TKVZipArchive archive;
    archive.Open(MakeSample());
    TMemoryStream stream;
    ExpectZipError([&] { archive.ExtractToStream(QStringLiteral("absent.bmp"), stream); });
    // Valid indexes are 0 to 2. A bad index raises ERangeError, whereas an unknown name raises
    // EZipError.
    EXPECT_THROW(archive.Entry(3), ERangeError);
    EXPECT_THROW(archive.Entry(-1), ERangeError);
    archive.Close();
    // Closing empties the entry list, so even index 0 is out of range.
    EXPECT_THROW(archive.ExtractToBytes(0), ERangeError);
}

TEST_F(TKVZipArchiveTest, WriterMakesEmptyArchivesAndRefusesBadInput)
{
    {
        TKVZipWriter writer(Path(QStringLiteral("empty.zip")));
        writer.Commit();
    }
    TKVZipArchive archive;
    archive.Open(Path(QStringLiteral("empty.zip")));
    EXPECT_EQ(archive.Count(), 0);

    TKVZipWriter writer(Path(QStringLiteral("bad.zip")));
    // The length 5 is given because the text holds a zero byte, at which a plain C string would
    // end after "pa".
    ExpectZipError([&] { writer.AddEntry(QStringLiteral("a"), "x", QByteArray("pa\0ss", 5)); });
    // The same name is accepted now, so the refused call before it has left no entry behind. The
    // duplicate that follows is refused without spoiling the writer, which can still commit.
    writer.AddEntry(QStringLiteral("a"), "x");
    ExpectZipError([&] { writer.AddEntry(QStringLiteral("a"), "again"); });
    writer.Commit();
    ExpectZipError([&] { writer.Commit(); });
    // Construction and Commit are both inside the action, so the test does not fix which of them
    // reports the unusable folder.
    ExpectZipError([] { TKVZipWriter(QStringLiteral("/nonexistent/folder/x.zip")).Commit(); });

    // An unwritten archive leaves no file behind.
    {
        // The scope ends the writer without a Commit before the check looks for the file.
        TKVZipWriter discarded(Path(QStringLiteral("discarded.zip")));
        discarded.AddEntry(QStringLiteral("a"), "x");
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("discarded.zip"))));
}
