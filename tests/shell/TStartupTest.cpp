// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TStartup.h"

#include "data/TDataSecrets.h"
#include "data/TKVCipher.h"
#include "data/TKVZipWriter.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// The start-up's file checks run here against a temporary folder holding a small file for each
// required name and a real zip as the menu's archive. Each test removes, renames or damages
// something, then asks FirstMissingFile for a path or lets CheckRequiredFiles report the trouble
// in a message box. The message responder is shared by the whole process, so a test that sets one
// puts the previous one back. The tests after the fixture's use folders of their own, for
// deciphering the sound passphrase and for sorting the sound archive's entries.
void WriteFile(const QString& path, const QByteArray& bytes = QByteArray("x"))
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class TStartupFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this stop a failed temporary folder would have an empty path, and m_execDir
        // would become "/", the root of the file system.
        ASSERT_TRUE(m_dir.isValid());
        // File names are appended directly, so the closing slash belongs to the value.
        m_execDir = m_dir.path() + u'/';
        for (const QString& name : TStartup::RequiredFiles())
            WriteFile(m_execDir + name);
        // The menu's archive is read through at start-up: it must be one.
        TKVZipWriter menu(m_execDir + QStringLiteral("P1Scenall.KRF"));
        // The entry order matters: ADamagedMenuArchiveIsNamedInPlainWords damages a byte near the
        // start of the file and expects start.bmp to be the entry that fails.
        menu.AddEntry(QStringLiteral("start.bmp"), QByteArray(4000, 'S'));
        menu.AddEntry(QStringLiteral("logo.bmp"), QByteArray(4000, 'L'));
        menu.Commit();
    }

    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // runs on.
    void Remove(const QString& name) { ASSERT_TRUE(QFile::remove(m_execDir + name)); }

    QTemporaryDir m_dir;
    QString m_execDir;
};

}

TEST_F(TStartupFilesTest, EachMissingFileIsNamedWhenItIsTheOnlyOneMissing)
{
    // Shows first that the folder is complete, so that each later result comes from the one file
    // removed.
    EXPECT_TRUE(TStartup::FirstMissingFile(m_execDir).isEmpty());
    for (const QString& name : TStartup::RequiredFiles()) {
        Remove(name);
        EXPECT_EQ(TStartup::FirstMissingFile(m_execDir), m_execDir + name);
        // Puts the file back so that the next round again lacks just one. A single byte is enough,
        // since this check asks for presence and not for content.
        WriteFile(m_execDir + name);
    }
}

TEST_F(TStartupFilesTest, TheFirstMissingFileInListOrderIsNamed)
{
    // Removed in the reverse of the expected order: the answer has to follow the list, not the
    // order of removal.
    Remove(QStringLiteral("Rizeve.mld"));
    Remove(QStringLiteral("P1Scen3.KRF"));
    EXPECT_EQ(TStartup::FirstMissingFile(m_execDir), m_execDir + QStringLiteral("P1Scen3.KRF"));
}

TEST_F(TStartupFilesTest, FilesSpelledInOtherLetterCaseCount)
{
    // On a file system that tells letter case apart, the exact name is now gone and only the other
    // spelling is left to find.
    Remove(QStringLiteral("P1Sound.KRF"));
    WriteFile(m_execDir + QStringLiteral("p1sound.krf"));
    Remove(QStringLiteral("Quilo.MLD"));
    WriteFile(m_execDir + QStringLiteral("QUILO.mld"));
    EXPECT_TRUE(TStartup::FirstMissingFile(m_execDir).isEmpty());
}

TEST_F(TStartupFilesTest, AFolderWithTheFilesNameDoesNotCount)
{
    Remove(QStringLiteral("Splash.KAF"));
    // The name exists again, but as a folder, so a plain test for existence would wrongly accept
    // it.
    ASSERT_TRUE(QDir(m_execDir).mkdir(QStringLiteral("Splash.KAF")));
    EXPECT_EQ(TStartup::FirstMissingFile(m_execDir), m_execDir + QStringLiteral("Splash.KAF"));
}

TEST_F(TStartupFilesTest, CheckShowsTheExactMessageAndReportsTheFileMissing)
{
    Remove(QStringLiteral("P1Scen8.KRF"));
    QStringList shown;
    const auto previous = SetMessageDlgResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons buttons) {
        shown.append(text);
        EXPECT_EQ(buttons, mbOK);
        return mrOk;
    });
    // The count runs on for the whole application, so only the difference across the call means
    // anything.
    const int beeps = Application().BeepCount();
    const bool allThere = TStartup::CheckRequiredFiles(m_execDir);
    // The responder holds references to this test's locals. It is taken out before the assertions,
    // since a failing ASSERT returns from the test at once.
    SetMessageDlgResponder(previous);

    EXPECT_FALSE(allThere);
    EXPECT_EQ(Application().BeepCount(), beeps + 1);
    ASSERT_EQ(shown.size(), 1);
    // The two carriage returns and the double space before "not found" are part of the expected
    // text.
    EXPECT_EQ(
        shown.front(), QStringLiteral("Program error \r\rMessage : File ") + m_execDir + "P1Scen8.KRF  not found");
}

