// SPDX-License-Identifier: GPL-3.0-or-later
// "kvdata bitmaps": writes every entry under its archive's folder plus the
// contact sheet, and answers bad arguments with the usage and exit code 2.
#include "tools/BitmapsCommand.h"

#include "BitmapTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the bitmaps command in-process and compares the files it writes, byte for byte, with a
// separate call of BuildUiEntries on the same assets. The exit code is the command's only reported
// result here, so bad arguments are told apart by that number.
TEST(BitmapsCommandTest, WritesEntriesByArchiveAndASheet)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_EQ(RunBitmapsCommand({ out.path(), "--assets", AssetsDir() }), 0);
    const std::vector<BuiltEntry> entries = BuildUiEntries(AssetsDir());
    ASSERT_FALSE(entries.empty());
    for (const BuiltEntry& entry : entries) {
        QFile file(out.filePath(entry.archive + "/" + entry.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole binary content.
        EXPECT_TRUE(file.readAll() == entry.bytes) << qPrintable(file.fileName());
    }
    const QImage sheet(out.filePath("contact-sheet.png"));
    EXPECT_FALSE(sheet.isNull());
}

TEST(BitmapsCommandTest, BadArgumentsGiveUsageOrError)
{
    QTemporaryDir out;
    struct Case {
        QStringList args;
        int code;
    };
    // Code 2 means the arguments themselves are wrong; code 1 means they read well but the work
    // failed, here for want of an assets folder.
    const Case cases[] = {
        { {}, 2 },
        { { out.path(), "extra" }, 2 },
        { { out.path(), "--unknown" }, 2 },
        { { out.path(), "--assets", QStringLiteral(QUILO_BUILD_DIR "/no-assets-here") }, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunBitmapsCommand(c.args), c.code) << qPrintable(c.args.join(' '));
}

} // namespace
