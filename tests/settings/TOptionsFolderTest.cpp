// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TOptionsFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks where the program keeps its options file: in a folder the installation names, beside the
// program, or in the user's own data folder. The fixture builds these places under one temporary
// root, and the tests steer TOptionsFolder::Choose by taking away write permission, removing files
// or marking the data as installed. They then look at the path returned and at what was created or
// copied on disk. Folders made read-only must be made writable again before the temporary root is
// deleted.
const QString ShippedName = QStringLiteral("default.ksf");
const QByteArray ShippedText = "<Settings shipped/>";

// The execute bits stay set because a folder needs them to be entered; without them the shipped
// file could not be read either.
constexpr QFile::Permissions ReadOnlyFolder
    = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions WritableFolder = ReadOnlyFolder | QFile::WriteOwner;

// Counts a short write as a failure, so a true result means that write accepted all the bytes.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder (with or without its Files/ and the shipped options file),
// a user's data folder, and a folder an installation may name instead.
class TOptionsFolderTest : public ::testing::Test {
protected:
    // Builds the writable starting point. The user's data folder is left out on purpose, so that a
    // test can tell whether Choose made it.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("program/Files")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("named")));
        ASSERT_TRUE(WriteFile(Path("program/Files/") + ShippedName, ShippedText));
    }

    // The folders are made writable again, so the temporary folder can go.
    void TearDown() override
    {
        // One test deletes the program folder, hence the check that the path exists.
        for (const char* folder : { "program/Files", "program" })
            if (QFileInfo::exists(Path(folder)))
                QFile::setPermissions(Path(folder), WritableFolder);
    }

    QString Path(const char* relative) const { return m_root.filePath(QString::fromUtf8(relative)); }
    QString ExecDir() const { return Path("program") + u'/'; }
    QString UserData() const { return Path("home/data/kestrova/Quilo"); }
    QString UserFiles() const { return UserData() + QStringLiteral("/Files/"); }

    // Leaves the last argument of TOptionsFolder::Choose at its default. The test for installed
    // data calls that function directly to pass TDataFiles::Installed.
    QString Choose(const QString& variableDataPath = {}) const
    {
        return TOptionsFolder::Choose(variableDataPath, ExecDir(), ShippedName, UserData());
    }

    QTemporaryDir m_root;
};

}

TEST_F(TOptionsFolderTest, AWritableProgramFolderKeepsTheOptionsBesideTheProgram)
{
    EXPECT_EQ(Choose(), ExecDir() + QStringLiteral("Files/"));
    EXPECT_FALSE(QFileInfo::exists(UserData())) << "nothing is made for the user";
}

TEST_F(TOptionsFolderTest, TheInstallationsNamedFolderWinsWhenItExists)
{
    // With the program's folder closed, a named folder that was ignored would show up as the
    // user's folder in the result.
    ASSERT_TRUE(QFile::setPermissions(Path("program/Files"), ReadOnlyFolder));
    EXPECT_EQ(Choose(Path("named")), Path("named") + u'/');
    // The result ends in exactly one slash, whether or not the name came with one.
    EXPECT_EQ(Choose(Path("named") + u'/'), Path("named") + u'/');
    // Has to stay before the next call, because falling back to the user's folder creates it.
    EXPECT_FALSE(QFileInfo::exists(UserData()));
    EXPECT_EQ(Choose(Path("gone")), UserFiles()) << "a named folder that does not exist is passed over";
}

