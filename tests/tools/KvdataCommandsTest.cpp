// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TDataSecrets.h"
#include "data/TKVCipher.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts the built kvdata program as a separate process and judges it by its exit code, standard
// output and standard error, which RunKvdata gathers in a RunResult. The fixture gives each test a
// directory for input and output files. TKVCipher and TDataSecrets, called directly, supply the
// expected results, so the program and the library must agree exactly.
struct RunResult {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs the built kvdata program, as the data build and developers do.
RunResult RunKvdata(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(QUILO_BUILD_DIR "/bin/kvdata"), args);
    // Also false when the program could not be started. The wait has to come before the exit
    // status and output are read.
    EXPECT_TRUE(process.waitForFinished(60000)) << args.join(u' ').toStdString();
    // exitCode means nothing after a crash, so that case becomes -1, a value no test expects.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
        process.readAllStandardError() };
}

class KvdataCommandsTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, which fails any comparison with non-empty
    // content.
    QByteArray Read(const char* name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // GoogleTest makes a new fixture object for each test, so files never carry over from one test
    // to the next.
    QTemporaryDir m_dir;
};

}

TEST_F(KvdataCommandsTest, FilesRoundTripAndMatchTheLibraryCipher)
{
    QByteArray plain;
    // The cast keeps the low byte: i = 9 gives 279, stored as 23. As 31 is odd, 256 steps run
    // through every byte value, zero included, so text-only handling of the data would show.
    for (int i = 0; i < 1000; ++i)
        plain.append(char(i * 31));
    Write("plain.wav", plain);
    RunResult result = RunKvdata({ QStringLiteral("encrypt"), QStringLiteral("--pass"), QStringLiteral("geluid"),
        Path("plain.wav"), Path("sound.kof") });
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    TKVCipher cipher;
    cipher.DeriveKey("geluid");
    // Equality requires that the same passphrase and input give the same bytes on every run.
    EXPECT_EQ(Read("sound.kof"), cipher.EncryptBytes(plain));

    // The option stands between the two file names here and before them above; both orders must
    // work.
    result = RunKvdata({ QStringLiteral("decrypt"), Path("sound.kof"), QStringLiteral("--pass"),
        QStringLiteral("geluid"), Path("back.wav") });
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(Read("back.wav"), plain);
}

TEST_F(KvdataCommandsTest, TextsRoundTripThroughBase64)
{
    const QString pass = QStringLiteral("0123456789ABCDEF0123456789AB");
    const QString text = QStringLiteral("-starts with a dash and has spaces");
    // The "--" ends the options, so the text with its leading dash is not taken for one.
    RunResult result
        = RunKvdata({ QStringLiteral("encstr"), QStringLiteral("--pass"), pass, QStringLiteral("--"), text });
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    TKVCipher cipher;
    cipher.DeriveKey(pass.toLatin1());
    EXPECT_EQ(result.Out, cipher.EncryptString(text.toLatin1()) + '\n');

    // The printed line ends in a newline that is not part of the Base64 text, so it is trimmed off
    // first.
    result = RunKvdata(
        { QStringLiteral("decstr"), QStringLiteral("--pass"), pass, QString::fromLatin1(result.Out.trimmed()) });
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Out, text.toLatin1() + '\n');
}

TEST_F(KvdataCommandsTest, SecretsArePrintedAsTheProgramReadsThem)
{
    const RunResult result = RunKvdata({ QStringLiteral("secrets") });
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    const TDataSecrets secrets = TDataSecrets::Defaults();
    EXPECT_EQ(result.Out,
        "sound_passphrase=" + secrets.SoundPassphrase() + "\npicture_password=" + secrets.PicturePassword()
            + "\nsplash_password=" + secrets.SplashPassword() + "\n");
}

TEST_F(KvdataCommandsTest, BadUseAndBadInputGiveClearErrors)
{
    // This file exists and opens, so decrypting it must fail on its content, unlike missing.kof,
    // which fails on opening.
    Write("short.kof", QByteArray(15, 'x'));
    // Code 2 marks wrong use of the command line and code 1 a failure in the work itself. Each
    // message is only a part of the expected error text.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        { {}, 2, "usage: kvdata COMMAND" },
        { { "frobnicate" }, 2, "unknown command \"frobnicate\"" },
        { { "encrypt", Path("short.kof"), Path("out.kof") }, 2, "--pass is required" },
        { { "encrypt", "--pass" }, 2, "option --pass needs a value" },
        { { "encrypt", "--pass", "p", Path("short.kof") }, 2, "expected IN and OUT" },
        { { "encstr", "--pass", "p", "--pasword", "x" }, 2, "unknown option --pasword" },
        { { "secrets", "extra" }, 2, "takes no arguments" },
        // Every command reads its arguments alike and names its usage.
        { { "bitmaps", Path("out"), "--unknown" }, 2, "kvdata bitmaps: unknown option --unknown" },
        { { "bitmaps", Path("out"), "extra" }, 2, "usage: kvdata bitmaps OUTDIR [--assets DIR]" },
        { { "pictures", "a", "b", "--pass" }, 2, "kvdata pictures: option --pass needs a value" },
        { { "sheet", "a", "--pass" }, 2, "usage: kvdata sheet SOURCE_DIR OUT_DIR" },
        { { "sounds", "a" }, 2, "kvdata sounds: expected RECIPE_DIR and OUT_ARCHIVE" },
        { { "build", "--out" }, 2, "kvdata build: option --out needs a value" },
        { { "decrypt", "--pass", "p", Path("missing.kof"), Path("out.kof") }, 1, "Cannot open file" },
        { { "decrypt", "--pass", "p", Path("short.kof"), Path("out.kof") }, 1, "Invalid file format" },
        { { "decstr", "--pass", "p", "not base64!" }, 1, "Invalid Base64 Character" },
    };
    for (const auto& c : cases) {
        const RunResult result = RunKvdata(c.args);
        EXPECT_EQ(result.ExitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(result.Err.contains(c.message)) << result.Err.toStdString();
        // Errors go to standard error alone, so redirected output never receives them.
        EXPECT_TRUE(result.Out.isEmpty()) << result.Out.toStdString();
    }
    // A failed command leaves no output file behind.
    EXPECT_FALSE(QFile::exists(Path("out.kof")));

    // Asking for help succeeds and prints to standard output, whereas running without arguments
    // gives the usage as an error.
    const RunResult help = RunKvdata({ QStringLiteral("help") });
    EXPECT_EQ(help.ExitCode, 0);
    // The blanks around the name make it match an entry in the command list and not a part of
    // another word.
    for (const char* command : { "encrypt", "decrypt", "encstr", "decstr", "secrets" })
        EXPECT_TRUE(help.Out.contains(QByteArray("  ") + command + ' ')) << command;
}
