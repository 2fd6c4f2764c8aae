// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real program from a copy of its folder, headless.

#include "../common/EventLoopWait.h"
#include "data/TUserPictures.h"
#include "desktop/TSingleInstance.h"
#include "platform/ProgramVersion.h"
#include "shell/TStartScreenTimes.h"
#include "shell/TStartup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// The source of the executable and data files that the temporary program folders link to.
const QString BuiltProgramFolder = QStringLiteral(QUILO_BUILD_DIR "/bin");

// A program folder of its own: the executable linked (or copied) in, the data
// files and folders linked, so that single files can be left out. The
// executable must really lie in the folder, since the program finds its data
// beside its own resolved path.
class TProgramFolder {
public:
    // Builds the folder, leaving out the data files named in leaveOut. It lies in the build tree,
    // normally on the same file system as the executable, which a hard link needs. A failed step
    // does not throw: it leaves IsValid() false, and the tests then skip themselves through
    // REQUIRE_PROGRAM_FOLDER.
    explicit TProgramFolder(const QStringList& leaveOut = {})
        : m_dir(QStringLiteral(QUILO_BUILD_DIR "/app-test-XXXXXX"))
    {
        const QDir built(BuiltProgramFolder);
        const QString program = built.filePath(QStringLiteral("quilo"));
        m_valid = m_dir.isValid() && QFileInfo::exists(program);
        if (!m_valid)
            return;
        // A hard link has no target to resolve, so the program sees this folder as its own. A
        // symbolic link would lead it back to the build's folder, where the left-out files still
        // exist. Where hard linking fails, a copy does the same job.
        if (::link(QFile::encodeName(program).constData(), QFile::encodeName(Executable()).constData()) != 0)
            m_valid = QFile::copy(program, Executable());
        QStringList data = TStartup::RequiredFiles();
        data << QStringLiteral("Data") << QStringLiteral("Files") << QStringLiteral("secrets.ini");
        for (const QString& name : data) {
            // A name absent from the build is passed over without making the folder invalid; the
            // program itself then has to cope with the gap.
            if (leaveOut.contains(name) || !QFileInfo::exists(built.filePath(name)))
                continue;
            // These may be symbolic links, unlike the executable, since the program looks them up
            // by their path in this folder. After one failure the short circuit makes no further
            // links.
            m_valid = m_valid && QFile::link(built.filePath(name), m_dir.filePath(name));
        }
        // The runtime folder is open to its owner alone, as the XDG rules ask of XDG_RUNTIME_DIR.
        // The permissions can be set only once mkpath has made it.
        m_valid = m_valid && QDir(m_dir.path()).mkpath(QStringLiteral("runtime"))
            && QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    }

    bool IsValid() const { return m_valid; }
    QString Path() const { return m_dir.path(); }
    QString Executable() const { return m_dir.filePath(QStringLiteral("quilo")); }
    QString RuntimeFolder() const { return m_dir.filePath(QStringLiteral("runtime")); }

