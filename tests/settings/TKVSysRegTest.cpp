// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TKVSysReg.h"

#include "platform/Exception.h"
#include "platform/TDialogs.h"
#include "settings/TKVSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exercises a settings store that keeps typed values in text files: first the parser and writer
// TKVSettingsFile alone, then TKVSysReg, which maps a key path to such a file and works on the
// values of the open group. The fixture points both root folders into a temporary directory and
// collects warnings and message boxes in lists, so a test can compare what the store said as well
// as what it wrote. Tests of stored values bracket their reads and writes with OpenGroup and
// CloseGroup, and check the raw bytes through ReadAll, which gives empty bytes for a file that
// cannot be opened.
QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, since opening a file for writing does not create them.
// ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
// failed open ends the helper but not the calling test.
void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A store on a temporary folder whose warnings are recorded instead of shown.
class TKVSysRegTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_registry.SetUserFolder(UserFolder());
        m_registry.SetMachineFolder(QDir(m_folder.path()).filePath("etc"));
        // The blanks and the tab are deliberate: the key path test expects AppKey() to give plain
        // "Quilo".
        m_registry.SetAppKey("  Quilo \t");
        m_registry.SetErrorReporter([this](const QString& text) { m_warnings.append(text); });
        // The replaced responder is kept so that TearDown can put it back. Answering mrOk at once
        // keeps a message box from waiting for a user.
        m_previous = SetMessageDlgResponder([this](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            m_messageBoxes.append(text);
            return mrOk;
        });
    }
    void TearDown() override
    {
        // The fixture's responder captures this object, so it must be taken out before the object
        // is destroyed.
        SetMessageDlgResponder(m_previous);
        // Warnings go to the reporter only: the user interface decides how to show them.
        EXPECT_TRUE(m_messageBoxes.isEmpty());
    }

    QString UserFolder() const { return QDir(m_folder.path()).filePath("home"); }
    QString ScreenFile() const { return QDir(UserFolder()).filePath("kestrova/Quilo/Settings/ScreenOptions.conf"); }

    // Declared first and so destroyed last: the directory tree is deleted after the store that
    // works in it is gone.
    QTemporaryDir m_folder;
    TKVSysReg m_registry { TKVSysReg::DefaultRootPath };
    QStringList m_warnings;
    QStringList m_messageBoxes;
    TMessageDlgResponder m_previous;
};

} // namespace

TEST(TKVSettingsFileTest, ParsesTypedValuesAndKeepsNonsenseAsInvalid)
{
    TKVSettingsFile file;
    // Six of these eleven lines become values. The comment, the group header, the line without an
    // equals sign, the one with an empty name and the second screenmode are dropped. Both kinds of
    // line ending and blanks around the equals sign are accepted.
    file.Parse("# comment\r\n"
               "[group]\r\n"
               "Screenmode = dword:3\r\n"
               "Colour=dword:0xFFFFFFFF\n"
               "ProgramLanguage=\"fran\u00e7ais \\\"x\\\"\\\\\\n\"\n"
               "MouseSpeed=fast\n"
               "Big=dword:4294967296\n"
               "Broken=\"unterminated\n"
               "no equals sign here\n"
               "=dword:1\n"
               "screenmode=dword:9\n");
    ASSERT_EQ(file.Values().size(), 6u);
    EXPECT_EQ(file.Find("SCREENMODE")->Kind, TKVSettingsFile::TValueKind::Integer);
    EXPECT_EQ(file.Find("SCREENMODE")->Integer, 3) << "the first of two values of one name wins";
    // The number is taken as a 32-bit pattern, so 0xFFFFFFFF comes back as the signed value -1.
    // Big is 2 to the power 32, one more than fits, and must turn out invalid rather than wrap to
    // 0.
    EXPECT_EQ(file.Find("Colour")->Integer, -1);
    // Inside quotes a backslash escapes: the text holds a quote, a backslash and a line feed where
    // the file has two characters for each.
    EXPECT_EQ(file.Find("ProgramLanguage")->Text, QString::fromUtf8("fran\u00e7ais \"x\"\\\n"));
    for (const char* name : { "MouseSpeed", "Big", "Broken" })
        EXPECT_EQ(file.Find(name)->Kind, TKVSettingsFile::TValueKind::Invalid) << name;

    // What is written reads back the same, invalid values included.
    TKVSettingsFile copy;
    copy.Parse(file.Serialize());
    ASSERT_EQ(copy.Values().size(), file.Values().size());
    // Comparing by index also requires Serialize to keep the order of the values.
    for (size_t i = 0; i < file.Values().size(); ++i) {
        EXPECT_EQ(copy.Values()[i].Name, file.Values()[i].Name);
        EXPECT_EQ(copy.Values()[i].Kind, file.Values()[i].Kind);
        EXPECT_EQ(copy.Values()[i].Integer, file.Values()[i].Integer);
        EXPECT_EQ(copy.Values()[i].Text, file.Values()[i].Text);
    }
}