TEST_F(TOptionsFolderTest, AReadOnlyProgramFolderSendsTheOptionsToTheUsersFolderWithTheShippedFile)
{
    // The shipped file is read-only too, as in a package; the user's copy
    // must still take the teacher's next Save.
    ASSERT_TRUE(QFile::setPermissions(Path("program/Files/") + ShippedName, QFile::ReadOwner | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(Path("program/Files"), ReadOnlyFolder));
    ASSERT_TRUE(QFile::setPermissions(Path("program"), ReadOnlyFolder));

    EXPECT_EQ(Choose(), UserFiles());
    const QString copy = UserFiles() + ShippedName;
    EXPECT_EQ(ReadFile(copy), ShippedText);
    // QFile::copy carries the source's permissions over, so a plain copy of the read-only file
    // would lack this bit.
    EXPECT_TRUE(QFileInfo(copy).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(WriteFile(copy, "<Settings saved/>"));
    // Listing the folder also shows that no trial file was left behind while testing for write
    // access.
    EXPECT_EQ(
        QDir(Path("program/Files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { ShippedName })
        << "the program folder is left as it was";
}

TEST_F(TOptionsFolderTest, AnInstallationsDataAreNeverWrittenEvenWherePermitted)
{
    // The program folder is still writable here, so only the Installed argument can send the
    // options to the user's folder.
    EXPECT_EQ(TOptionsFolder::Choose({}, ExecDir(), ShippedName, UserData(), TOptionsFolder::TDataFiles::Installed),
        UserFiles());
    EXPECT_EQ(ReadFile(UserFiles() + ShippedName), ShippedText);
    EXPECT_EQ(TOptionsFolder::Choose(
                  Path("named"), ExecDir(), ShippedName, UserData(), TOptionsFolder::TDataFiles::Installed),
        Path("named") + u'/')
        << "a folder the installation names is still used";
}

TEST_F(TOptionsFolderTest, TheUsersSavedOptionsAreNeverReplacedByTheShippedOnes)
{
    ASSERT_TRUE(QFile::setPermissions(Path("program/Files"), ReadOnlyFolder));
    ASSERT_TRUE(QDir().mkpath(UserFiles()));
    ASSERT_TRUE(WriteFile(UserFiles() + ShippedName, "<Settings saved/>"));
    EXPECT_EQ(Choose(), UserFiles());
    EXPECT_EQ(ReadFile(UserFiles() + ShippedName), "<Settings saved/>");
}

TEST_F(TOptionsFolderTest, WithoutAShippedFileTheUsersFolderStartsEmpty)
{
    // The file must be removed before the folder is closed, since deleting an entry needs write
    // permission on its folder.
    ASSERT_TRUE(QFile::remove(Path("program/Files/") + ShippedName));
    ASSERT_TRUE(QFile::setPermissions(Path("program/Files"), ReadOnlyFolder));
    EXPECT_EQ(Choose(), UserFiles());
    EXPECT_TRUE(QDir(UserFiles()).exists());
    EXPECT_TRUE(QDir(UserFiles()).isEmpty());
}

TEST_F(TOptionsFolderTest, WritabilityFollowsThePermissionBitsForEveryUser)
{
    ASSERT_TRUE(QDir(Path("program")).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Path("open/inner")));
    ASSERT_TRUE(QDir().mkpath(Path("closed/inner")));
    ASSERT_TRUE(QFile::setPermissions(Path("closed/inner"), ReadOnlyFolder));
    ASSERT_TRUE(QFile::setPermissions(Path("closed"), ReadOnlyFolder));
    // TearDown knows only the program folders, so this test reopens its own. The guard also runs
    // when a failed assertion leaves the test early.
    const auto reopen = qScopeGuard([this] {
        QFile::setPermissions(Path("closed"), WritableFolder);
        QFile::setPermissions(Path("closed/inner"), WritableFolder);
    });
    struct TCase {
        const char* Folder;
        bool Writable;
    };
    // A folder yet to be made is judged by the nearest one above it.
    const TCase cases[] = {
        { "open", true },
        { "open/inner", true },
        { "open/not/yet", true },
        { "closed", false },
        { "closed/inner", false },
        { "closed/not/yet", false },
    };
    // For "closed/not/yet" neither "not" nor "yet" exists, so "closed" decides and the answer is
    // false. This must hold for root as well, who could write there regardless, so the answer has
    // to come from the permission bits and not from a trial write.
    for (const TCase& row : cases)
        EXPECT_EQ(TOptionsFolder::IsWritable(Path(row.Folder)), row.Writable) << row.Folder;
}