    // Sets the program up to run headless, with its settings, lock and
    // socket inside this folder only.
    void Prepare(QProcess& process, const QStringList& arguments = {}, bool exitAfterFirstPaint = false) const
    {
        // Starts from the tester's own environment and overrides what matters here. A test that
        // needs other values must read processEnvironment() back after this call, change it and
        // set it again, or these settings are lost.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        // The splash and the logo still show, only shorter.
        environment.insert(QString::fromLatin1(TStartScreenTimes::Variable), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        // The variable is removed, not just left unset, because the tester's environment may hold
        // it. A copy that is meant to keep running would otherwise end after its first paint.
        if (exitAfterFirstPaint)
            environment.insert(QStringLiteral("QUILO_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
        else
            environment.remove(QStringLiteral("QUILO_EXIT_AFTER_FIRST_PAINT"));
        process.setProcessEnvironment(environment);
        process.setProgram(Executable());
        process.setArguments(arguments);
    }

private:
    // Deletes the folder when the object goes, so a TProgramFolder must outlive the processes
    // started from it. The links are deleted, not the build files they point to.
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// The outcome of one run. The defaults describe a process that did not start: not finished, with
// exit code -1 and no output.
struct TRun {
    bool Finished = false;
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Starts the process and blocks until it ends or is killed. The limit, in milliseconds, counts
// separately for starting and for finishing, so the default allows up to about a minute. No event
// loop runs in the test meanwhile, so a receiver living in the test gets its messages later, once
// a loop runs.
TRun RunToEnd(QProcess& process, int limit = 30000)
{
    TRun run;
    process.start();
    if (!process.waitForStarted(limit))
        return run;
    // A crash counts as not finished, just like a timeout, so checking Finished covers both.
    run.Finished = process.waitForFinished(limit) && process.exitStatus() == QProcess::NormalExit;
    if (!run.Finished) {
        // Kills a program that hangs and waits for its end, so that no process is left behind;
        // after a crash there is nothing left to kill. What it wrote before that is still read
        // below, for the failure message.
        process.kill();
        process.waitForFinished();
    }
    run.ExitCode = process.exitCode();
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. The caller's semicolon ends the statement.
#define REQUIRE_PROGRAM_FOLDER(folder)                                                                                 \
    if (!(folder).IsValid())                                                                                           \
    GTEST_SKIP() << "the program and its data files are not built in " << BuiltProgramFolder.toStdString()

}

TEST(TQuiloProgramTest, EachMissingDataFileIsNamedAndEndsTheProgramNormally)
{
    for (const QString& name : TStartup::RequiredFiles()) {
        // A new folder for each name, so exactly one required file is left out on purpose at a
        // time.
        TProgramFolder folder({ name });
        REQUIRE_PROGRAM_FOLDER(folder);
        QProcess process;
        folder.Prepare(process);
        const TRun run = RunToEnd(process);
        ASSERT_TRUE(run.Finished) << name.toStdString();
        EXPECT_EQ(run.ExitCode, 0) << name.toStdString();
        // The path in the message is that of the temporary folder, which shows that the program
        // looks beside its own executable. The two spaces before "not found" belong to the text.
        const QString expected = QStringLiteral("Program error \nMessage : File ") + folder.Path() + u'/' + name
            + QStringLiteral("  not found\n");
        EXPECT_TRUE(run.Err.contains(expected)) << run.Err.toStdString();
        // One message only: the check stops at the first missing file.
        EXPECT_EQ(run.Err.count(QStringLiteral("not found")), 1) << run.Err.toStdString();
        EXPECT_FALSE(run.Out.contains(QStringLiteral("first paint")));
    }
}

TEST(TQuiloProgramTest, TheFirstOfSeveralMissingFilesIsNamed)
{
    // The order given here has no effect, as the names are merely looked up in the list.
    // P1Scen3.KRF is expected because the program checks it before Rizeve.mld.
    TProgramFolder folder({ QStringLiteral("Rizeve.mld"), QStringLiteral("P1Scen3.KRF") });
    REQUIRE_PROGRAM_FOLDER(folder);
    QProcess process;
    folder.Prepare(process);
    const TRun run = RunToEnd(process);
    ASSERT_TRUE(run.Finished);
    EXPECT_TRUE(run.Err.contains(folder.Path() + QStringLiteral("/P1Scen3.KRF  not found")));
    EXPECT_FALSE(run.Err.contains(QStringLiteral("Rizeve")));
}

TEST(TQuiloProgramTest, WithAllFilesTheProgramShowsItsMenu)
{
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    QProcess process;
    // The last argument makes the program end by itself after its first paint; without it the menu
    // would stay open until the time limit.
    folder.Prepare(process, {}, true);
    const TRun run = RunToEnd(process);
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("quilo: first paint"))) << run.Err.toStdString();
    const qsizetype splash = run.Out.indexOf(QStringLiteral("quilo: splash shown"));
    // indexOf gives -1 for a missing text, and -1 would pass the comparison below, so the splash
    // must be found first.
    EXPECT_GE(splash, 0) << "the splash comes first";
    EXPECT_LT(splash, run.Out.indexOf(QStringLiteral("quilo: first paint")));
}

TEST(TQuiloProgramTest, ASecondStartForwardsItsWholeCommandLineAndEnds)
{
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    // This test plays the running first copy.
    TSingleInstance first(QStringLiteral("quilo"), folder.RuntimeFolder());
    ASSERT_TRUE(first.IsFirstInstance());
    // An optional tells "nothing received yet" apart from an empty message.
    std::optional<QByteArray> received;
    first.SetReceiver([&](const QByteArray& message) { received = message; });

    // Enough switches to pass the length that is forwarded.
    QStringList arguments { QStringLiteral("/lf") };
    // The first round gives "/lf /LN /le", 11 characters, and each further round adds 8. The loop
    // stops once the switches alone exceed the limit, so with the path in front the text is
    // certain to be cut. Valid switches are used because a refused command line is not forwarded.
    while (arguments.join(u' ').size() <= TSingleInstance::MaxTextLength)
        arguments << QStringLiteral("/LN") << QStringLiteral("/le");
    QProcess second;
    folder.Prepare(second, arguments);
    second.start();
    // WaitUntil keeps the test's event loop going, which the receiver needs; waitForFinished alone
    // would block it.
    ASSERT_TRUE(WaitUntil([&] { return received.has_value(); }, 30000)) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString text = folder.Executable() + u' ' + arguments.join(u' ');
    // The text is cut by characters before it becomes UTF-8, and the closing zero byte is added
    // after the cut, so it does not count towards the limit.
    EXPECT_EQ(*received, text.left(TSingleInstance::MaxTextLength).toUtf8() + '\0');
    EXPECT_FALSE(QString::fromLocal8Bit(second.readAllStandardOutput()).contains(QStringLiteral("first paint")));
}

// A second start with an argument the program refuses says so and forwards
// nothing: the running copy is not brought forward for a typing error.
TEST(TQuiloProgramTest, ARefusedSecondStartForwardsNothing)
{
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    TSingleInstance first(QStringLiteral("quilo"), folder.RuntimeFolder());
    ASSERT_TRUE(first.IsFirstInstance());
    bool received = false;
    first.SetReceiver([&](const QByteArray&) { received = true; });
    for (const char* refused : { "/LX", "foo.png" }) {
        QProcess second;
        // The valid /LN in front shows that one wrong argument refuses the whole command line.
        folder.Prepare(second, { QStringLiteral("/LN"), QString::fromUtf8(refused) });
        const TRun run = RunToEnd(second);
        ASSERT_TRUE(run.Finished) << refused;
        EXPECT_EQ(run.ExitCode, 2) << refused;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(refused))) << run.Err.toStdString();
    }
    // Whatever was sent has arrived by the time a valid start is answered.
    QProcess valid;
    folder.Prepare(valid, { QStringLiteral("/LE") });
    valid.start();
    // The valid start is not run with RunToEnd, as the message is delivered only while the test's
    // event loop runs.
    ASSERT_TRUE(WaitUntil([&] { return received; }, 30000));
    valid.waitForFinished(30000);
    // Cleared so that the last check sees only what arrives after the valid start.
    received = false;
    QProcess again;
    folder.Prepare(again, { QStringLiteral("--bogus") });
    EXPECT_EQ(RunToEnd(again).ExitCode, 2);
    // RunToEnd ran no event loop, so a message sent by mistake could still be waiting. These 300
    // milliseconds let it reach the receiver before the check.
    RunLoopFor(300);
    EXPECT_FALSE(received);
}

TEST(TQuiloProgramTest, TwoRealStartsLeaveOneRunningCopy)
{
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    QProcess first;
    folder.Prepare(first);
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = TSingleInstance::ServerName(QStringLiteral("quilo"), folder.RuntimeFolder());
    // The second copy may start only when the first one's socket is there; otherwise it could win
    // the race and become the running copy itself.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(socket); }, 30000));

    QProcess second;
    folder.Prepare(second, { QStringLiteral("/LN") });
    const TRun run = RunToEnd(second);
    // The second copy was not told to end after its first paint, so it finishes in time only by
    // giving way to the first. These checks use EXPECT, which does not leave the test, so the
    // first copy is still shut down below.
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // Asks politely first and kills only after ten seconds without an end.
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

// --help and --version answer on standard output and end at once; a wrong
// option is refused on standard error, with the usage, and the exit code of
// a usage error. Help speaks the language the program would start in.
TEST(TQuiloProgramTest, TheCommandLineOptionsAnswerAndEnd)
{
    // Out may stand anywhere in the standard output, while Err must be the start of the error
    // output, so a row may stop halfway through the usage. An empty field demands that the stream
    // stays empty.
    struct TCase {
        QStringList Arguments;
        int ExitCode;
        QString Out;
        QString Err;
    };
    const QString version = QStringLiteral("quilo ") + QString::fromLatin1(ProgramVersion) + u'\n';
    // The rows also show that a language switch counts on either side of --help and in either
    // case, and that it sets the language of refusals too: "/LN -x" is refused in Dutch with exit
    // code 2.
    const TCase cases[] = {
        { { "--help" }, 0, "Usage: quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n", "" },
        { { "-h" }, 0, "  --version       show the version and end\n", "" },
        { { "/LF", "--help" }, 0, "Utilisation : quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n", "" },
        { { "--help", "/LN" }, 0, "  --help          toon deze hulp en stop\n", "" },
        { { "--version" }, 0, version, "" },
        { { "--bogus" }, 2, "",
            "quilo: unknown option \"--bogus\"\n\nUsage: quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n" },
        { { "/LN", "-x" }, 2, "", "quilo: onbekende optie \"-x\"\n\nGebruik: quilo" },
        { { "/LX" }, 2, "",
            "quilo: unknown option \"/LX\"\n\nUsage: quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n" },
        { { "foo.png" }, 2, "", "quilo: unexpected argument \"foo.png\"\n\nUsage: quilo" },
        { { "/LF", "foo.png" }, 2, "", "quilo: argument inattendu \u00ab foo.png \u00bb\n\nUtilisation : quilo" },
        { { "/LN", "/tmp/a.ksf" }, 2, "", "quilo: onverwacht argument \"/tmp/a.ksf\"\n" },
        { { "/ld", "--help" }, 0, "Aufruf: quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n", "" },
        { { "/LS", "-x" }, 2, "", "quilo: opci\u00f3n desconocida \u00ab-x\u00bb\n\nUso: quilo" },
    };
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Arguments.join(u' ').toStdString());
        QProcess process;
        // Should the program start after all, it ends after its first paint and the check below
        // names the cause, instead of the run hitting the time limit.
        folder.Prepare(process, row.Arguments, true);
        const TRun run = RunToEnd(process);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, row.ExitCode) << run.Err.toStdString();
        EXPECT_FALSE(run.Out.contains(QStringLiteral("first paint"))) << "the program does not start";
        if (row.Out.isEmpty())
            EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        else
            EXPECT_TRUE(run.Out.contains(row.Out)) << run.Out.toStdString();
        if (row.Err.isEmpty())
            EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        else
            EXPECT_TRUE(run.Err.startsWith(row.Err)) << run.Err.toStdString();
    }
}

