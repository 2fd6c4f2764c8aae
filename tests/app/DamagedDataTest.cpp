// SPDX-License-Identifier: GPL-3.0-or-later
// The program started on damaged data, one file at a time: the thirteen
// required files, the pictures, the teacher's options, a settings file and a
// user's own colouring, each truncated, with flipped bytes, replaced by
// noise, empty, a folder, or made unreadable. Each start must end normally, after one clear
// message or after playing with what remains for a while (the monkey plays
// it), never by a signal and never by hanging, and the damaged file must be
// left exactly as it was. On a damaged activity archive the monkey plays
// inside the activities that read it: the program must go on and never show
// a programmer's message. A damaged picture or menu archive is named to the
// teacher in plain words.

#include "data/TSessionParams.h"
#include "data/TUserPictures.h"
#include "settings/TKVSettingsFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int HangLimitMs = 120000;

enum class TPlace { Program, Home };

struct TDamagedFile {
    const char* Name; // test name
    TPlace Place;
    const char* Path; // relative to the program folder or the home given to the monkey
};

// The files the program reads: the thirteen required ones and the picture
// archive beside it, the teacher's options and a settings file of the user's.
const TDamagedFile DamagedFiles[] = {
    { "Scenall", TPlace::Program, "P1Scenall.KRF" },
    { "Scen1", TPlace::Program, "P1Scen1.KRF" },
    { "Scen2", TPlace::Program, "P1Scen2.KRF" },
    { "Scen3", TPlace::Program, "P1Scen3.KRF" },
    { "Scen4", TPlace::Program, "P1Scen4.KRF" },
    { "Scen5", TPlace::Program, "P1Scen5.KRF" },
    { "Scen6", TPlace::Program, "P1Scen6.KRF" },
    { "Scen7", TPlace::Program, "P1Scen7.KRF" },
    { "Scen8", TPlace::Program, "P1Scen8.KRF" },
    { "Sound", TPlace::Program, "P1Sound.KRF" },
    { "ProgramDictionary", TPlace::Program, "Quilo.MLD" },
    { "DataDictionary", TPlace::Program, "Rizeve.mld" },
    { "Splash", TPlace::Program, "Splash.KAF" },
    { "Pictures", TPlace::Program, "Data/Pictures.zip" },
    { "Options", TPlace::Home, "Files/default.ksf" },
    { "Settings", TPlace::Home, "XDG_CONFIG_HOME/kestrova/Quilo/Settings/ScreenOptions.conf" },
    { "UserPictureBitmap", TPlace::Home, "XDG_DATA_HOME/kestrova/Quilo/Pictures/cat.bmp" },
    { "UserPictureColours", TPlace::Home, "XDG_DATA_HOME/kestrova/Quilo/Pictures/cat.pci.xml" },
};

// A user's home as the monkey is given it: the shipped options, a settings
// file and the user's own colouring of the cat (a framed drawing with one
// colour point).
bool PrepareHome(const QString& home)
{
    if (!QDir().mkpath(home + QStringLiteral("/Files"))
        || !QFile::copy(
            QStringLiteral(QUILO_BUILD_DIR "/bin/Files/default.ksf"), home + QStringLiteral("/Files/default.ksf")))
        return false;
    const QString settings = home + QStringLiteral("/XDG_CONFIG_HOME/kestrova/Quilo/Settings");
    QDir().mkpath(settings);
    QFile screen(settings + QStringLiteral("/ScreenOptions.conf"));
    if (!screen.open(QIODevice::WriteOnly)
        || screen.write("Screenmode=dword:1\nDeactivateScreenSaver=dword:0\nBackGroundColor=dword:8388608\n") < 0)
        return false;
    QImage drawing(300, 280, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QPainter painter(&drawing);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRect(40, 40, 220, 200);
    painter.end();
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "BMP");
    const TUserPictures pictures(home + QStringLiteral("/XDG_DATA_HOME/kestrova/Quilo/Pictures"));
    return pictures.Save(QStringLiteral("cat"), bitmap, { TQuiloPoint { 150, 140, 3 } }).isEmpty();
}

struct TDamage {
    const char* Name;
    // The damaged contents made from the good ones; Folder replaces the
    // file by a folder instead.
    QByteArray (*Make)(const QByteArray& good);
    bool Folder = false;
    // The good contents, with every permission taken away.
    bool Unreadable = false;
};

