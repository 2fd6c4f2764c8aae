// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundsCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the sounds command in process on the recipes in the assets folder, with its output going to
// a temporary folder, and judges it by exit code and by the files it leaves.
QString ShippedRecipes() { return QDir::cleanPath(QStringLiteral(QUILO_TEST_DATA_DIR "/../../../assets/sounds")); }

} // namespace

TEST(SoundsCommandTest, ReportsUsageAndFailuresByExitCode)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("P1Sound.KRF"));
    // Exit code 2 stands for arguments that do not form a command: too few, --pass without its
    // value, an unknown option. Code 1 is for a well-formed command whose work fails.
    const struct {
        QStringList Args;
        int Exit;
    } cases[] = {
        { {}, 2 },
        { { ShippedRecipes() }, 2 },
        { { ShippedRecipes(), out, QStringLiteral("--pass") }, 2 },
        { { ShippedRecipes(), out, QStringLiteral("--loud") }, 2 },
        { { QStringLiteral("/nonexistent/sounds"), out, QStringLiteral("--pass"), QStringLiteral("x") }, 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunSoundsCommand(c.Args), c.Exit) << c.Args.join(QLatin1Char(' ')).toStdString();
        // The cases share one output path, so an archive left by one would also fail those after
        // it.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(SoundsCommandTest, BuildsTheArchiveAndExportsPlainSounds)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("P1Sound.KRF"));
    // Nothing creates this folder beforehand; the command has to.
    const QString exported = folder.filePath(QStringLiteral("listen"));
    ASSERT_EQ(RunSoundsCommand({ ShippedRecipes(), out, QStringLiteral("--pass"), QStringLiteral("test passphrase"),
                  QStringLiteral("--export"), exported }),
        0);
    EXPECT_TRUE(QFile::exists(out));
    // Enciphered entries are exported as the WAV files they decipher to.
    QFile frog(QDir(exported).filePath(QStringLiteral("kikker.wav")));
    // A WAV file begins with the four bytes RIFF, so reading them shows that the exported entry is
    // deciphered.
    ASSERT_TRUE(frog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(frog.read(4) == "RIFF");
    EXPECT_TRUE(QFile::exists(QDir(exported).filePath(QStringLiteral("TestActionSound.Ogg"))));
    EXPECT_FALSE(QFile::exists(QDir(exported).filePath(QStringLiteral("kikker.kof"))));
}