// Without a switch or a stored choice, help speaks the language of the
// system's locale, in each of the seven languages.
TEST(TQuiloProgramTest, HelpSpeaksTheLocalesLanguage)
{
    // Both texts are needed: "Uso: quilo" is shared by Spanish, Italian and Portuguese, and only
    // the help line tells them apart. The "C" locale names no language and gives English.
    const struct {
        const char* lang;
        const char* usage;
        const char* help;
    } cases[] = {
        { "nl_BE.UTF-8", "Gebruik: quilo", "  --help          toon deze hulp en stop\n" },
        { "fr_FR.UTF-8", "Utilisation : quilo", "  --help          affiche cette aide et s'arr\u00eate\n" },
        { "en_GB.UTF-8", "Usage: quilo", "  --help          show this help and end\n" },
        { "de_DE.UTF-8", "Aufruf: quilo", "  --help          diese Hilfe zeigen und beenden\n" },
        { "es_ES.UTF-8", "Uso: quilo", "  --help          muestra esta ayuda y termina\n" },
        { "it_IT.UTF-8", "Uso: quilo", "  --help          mostra questo aiuto ed esce\n" },
        { "pt_BR.UTF-8", "Uso: quilo", "  --help          mostra esta ajuda e termina\n" },
        { "C", "Usage: quilo", "  --help          show this help and end\n" },
    };
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.lang);
        QProcess process;
        folder.Prepare(process, { QStringLiteral("--help") }, true);
        QProcessEnvironment environment = process.processEnvironment();
        // These variables take precedence over LANG, so a value from the tester's environment
        // would hide the locale of the row.
        for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(row.lang));
        process.setProcessEnvironment(environment);
        const TRun run = RunToEnd(process);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.startsWith(QString::fromUtf8(row.usage))) << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains(QString::fromUtf8(row.help))) << run.Out.toStdString();
    }
}

