// SPDX-License-Identifier: GPL-3.0-or-later
// An installed program's folder is read-only: the teacher's options are
// saved in the user's own data folder instead, and the next start of the
// program begins from them.

#include "data/TKVPersistent.h"
#include "data/TSessionParams.h"
#include "platform/TForm.h"
#include "platform/TMessages.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "shell/TSetupProgForm.h"
#include "tests/shell/TestSession.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The options file as the build leaves it. The test works on a copy, so the permission changes
// further down do not reach the build's own folder; when the file is absent the test is skipped.
const QString ShippedOptions = QStringLiteral(QUILO_BUILD_DIR "/bin/Files/default.ksf");

// Read and execute bits for owner, group and others, with no write bit. On a folder the execute
// bit is what lets a process reach the files inside, so without it the shipped options could not
// be opened.
constexpr QFile::Permissions ReadOnlyFolder
    = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A file that cannot be opened reads as an empty array, just as an empty file does.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One start of the program's host on that program folder, activated so that
// it has read its starting options.
std::unique_ptr<TMainForm> StartHost(const QString& execDir)
{
    auto host = std::make_unique<TMainForm>(NewTestSession(execDir));
    host->Perform(WM_ACTIVATE, WA_ACTIVE);
    return host;
}

}

TEST(ReadOnlyProgramFolderTest, SaveWritesToTheUsersFolderAndTheNextStartFindsIt)
{
    if (!QFile::exists(ShippedOptions))
        GTEST_SKIP() << "the data files are not built";
    QTemporaryDir program;
    QTemporaryDir home;
    ASSERT_TRUE(program.isValid() && home.isValid());
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Files")));
    const QString shipped = program.filePath(QStringLiteral("Files/default.ksf"));
    ASSERT_TRUE(QFile::copy(ShippedOptions, shipped));
    const QByteArray shippedBytes = ReadFile(shipped);
    // The folders are closed after the copy is in place, because a folder without write permission
    // takes no new file.
    ASSERT_TRUE(QFile::setPermissions(program.filePath(QStringLiteral("Files")), ReadOnlyFolder));
    ASSERT_TRUE(QFile::setPermissions(program.path(), ReadOnlyFolder));
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    // Declared after both temporary folders, so it runs before their destructors, also when an
    // ASSERT leaves the test early. The owner needs the write bit back, or QTemporaryDir could not
    // delete what the folders hold.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", previousDataHome);
        QFile::setPermissions(program.path(), ReadOnlyFolder | QFile::WriteOwner);
        QFile::setPermissions(program.filePath(QStringLiteral("Files")), ReadOnlyFolder | QFile::WriteOwner);
    });
    const QString execDir = program.path() + u'/';
    const QString userFolder = home.filePath(QStringLiteral("kestrova/Quilo/Files/"));

    // Kept outside the block because the second host is checked against it after the first one is
    // gone.
    bool savedZoom = false;
    {
        // The first host ends with this block, so the second one starts without it.
        const auto host = StartHost(execDir);
        TSession& session = host->Session();
        EXPECT_EQ(session.OptionsDir.toStdString(), userFolder.toStdString());
        ASSERT_TRUE(session.SessionParams);
        auto options
            = TKVPersistent::CreateCopy<TSessionParams>(*session.SessionParams, TSessionParams::DefaultApplName);
        // Flipping the current value, whichever it is, makes the saved choice differ from the one
        // the session started with: true is saved as false and false as true.
        savedZoom = !options->opt_zoom;
        options->opt_zoom = savedZoom;
        ASSERT_TRUE(TSetupProgForm::SaveOptions(session, *options));
    }
    EXPECT_NE(ReadFile(userFolder + QStringLiteral("default.ksf")), shippedBytes) << "the teacher's choice is saved";
    EXPECT_EQ(ReadFile(shipped), shippedBytes) << "the shipped file is untouched";
    // The two listings catch stray files, such as a temporary or backup copy, which comparing the
    // bytes of the shipped file would miss.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "Files" });
    EXPECT_EQ(QDir(program.filePath(QStringLiteral("Files"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { "default.ksf" });

    // The data folder is still redirected here, as the guard has not run yet. The shipped file
    // holds the opposite zoom, so a match must come from the saved file.
    const auto next = StartHost(execDir);
    EXPECT_EQ(next->Session().OptionsDir.toStdString(), userFolder.toStdString());
    ASSERT_TRUE(next->Session().SessionParams);
    EXPECT_EQ(next->Session().SessionParams->opt_zoom, savedZoom);
}