// A disk that fills up during the write must leave the old file whole and
// report the failure. A child process stands in for the full disk with a file
// size limit.
TEST(TKVSettingsFileTest, AShortWriteKeepsTheOldFileAndFails)
{
    QTemporaryDir folder;
    const QString fileName = QDir(folder.path()).filePath("group.conf");
    TKVSettingsFile small;
    small.SetInteger("Screenmode", 2);
    ASSERT_TRUE(small.Save(fileName));
    const QByteArray before = ReadAll(fileName);

    TKVSettingsFile large;
    // At 20 characters of text each, the 200 values need more than 4000 bytes, far beyond the 256
    // the child may write.
    for (int i = 0; i < 200; ++i)
        large.SetString(QStringLiteral("Value%1").arg(i), QString(20, u'x'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error, which Save can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 256, 256 };
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is 0 when Save reports failure, the outcome wanted here. _exit skips
        // destructors and exit handlers; a normal return would let the child's copy of the
        // temporary folder object delete the directory the parent still reads.
        _exit(large.Save(fileName) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write was reported as saved";
    EXPECT_EQ(ReadAll(fileName), before);
}

TEST_F(TKVSysRegTest, KeyPathsAndFilesFollowTheRowTable)
{
    EXPECT_EQ(m_registry.AppKey(), "Quilo");
    EXPECT_EQ(m_registry.KeyPath(regScreenOptions), "\\Software\\kestrova\\Quilo\\Settings\\ScreenOptions");
    EXPECT_EQ(m_registry.KeyPath(regAttributes, "Sub"), "\\Software\\kestrova\\Quilo\\Attributes\\Sub");
    // The middle parts of the key become folders and the last part the file name:
    // Settings\ScreenOptions gives Settings/ScreenOptions.conf, under the folder set for the
    // chosen root.
    EXPECT_EQ(m_registry.KeyFile(TKVRootKey::CurrentUser, m_registry.KeyPath(regScreenOptions)), ScreenFile());
    EXPECT_EQ(m_registry.KeyFile(TKVRootKey::LocalMachine, m_registry.KeyPath(regAttributes)),
        QDir(m_folder.path()).filePath("etc/kestrova/Quilo/Attributes.conf"));
    for (const int unused : { -1, 0, 2, 5, 10 })
        EXPECT_THROW(TKVSysReg::RegistryInfo(unused), ERangeError) << unused;

    // The application key is a translated title: it must not lead out of the folder.
    m_registry.SetAppKey("../../x/..");
    const QString file = m_registry.KeyFile(TKVRootKey::CurrentUser, m_registry.KeyPath(regSoundOptions));
    // cleanPath resolves each ".." by text alone, so an escape shows even though the file does not
    // exist. The slash at the end of the prefix keeps a sibling such as "home2" from passing as
    // "home".
    EXPECT_TRUE(QDir::cleanPath(file).startsWith(UserFolder() + '/')) << file.toStdString();
}

TEST_F(TKVSysRegTest, WritesReadBackAndMissingValuesWriteNothing)
{
    m_registry.OpenGroup(regScreenOptions);
    EXPECT_FALSE(m_registry.ValueExists("Screenmode"));
    // A missing value just yields the caller's default. Unlike a value of the wrong type, it is
    // not written back, so no file has appeared by the end of these reads.
    EXPECT_EQ(m_registry.ReadIntDefault("Screenmode", 1), 1);
    EXPECT_EQ(m_registry.ReadStringDefault("Name", "x"), "x");
    EXPECT_TRUE(m_registry.ReadBoolDefault("Flag", true));
    EXPECT_FALSE(QFile::exists(ScreenFile()));

    EXPECT_TRUE(m_registry.WriteIntWarn("Screenmode", 3));
    EXPECT_TRUE(m_registry.WriteBoolWarn("DeactivateScreenSaver", true));
    EXPECT_TRUE(m_registry.WriteStringWarn("Language", QString::fromUtf8("fran\u00e7ais")));
    m_registry.CloseGroup();
    // Without an open group no value is found, though Screenmode was saved a moment ago.
    EXPECT_FALSE(m_registry.ValueExists("Screenmode"));

    const QByteArray text = ReadAll(ScreenFile());
    EXPECT_TRUE(text.contains("Screenmode=dword:3\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("DeactivateScreenSaver=dword:1\n"));
    // The literal is split because a hex escape takes in every hex digit that follows: "\xa7a"
    // would be read as one escape. The two bytes are the UTF-8 form of the c with cedilla.
    EXPECT_TRUE(text.contains("Language=\"fran\xc3\xa7"
                              "ais\"\n"));

    m_registry.OpenGroup(regScreenOptions);
    EXPECT_TRUE(m_registry.ValueExists("SCREENMODE"));
    EXPECT_EQ(m_registry.ReadIntDefault("Screenmode", 1), 3);
    EXPECT_TRUE(m_registry.ReadBoolDefault("DeactivateScreenSaver", false));
    EXPECT_EQ(m_registry.ReadStringDefault("Language", ""), QString::fromUtf8("fran\u00e7ais"));
    m_registry.CloseGroup();
    EXPECT_TRUE(m_warnings.isEmpty());
}

// Every read of a value of the wrong type gives the default and writes it back.
TEST_F(TKVSysRegTest, WrongTypesRepairThemselves)
{
    // The first three lines are well formed but hold the wrong type for the reads below, Speed is
    // no valid value at all, and Keep is sound and never read, so it has to survive the rewrite
    // untouched.
    const QByteArray damaged = "Screenmode=\"3\"\n"
                               "Flag=\"yes\"\n"
                               "Name=dword:5\n"
                               "Speed=fast\n"
                               "Keep=dword:7\n";
    WriteFile(ScreenFile(), damaged);
    m_registry.OpenGroup(regScreenOptions);
    // The quoted "3" is not converted to a number: the answer is the default 1, and dword:1
    // replaces the text in the file.
    EXPECT_EQ(m_registry.ReadIntDefault("Screenmode", 1), 1);
    EXPECT_FALSE(m_registry.ReadBoolDefault("Flag", false));
    EXPECT_EQ(m_registry.ReadStringDefault("Name", "English"), "English");
    EXPECT_EQ(m_registry.ReadIntDefault("Speed", 10), 10);
    m_registry.CloseGroup();

    const QByteArray text = ReadAll(ScreenFile());
    for (const char* line :
        { "Screenmode=dword:1\n", "Flag=dword:0\n", "Name=\"English\"\n", "Speed=dword:10\n", "Keep=dword:7\n" })
        EXPECT_TRUE(text.contains(line)) << line << " in " << text.toStdString();
    EXPECT_TRUE(m_warnings.isEmpty());
    // The file with the nonsense line is kept beside its repair, once.
    const QString kept = ScreenFile() + QLatin1String(TKVSettingsFile::DamagedSuffix);
    EXPECT_EQ(ReadAll(kept), damaged);
    // By now the file on disk is the repaired one. If this write made a new copy beside it, the
    // original damaged bytes would be overwritten and lost.
    m_registry.OpenGroup(regScreenOptions);
    EXPECT_TRUE(m_registry.WriteIntWarn("Screenmode", 2));
    m_registry.CloseGroup();
    EXPECT_EQ(ReadAll(kept), damaged) << "a sound file is never kept as damaged";
}

TEST_F(TKVSysRegTest, OversizedOrUnreadableFilesReadAsEmpty)
{
    // The valid first line puts the file 19 bytes over the limit. Because Screenmode is then not
    // found, the file must be refused as a whole, not read up to the limit.
    WriteFile(ScreenFile(), "Screenmode=dword:3\n" + QByteArray(TKVSettingsFile::MaxFileSize, '#'));
    m_registry.OpenGroup(regScreenOptions);
    EXPECT_FALSE(m_registry.ValueExists("Screenmode"));
    EXPECT_EQ(m_registry.ReadIntDefault("Screenmode", 1), 1);
    m_registry.CloseGroup();

    // A folder in the place of the file.
    QFile::remove(ScreenFile());
    QDir().mkpath(ScreenFile());
    m_registry.OpenGroup(regScreenOptions);
    // The default differs from the 1 used above, so a value left over from the first half would be
    // noticed.
    EXPECT_EQ(m_registry.ReadIntDefault("Screenmode", 2), 2);
    m_registry.CloseGroup();
}

// A store that refuses writes warns once per value and the program goes on.
TEST_F(TKVSysRegTest, RefusedWritesWarnOncePerValue)
{
    // A plain file where the machine's configuration folder should be makes
    // every write fail, whoever runs the test.
    const QString blocker = QDir(m_folder.path()).filePath("blocker");
    WriteFile(blocker, "not a folder");
    m_registry.SetMachineFolder(blocker);

    m_registry.OpenGroup(regAttributes);
    // Names are compared without regard to case, so the second write counts as the same value. It
    // fails too but adds no warning, and the one given keeps the spelling of the first attempt.
    EXPECT_FALSE(m_registry.WriteIntWarn("MouseSpeed", 1));
    EXPECT_FALSE(m_registry.WriteIntWarn("mousespeed", 2));
    EXPECT_FALSE(m_registry.ValueExists("MouseSpeed")) << "a refused value is not kept as if saved";
    EXPECT_FALSE(m_registry.WriteStringWarn("ExecVersion", "1.0"));
    m_registry.CloseGroup();

    EXPECT_EQ(m_warnings,
        QStringList(
            { "Value MouseSpeed was not saved in the registry.", "Value ExecVersion was not saved in the registry." }));
}

// Without a reporter a refused write is passed over in silence.
TEST_F(TKVSysRegTest, WithoutAReporterARefusedWriteOnlyFails)
{
    // The null replaces the reporter from SetUp, so the empty list at the end shows that the
    // earlier one is no longer called.
    m_registry.SetErrorReporter(nullptr);
    const QString blocker = QDir(m_folder.path()).filePath("blocker");
    WriteFile(blocker, "not a folder");
    m_registry.SetMachineFolder(blocker);
    m_registry.OpenGroup(regAttributes);
    EXPECT_FALSE(m_registry.WriteIntWarn("MouseSpeed", 1));
    m_registry.CloseGroup();
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST(TKVSysRegInstanceTest, CreateAndFreeTheProcessWideStore)
{
    // The instance belongs to the whole process, so this holds only while no other test leaves one
    // behind. Create and Free must stay paired for the same reason.
    EXPECT_EQ(TKVSysReg::Instance(), nullptr);
    TKVSysReg& registry = TKVSysReg::Create();
    EXPECT_EQ(TKVSysReg::Instance(), &registry);
    EXPECT_EQ(registry.RootPath(), "\\Software\\kestrova\\");
    EXPECT_FALSE(registry.UserFolder().isEmpty());
    EXPECT_NE(registry.MachineFolder(), registry.UserFolder());
    TKVSysReg::Free();
    EXPECT_EQ(TKVSysReg::Instance(), nullptr);
}