// Help needs no display: it is answered before the window system is asked for.
TEST(TQuiloProgramTest, HelpNeedsNoDisplay)
{
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    QProcess process;
    folder.Prepare(process, { QStringLiteral("--help") });
    QProcessEnvironment environment = process.processEnvironment();
    // Replaces the offscreen platform from Prepare with one that needs an X server, and the lines
    // below take the displays away. Creating the window system would now fail, so a normal end
    // with the usage shows that help came before it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    const TRun run = RunToEnd(process);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("Usage: quilo"))) << run.Out.toStdString();
}

// Without a chosen language the command line speaks the system's.
TEST(TQuiloProgramTest, HelpSpeaksTheSystemsLanguage)
{
    // One variable set on top of a neutral locale. Unlike the table of command line options, an
    // empty Out or Err here means that the stream is not checked.
    struct TCase {
        const char* Variable;
        const char* Value;
        QStringList Arguments;
        QString Out;
        QString Err;
    };
    // LANGUAGE alone does not choose a language: with LANG at C.UTF-8, "de:nl" still gives
    // English. A switch beats the locale, so "/LE" gives English under nl_BE, and the refusal of
    // "/LX" falls back to the system's French.
    const TCase cases[] = {
        { "LANG", "nl_NL.UTF-8", { "--help" }, "Gebruik: quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n", "" },
        { "LC_ALL", "fr_CA.UTF-8", { "--help" }, "Utilisation : quilo [/LN | /LF | /LE | /LD | /LS | /LI | /LP]\n",
            "" },
        { "LANGUAGE", "de:nl", { "--help" }, "  --help          show this help and end\n", "" },
        { "LANG", "nl_BE.UTF-8", { "/LE", "--help" }, "Usage: quilo", "" },
        { "LANG", "fr_FR.UTF-8", { "/LX" }, "", "quilo: option inconnue \u00ab /LX \u00bb\n" },
    };
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Value);
        QProcess process;
        folder.Prepare(process, row.Arguments);
        QProcessEnvironment environment = process.processEnvironment();
        for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
            environment.remove(QLatin1String(name));
        // The neutral value goes in first because a row may set LANG itself, and the second insert
        // then replaces it.
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QLatin1String(row.Variable), QLatin1String(row.Value));
        process.setProcessEnvironment(environment);
        const TRun run = RunToEnd(process);
        ASSERT_TRUE(run.Finished);
        EXPECT_TRUE(run.Out.contains(row.Out)) << run.Out.toStdString();
        if (!row.Err.isEmpty()) {
            EXPECT_TRUE(run.Err.startsWith(row.Err)) << run.Err.toStdString();
        }
    }
}