QByteArray FlipBytes(const QByteArray& good)
{
    QByteArray damaged = good;
    for (int tenth : { 1, 3, 5, 7, 9 })
        if (!damaged.isEmpty())
            damaged[qsizetype(damaged.size() * tenth / 10)] ^= char(0x5A);
    return damaged;
}

QByteArray Noise(const QByteArray& good)
{
    QByteArray noise(std::max<qsizetype>(good.size(), 64), Qt::Uninitialized);
    QRandomGenerator random(20261215);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    return noise;
}

const TDamage Damages[] = {
    { "cut at the start", [](const QByteArray& good) { return good.left(16); } },
    { "cut in the middle", [](const QByteArray& good) { return good.left(good.size() / 2); } },
    { "last byte missing", [](const QByteArray& good) { return good.left(good.size() - 1); } },
    { "bytes flipped", FlipBytes },
    { "random bytes", Noise },
    { "empty", [](const QByteArray&) { return QByteArray(); } },
    { "a folder", nullptr, true },
    { "unreadable", [](const QByteArray& good) { return good; }, false, true },
};

// Root reads every file whatever its permissions. Started with the two
// capabilities that allow that dropped (setpriv), root meets permissions as
// any user does; this finds out once whether that works here.
bool RootCanBeDeniedReading()
{
    static const bool works = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("closed"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return false;
        file.close();
        QFile::setPermissions(path, {});
        QProcess probe;
        probe.start(QStringLiteral("setpriv"),
            { QStringLiteral("--bounding-set"), QStringLiteral("-dac_override,-dac_read_search"), QStringLiteral("cat"),
                path });
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() != 0
            && probe.readAllStandardOutput().isEmpty();
    }();
    return works;
}

QString BuildBin() { return QStringLiteral(QUILO_BUILD_DIR "/bin"); }