TEST_F(TStartupFilesTest, CheckWithAllFilesShowsNothing)
{
    int boxes = 0;
    const auto previous = SetMessageDlgResponder([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        ++boxes;
        return mrOk;
    });
    const int beeps = Application().BeepCount();
    EXPECT_TRUE(TStartup::CheckRequiredFiles(m_execDir));
    SetMessageDlgResponder(previous);
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(Application().BeepCount(), beeps);
}

// Without its archive the menu shows blank buttons: the teacher is told
// which file is damaged and that reinstalling mends it, and the program
// does not start.
TEST_F(TStartupFilesTest, ADamagedMenuArchiveIsNamedInPlainWords)
{
    const QString menu = m_execDir + QStringLiteral("P1Scenall.KRF");
    QFile file(menu);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    // A zip entry's local header takes 30 bytes and the name start.bmp 9 more, so with no extra
    // field the data begins at offset 39 and byte 40 lies inside it. XOR with a nonzero value is
    // sure to change the byte.
    QByteArray flipped = good;
    // In the first entry's deflated bytes: the directory stays readable.
    flipped[40] = char(flipped[40] ^ 0x5A);
    // Technical is looked for in the error output, while the box shows the plain sentence. The
    // first two damages keep the archive from being opened; the flipped byte shows only when the
    // entry is extracted.
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Technical;
    } damages[] = {
        { "empty", QByteArray(), "EZipError" },
        { "last byte missing", good.left(good.size() - 1), "EZipError" },
        { "a byte flipped", flipped, "Cannot extract \"start.bmp\"" },
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.Name);
        WriteFile(menu, damage.Bytes);
        QStringList shown;
        const auto previous = SetMessageDlgResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            shown.append(text);
            return mrOk;
        });
        // The capture spans just the call, and is ended before the checks so that their own output
        // is not swallowed.
        testing::internal::CaptureStderr();
        const bool allThere = TStartup::CheckRequiredFiles(m_execDir);
        const std::string errors = testing::internal::GetCapturedStderr();
        SetMessageDlgResponder(previous);
        EXPECT_FALSE(allThere);
        EXPECT_NE(errors.find(damage.Technical), std::string::npos) << errors;
        // The damaged file is present, so the box about a file not found must not appear as well.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.front(),
            QStringLiteral(
                "Quilo cannot read the file %1: it is damaged or missing. Reinstalling the program mends it.")
                .arg(menu));
    }
}

TEST(TStartupTest, SoundPassphraseIsDecipheredWithTheStartupPassphrase)
{
    const QByteArray startup("0123456789abcdef0123456789AB");
    const QByteArray sound("The sound entries' passphrase, 40 bytes");
    TKVCipher cipher;
    cipher.DeriveKey(startup);
    const QByteArray enciphered = cipher.EncryptString(sound);
    ASSERT_EQ(enciphered.size(), 64);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("secrets.ini"));
    // Both values go into one file, as DecryptSoundPassphrase must derive the key from the first
    // to decipher the second.
    WriteFile(ini, "startup_passphrase=" + startup + "\nsound_passphrase_enciphered=" + enciphered + "\n");
    EXPECT_EQ(TStartup::DecryptSoundPassphrase(TDataSecrets::Load(ini)), QString::fromLatin1(sound));
}

TEST(TStartupTest, SoundArchiveListsSuccessAndFailureSoundsInArchiveOrder)
{
    QTemporaryDir dir;
    const QString execDir = dir.path() + u'/';
    {
        // The inner block destroys the writer before the archive is scanned.
        TKVZipWriter writer(execDir + QStringLiteral("P1Sound.KRF"));
        // A name counts if it starts with G or F and ends in .kof, both in either letter case.
        // Gtest.wav and Fout.ogg fail on the ending, G03.kof.bak has it in the middle, gnokof
        // lacks the dot and SoundOn.kof has the wrong first letter.
        for (const char* name : { "G01.kof", "f01.Kof", "SoundOn.kof", "g02.KOF", "Gtest.wav", "F02.kof", "Fout.ogg",
                 "G03.kof.bak", "gnokof", "F03.kof" })
            writer.AddEntry(QString::fromLatin1(name), "data");
        writer.Commit();
    }
    const TStartup::TSoundLists lists = TStartup::ScanSoundArchive(execDir);
    // The names keep the archive's spelling, so g02.KOF is not put into lower case.
    EXPECT_EQ(lists.Success, QStringList({ "G01.kof", "g02.KOF" }));
    EXPECT_EQ(lists.Failure, QStringList({ "f01.Kof", "F02.kof", "F03.kof" }));
}

TEST(TStartupTest, MissingOrDamagedSoundArchiveGivesEmptyLists)
{
    QTemporaryDir dir;
    const QString execDir = dir.path() + u'/';
    TStartup::TSoundLists lists = TStartup::ScanSoundArchive(execDir);
    EXPECT_TRUE(lists.Success.isEmpty() && lists.Failure.isEmpty());

    // The bytes open with a zip entry's signature but no directory follows, so a look at the start
    // alone would be misled. The length of 24 takes in the literal's closing zero byte.
    WriteFile(execDir + QStringLiteral("P1Sound.KRF"), QByteArray("PK\x03\x04 this is no archive", 24));
    lists = TStartup::ScanSoundArchive(execDir);
    EXPECT_TRUE(lists.Success.isEmpty() && lists.Failure.isEmpty());
}
