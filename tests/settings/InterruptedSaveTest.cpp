// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed in the middle of saving (power cut, a child pulling the
// plug, the session ended by force) must leave each file either as it was or
// as the new save made it, never half written. A child process saves two
// versions in turn without pause and is killed at random moments; after each
// kill every file must be one of the two complete versions.

#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "data/TUserPictures.h"
#include "settings/TKVSettingsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct TSavedKind {
    const char* Name;
    // The files Save writes, relative to the folder.
    QStringList Files;
    // Saves version 0 or 1 into Folder; false when the save failed.
    std::function<bool(const QString& folder, int version)> Save;
};

void PrintTo(const TSavedKind& kind, std::ostream* out) { *out << kind.Name; }

bool SaveOptions(const QString& folder, int version)
{
    auto options = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    options->SetDefaults();
    options->opt_mirror = version == 1;
    options->opt_zoom = version == 0;
    options->SetColorSwitch(7, version == 1);
    try {
        options->SaveToFile(folder + QStringLiteral("/default.ksf"));
    } catch (...) {
        return false;
    }
    return true;
}

bool SaveSettings(const QString& folder, int version)
{
    TKVSettingsFile settings;
    settings.SetInteger(QStringLiteral("Screenmode"), version + 1);
    // Long enough that a kill often lands while the file is being written.
    settings.SetString(QStringLiteral("Note"), QString(20000, QChar(version ? u'b' : u'a')));
    return settings.Save(folder + QStringLiteral("/ScreenOptions.conf"));
}

bool SaveUserPicture(const QString& folder, int version)
{
    // The editor keeps a picture's bitmap and changes only its colours.
    const QByteArray bitmap(60000, '\x5a');
    std::vector<TQuiloPoint> points;
    for (int i = 0; i < 40; ++i)
        points.push_back({ int16_t(10 + i), int16_t(20 + i), int16_t((i + version) % 10 + 1) });
    return TUserPictures(folder).Save(QStringLiteral("house"), bitmap, points).isEmpty();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class TInterruptedSaveTest : public ::testing::TestWithParam<TSavedKind> { };

TEST_P(TInterruptedSaveTest, AKilledSaveLeavesTheOldOrTheNewFile)
{
    const TSavedKind& kind = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();

    // The two complete versions, and how long one save takes.
    std::array<QList<QByteArray>, 2> versions;
    for (int version : { 0, 1 }) {
        ASSERT_TRUE(kind.Save(folder, version));
        for (const QString& file : kind.Files)
            versions[version].append(Contents(folder + u'/' + file));
    }
    ASSERT_NE(versions[0], versions[1]);
    QElapsedTimer clock;
    clock.start();
    constexpr int TimedSaves = 20;
    for (int i = 0; i < TimedSaves; ++i)
        ASSERT_TRUE(kind.Save(folder, i % 2));
    const int64_t microsPerSave = std::max<int64_t>(clock.nsecsElapsed() / 1000 / TimedSaves, 50);

    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    // Kills land anywhere in the first few saves of the child, after its start.
    std::uniform_int_distribution<int64_t> delay(0, 4 * microsPerSave);
    constexpr int Kills = 200;
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves in turn until killed; never returns into the test runner.
            for (int version = 0;; version = 1 - version)
                kind.Save(folder, version);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";

        for (int i = 0; i < kind.Files.size(); ++i) {
            const QByteArray now = Contents(folder + u'/' + kind.Files[i]);
            ASSERT_TRUE(now == versions[0][i] || now == versions[1][i])
                << kind.Files[i].toStdString() << " is neither version after kill " << kill << " (seed " << seed << ", "
                << now.size() << " bytes)";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySavedFile, TInterruptedSaveTest,
    ::testing::Values(TSavedKind { "OptionsFile", { QStringLiteral("default.ksf") }, SaveOptions },
        TSavedKind { "SettingsFile", { QStringLiteral("ScreenOptions.conf") }, SaveSettings },
        TSavedKind { "UserPicture",
            { TQuiloFile::BitmapName(QStringLiteral("house")), TQuiloFile::ColourFileName(QStringLiteral("house")) },
            SaveUserPicture }),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