// A program folder of its own: hard links to the built files where the file
// system allows them (they are never written), copies elsewhere.
bool MakeProgramFolder(const QString& folder)
{
    const QDir bin(BuildBin());
    const QStringList wanted = { QStringLiteral("*.KRF"), QStringLiteral("*.MLD"), QStringLiteral("*.mld"),
        QStringLiteral("*.KAF"), QStringLiteral("quilo_monkey") };
    QStringList files = bin.entryList(wanted, QDir::Files);
    for (const QString& sub : { QStringLiteral("Data"), QStringLiteral("Files") })
        for (const QString& name : QDir(bin.filePath(sub)).entryList(QDir::Files))
            files.append(sub + u'/' + name);
    for (const QString& file : files) {
        const QString target = folder + u'/' + file;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (::link(QFile::encodeName(bin.filePath(file)).constData(), QFile::encodeName(target).constData()) != 0
            && !QFile::copy(bin.filePath(file), target))
            return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the damaged contents in place of Path, breaking any hard link first.
bool Damage(const QString& path, const TDamage& damage, const QByteArray& good)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (damage.Folder)
        return QDir().mkpath(path + QStringLiteral("/inside"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(damage.Make(good)) >= 0;
}

QByteArray FlipThreeBytes(const QByteArray& good)
{
    QByteArray damaged = good;
    for (int quarter : { 1, 2, 3 })
        damaged[qsizetype(damaged.size() * quarter / 4)] ^= char(0x5A);
    return damaged;
}

// How an archive is most often damaged: a download that stopped early, a
// copy cut by its last byte, a few bytes changed on a worn stick.
const TDamage ArchiveDamages[] = {
    { "empty", [](const QByteArray&) { return QByteArray(); } },
    { "last byte missing", [](const QByteArray& good) { return good.left(good.size() - 1); } },
    { "three bytes flipped", FlipThreeBytes },
};

// One start of the monkey on a damaged copy of the program folder, with what
// it printed on each channel.
struct TMonkeyRun {
    QString Case;
    QString Activities;
    std::unique_ptr<QTemporaryDir> Work;
    std::unique_ptr<QProcess> Process;
    bool Ended = false;
    QString Out;
    QString Errors;
};

// Prepares the program folder and home of a run with File damaged and starts
// the monkey there with Arguments (the home is added).
void StartDamaged(TMonkeyRun& run, const QString& file, const TDamage& damage, QStringList arguments)
{
    run.Work = std::make_unique<QTemporaryDir>(QStringLiteral(QUILO_BUILD_DIR "/damaged-XXXXXX"));
    ASSERT_TRUE(run.Work->isValid());
    const QString program = run.Work->filePath(QStringLiteral("program"));
    const QString home = run.Work->filePath(QStringLiteral("home"));
    ASSERT_TRUE(MakeProgramFolder(program));
    ASSERT_TRUE(PrepareHome(home));
    const QString path = program + u'/' + file;
    const QByteArray good = ReadAll(path);
    ASSERT_FALSE(good.isEmpty()) << "the good file is there first";
    ASSERT_TRUE(Damage(path, damage, good));
    run.Process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The messages are judged in English.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
        environment.remove(QString::fromLatin1(name));
    run.Process->setProcessEnvironment(environment);
    arguments << QStringLiteral("--home") << home;
    run.Process->start(program + QStringLiteral("/quilo_monkey"), arguments);
}

// Runs every case, a few at a time, and waits for each to end.
void RunAll(std::vector<TMonkeyRun>& runs, const std::function<void(TMonkeyRun&)>& start)
{
    constexpr size_t AtOnce = 4;
    for (size_t first = 0; first < runs.size(); first += AtOnce) {
        const size_t end = std::min(runs.size(), first + AtOnce);
        for (size_t i = first; i < end; ++i)
            start(runs[i]);
        for (size_t i = first; i < end; ++i) {
            TMonkeyRun& run = runs[i];
            if (!run.Process)
                continue;
            run.Ended = run.Process->waitForFinished(HangLimitMs);
            if (!run.Ended)
                run.Process->kill();
            run.Out = QString::fromLocal8Bit(run.Process->readAllStandardOutput());
            run.Errors = QString::fromLocal8Bit(run.Process->readAllStandardError());
        }
    }
}

// The message boxes the monkey saw, one text a line.
QStringList ShownMessages(const QString& out)
{
    QStringList shown;
    const QString marker = QStringLiteral("monkey: message: ");
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(marker))
            shown << line.mid(marker.size());
    return shown;
}

// A message written for the programmer: an exception's class, a function or
// library name, a standard library's check.
bool SpeaksToTheProgrammer(const QString& text)
{
    static const QRegularExpression technical(QStringLiteral(
        R"(\bE[A-Z][A-Za-z]*(Error|Exception|Overflow|File)\b|::|_M_|\bFunction T[A-Z]|Not a zip|\bstd\b|failed)"));
    return technical.match(text).hasMatch();
}

class DamagedDataTest : public ::testing::TestWithParam<TDamagedFile> { };

TEST_P(DamagedDataTest, EndsNormallyAndLeavesTheFileAsItWas)
{
    const TDamagedFile& damaged = GetParam();
    ASSERT_TRUE(QFileInfo::exists(BuildBin() + QStringLiteral("/quilo_monkey"))) << "the monkey is built";
    for (const TDamage& damage : Damages) {
        SCOPED_TRACE(std::string(damaged.Path) + ", " + damage.Name);
        // Next to the build, so that hard links work.
        QTemporaryDir work(QStringLiteral(QUILO_BUILD_DIR "/damaged-XXXXXX"));
        ASSERT_TRUE(work.isValid());
        const QString program = work.filePath(QStringLiteral("program"));
        const QString home = work.filePath(QStringLiteral("home"));
        ASSERT_TRUE(MakeProgramFolder(program));
        ASSERT_TRUE(PrepareHome(home));
        const QString path = (damaged.Place == TPlace::Program ? program : home) + u'/' + QLatin1String(damaged.Path);
        const QByteArray good = ReadAll(path);
        ASSERT_FALSE(good.isEmpty()) << "the good file is there first";
        ASSERT_TRUE(Damage(path, damage, good));
        const QByteArray before = ReadAll(path);

        QProcess run;
        QStringList arguments = { QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--seed"),
            QStringLiteral("7"), QStringLiteral("--home"), home };
        run.setProgram(program + QStringLiteral("/quilo_monkey"));
        if (damage.Unreadable) {
            if (::geteuid() == 0 && !RootCanBeDeniedReading()) {
                std::printf("skipped \"%s, unreadable\": root cannot be denied reading here\n", damaged.Path);
                continue;
            }
            ASSERT_TRUE(QFile::setPermissions(path, {}));
            if (::geteuid() == 0) {
                arguments.prepend(run.program());
                arguments.prepend(QStringLiteral("-dac_override,-dac_read_search"));
                arguments.prepend(QStringLiteral("--bounding-set"));
                run.setProgram(QStringLiteral("setpriv"));
            }
        }
        run.setArguments(arguments);
        run.start();
        ASSERT_TRUE(run.waitForStarted());
        const bool ended = run.waitForFinished(HangLimitMs);
        if (!ended)
            run.kill();
        const QString output = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        if (damage.Unreadable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(ended) << "the program hung\n" << output.toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "ended by a signal\n" << output.toStdString();
        const int code = run.exitCode();
        EXPECT_TRUE(code == 0 || code == 1) << "exit code " << code << "\n" << output.toStdString();
        if (code == 1) {
            // The one clear message the program wrote before it ended.
            const QStringList messages = output.split(u'\n').filter(QStringLiteral("monkey:"), Qt::CaseSensitive);
            EXPECT_GT(output.split(u'\n', Qt::SkipEmptyParts).size(), messages.size())
                << "an error exit without a message\n"
                << output.toStdString();
        }
        if (damage.Folder) {
            EXPECT_TRUE(QFileInfo(path).isDir()) << "the folder is left alone";
        } else if (ReadAll(path) != before) {
            // Only these writes are allowed: the teacher saving the options
            // or the editor saving a colouring over the damaged file (the
            // monkey may press Save), which then holds a good one; and the
            // repair of a settings file, which keeps the damaged one beside it.
            const QLatin1String name(damaged.Name);
            if (name == QLatin1String("UserPictureBitmap")) {
                EXPECT_FALSE(QImage(path).isNull()) << "the damaged drawing was overwritten with nonsense";
            } else if (name == QLatin1String("UserPictureColours")) {
                EXPECT_TRUE(ReadAll(path).startsWith("<?xml")) << "the damaged colours were overwritten with nonsense";
            } else if (name == QLatin1String("Options")) {
                auto saved = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
                EXPECT_NO_THROW(saved->LoadFromFile(path)) << "the damaged options were overwritten with nonsense";
            } else if (name == QLatin1String("Settings")) {
                EXPECT_EQ(ReadAll(path + QLatin1String(TKVSettingsFile::DamagedSuffix)), before)
                    << "the repaired settings file did not keep the damaged one";
            } else {
                ADD_FAILURE() << "the damaged file was written";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedDataTest, ::testing::ValuesIn(DamagedFiles),
    [](const ::testing::TestParamInfo<TDamagedFile>& info) { return std::string(info.param.Name); });

}

namespace {

struct TActivityArchive {
    const char* Path;
    // The activities that read it (9: the colouring editor).
    const char* Activities;
};

const TActivityArchive ActivityArchives[] = {
    { "P1Scen1.KRF", "1" },
    { "P1Scen2.KRF", "2,9" },
    { "P1Scen3.KRF", "3" },
    { "P1Scen4.KRF", "4" },
    { "P1Scen5.KRF", "5" },
    { "P1Scen6.KRF", "6" },
    { "P1Scen7.KRF", "7" },
    { "P1Scen8.KRF", "8" },
};

// A damaged activity archive costs the child the pictures it held, never
// the program: a tile over which the pointer moved once asked the sliding
// puzzle's arrow for a frame the archive never gave, and the error ended
// the program with "vector::_M_range_check".
TEST(DamagedActivityArchiveTest, TheMonkeyPlaysInsideTheActivitiesAndTheProgramGoesOn)
{
    ASSERT_TRUE(QFileInfo::exists(BuildBin() + QStringLiteral("/quilo_monkey"))) << "the monkey is built";
    std::vector<TMonkeyRun> runs;
    std::vector<std::pair<const TActivityArchive*, const TDamage*>> cases;
    for (const TActivityArchive& archive : ActivityArchives)
        for (const TDamage& damage : ArchiveDamages) {
            cases.emplace_back(&archive, &damage);
            TMonkeyRun& run = runs.emplace_back();
            run.Case = QStringLiteral("%1, %2").arg(QLatin1String(archive.Path), QLatin1String(damage.Name));
            run.Activities = QLatin1String(archive.Activities);
        }
    size_t next = 0;
    RunAll(runs, [&](TMonkeyRun& run) {
        const auto [archive, damage] = cases[next++];
        StartDamaged(run, QLatin1String(archive->Path), *damage,
            { QStringLiteral("--seconds"), QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("7"),
                QStringLiteral("--activities"), run.Activities });
    });
    for (const TMonkeyRun& run : runs) {
        SCOPED_TRACE(run.Case.toStdString());
        const std::string output = (run.Out + run.Errors).toStdString();
        ASSERT_TRUE(run.Process && run.Ended) << "the program hung\n" << output;
        EXPECT_EQ(run.Process->exitStatus(), QProcess::NormalExit) << "ended by a signal\n" << output;
        EXPECT_EQ(run.Process->exitCode(), 0) << "the program ended\n" << output;
        EXPECT_TRUE(run.Out.contains(QStringLiteral("monkey: ok"))) << output;
        EXPECT_FALSE(run.Errors.contains(QStringLiteral("an error reached the message loop"))) << output;
        const QStringList shown = ShownMessages(run.Out);
        for (const QString& message : shown)
            EXPECT_FALSE(SpeaksToTheProgrammer(message)) << message.toStdString();
        // It played inside each activity (the editor is the free colouring
        // form), unless the activity took the child back to the menu with a
        // plain message.
        for (const QString& activity : run.Activities.split(u',')) {
            const QString form = QStringLiteral("  Tscen%1\n").arg(activity == u'9' ? QStringLiteral("2") : activity);
            EXPECT_TRUE(run.Out.contains(form) || !shown.isEmpty())
                << "never inside activity " << activity.toStdString() << "\n"
                << output;
        }
    }
}

struct TDamagedStart {
    const char* Path;
    const TDamage& Damage;
    // Part of the technical text on standard error.
    const char* Technical;
};

// The teacher is told which file cannot be read and that reinstalling the
// program mends it; the programmer finds the reason on standard error.
TEST(DamagedActivityArchiveTest, ADamagedPictureOrMenuArchiveIsNamedInPlainWords)
{
    const TDamagedStart starts[] = {
        { "Data/Pictures.zip", ArchiveDamages[0], "Function TQuiloFiles.LoadFiles failed" },
        { "Data/Pictures.zip", ArchiveDamages[1], "Function TQuiloFiles.LoadFiles failed" },
        { "Data/Pictures.zip", ArchiveDamages[2], "Function TQuiloFiles.LoadFiles failed" },
        { "P1Scenall.KRF", ArchiveDamages[0], "EZipError" },
        { "P1Scenall.KRF", ArchiveDamages[1], "EZipError" },
        { "P1Scenall.KRF", ArchiveDamages[2], "EZipError" },
    };
    std::vector<TMonkeyRun> runs(std::size(starts));
    size_t next = 0;
    RunAll(runs, [&](TMonkeyRun& run) {
        const TDamagedStart& start = starts[next++];
        run.Case = QStringLiteral("%1, %2").arg(QLatin1String(start.Path), QLatin1String(start.Damage.Name));
        StartDamaged(run, QLatin1String(start.Path), start.Damage,
            { QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7") });
    });
    for (size_t i = 0; i < runs.size(); ++i) {
        const TMonkeyRun& run = runs[i];
        SCOPED_TRACE(run.Case.toStdString());
        const std::string output = (run.Out + run.Errors).toStdString();
        ASSERT_TRUE(run.Process && run.Ended) << "the program hung\n" << output;
        EXPECT_EQ(run.Process->exitStatus(), QProcess::NormalExit) << output;
        const QString file = QFileInfo(QLatin1String(starts[i].Path)).fileName();
        const QStringList shown = ShownMessages(run.Out);
        const auto named = std::find_if(shown.begin(), shown.end(), [&](const QString& message) {
            return message.contains(file) && message.contains(QStringLiteral("Reinstalling the program mends it"));
        });
        ASSERT_NE(named, shown.end()) << "no plain message names " << file.toStdString() << "\n" << output;
        EXPECT_FALSE(SpeaksToTheProgrammer(*named)) << named->toStdString();
        EXPECT_TRUE(run.Errors.contains(QLatin1String(starts[i].Technical))) << output;
    }
}

}