// Earlier versions kept the user's pictures apart; the first start moves them
// into the program's data folder, and a clash keeps both and says so.
TEST(TQuiloProgramTest, TheFirstStartMovesTheUsersPicturesBesideTheOptions)
{
    TProgramFolder folder;
    REQUIRE_PROGRAM_FOLDER(folder);
    // Inside the program folder, so it is deleted together with it and the tester's own pictures
    // stay out of the test.
    const QString data = folder.Path() + QStringLiteral("/data");
    const QString earlier = data + QStringLiteral("/quilo/Pictures");
    const QString current = data + QStringLiteral("/kestrova/Quilo/Pictures");
    // A small blank picture, turned into the bytes of a BMP file in memory, which is the form Save
    // takes.
    QImage drawing(40, 30, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "BMP");
    // Save returns an empty text on success, so a failure shows its message here.
    for (const char* name : { "cat", "dog" })
        ASSERT_EQ(TUserPictures(earlier).Save(QString::fromUtf8(name), bitmap, {}), QString());
    // The name dog now exists in both folders with different bytes, which makes the clash; cat
    // exists only in the earlier folder and is free to move.
    ASSERT_EQ(TUserPictures(current).Save(QStringLiteral("dog"), bitmap + "other", {}), QString());

    QProcess process;
    folder.Prepare(process, {}, true);
    QProcessEnvironment environment = process.processEnvironment();
    // Prepare leaves XDG_DATA_HOME as it was inherited, so it is pointed here at the folder with
    // the prepared pictures.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    process.setProcessEnvironment(environment);
    const TRun run = RunToEnd(process);
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    // A clash does not keep the program from starting.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("first paint"))) << run.Err.toStdString();
    // A picture consists of two files, the bitmap and its .pci.xml, and both must arrive together.
    EXPECT_TRUE(QFileInfo::exists(current + QStringLiteral("/cat.bmp")));
    EXPECT_TRUE(QFileInfo::exists(current + QStringLiteral("/cat.pci.xml")));
    EXPECT_FALSE(QFileInfo::exists(earlier + QStringLiteral("/cat.bmp")));
    EXPECT_TRUE(QFileInfo::exists(earlier + QStringLiteral("/dog.bmp"))) << "the clashing picture stays";
    EXPECT_TRUE(QFileInfo::exists(earlier + QStringLiteral("/dog.pci.xml")));
    // The error output names the target folder first and then the picture that stayed, with the
    // folder where it can still be found.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Some of your pictures could not be moved to ") + current))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("The picture dog stays in ") + earlier)) << run.Err.toStdString();
}
