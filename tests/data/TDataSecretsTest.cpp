// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TDataSecrets.h"

#include "data/TKVCipher.h"
#include "platform/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the built-in data secrets, the key mixing in XorText and the loading of an override file.
// Tests that need a file write one through the fixture into its temporary directory and pass the
// path to Load, then compare the outcome with Defaults or with the expected error text.
class TDataSecretsTest : public ::testing::Test {
protected:
    QString WriteOverride(const QByteArray& text)
    {
        // Calls within one test share this path, so Truncate is needed to keep the tail of a
        // longer earlier text out of a shorter one.
        const QString path = m_dir.filePath(QStringLiteral("secrets.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // The file is closed and flushed when it goes out of scope here, before the caller hands
        // the path to Load.
        return path;
    }

    QTemporaryDir m_dir;
};

// True for an empty text too, so callers check the size separately.
bool AllLowerLetters(const QByteArray& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}

TEST_F(TDataSecretsTest, BuiltInValuesHaveTheirForms)
{
    const TDataSecrets secrets = TDataSecrets::Defaults();
    EXPECT_EQ(secrets.StartupPassphrase().size(), 28);
    EXPECT_EQ(secrets.EncipheredSoundPassphrase().size(), 64);
    const QByteArray sound = secrets.SoundPassphrase();
    // 64 Base64 characters hold 48 bytes, three cipher blocks. Enciphering n bytes gives (n / 16 +
    // 1) * 16, so only 32 to 47 bytes fit.
    EXPECT_GE(sound.size(), 32);
    EXPECT_LE(sound.size(), 47);
    EXPECT_EQ(secrets.PicturePassword().size(), 7);
    EXPECT_EQ(secrets.PicturePassword(), XorText(secrets.PicturePasswordData(), secrets.PicturePasswordKey()));
    EXPECT_FALSE(secrets.PicturePassword().contains('\0'));
    EXPECT_EQ(secrets.SplashPassword().size(), 8);
    EXPECT_TRUE(AllLowerLetters(secrets.SplashPassword()));

    // The enciphered value is exactly what the cipher makes of the sound passphrase.
    TKVCipher cipher;
    cipher.DeriveKey(secrets.StartupPassphrase());
    EXPECT_EQ(cipher.EncryptString(sound), secrets.EncipheredSoundPassphrase());
}

TEST_F(TDataSecretsTest, XorTextWalksTheKeyBackwardsAndKeepsEqualCharacters)
{
    // In the last case 'c' and 'a' equal their key characters and stay, while 'X' (0x58) with 'b'
    // (0x62) gives 0x3a. Its literal is split because the hex escape would otherwise take in the
    // 'a'.
    const struct {
        QByteArray data;
        QByteArray key;
        QByteArray expected;
    } cases[] = {
        { "", "key", "" },
        { "data", "", "data" },
        // Key walked from its last character: 'c', 'b', 'a', then 'c' again.
        { "\x01\x02\x03\x04", "abc", QByteArray("\x62\x60\x62\x67") },
        // A character equal to its key character is kept rather than becoming zero.
        { "cba", "abc", "cba" },
        { "cXa", "abc",
            QByteArray("c\x3a"
                       "a") },
    };
    // Compared as hex so that a failure shows unprintable bytes readably.
    for (const auto& c : cases)
        EXPECT_EQ(XorText(c.data, c.key).toHex(), c.expected.toHex())
            << c.data.toStdString() << "/" << c.key.toStdString();
}

TEST_F(TDataSecretsTest, OverrideFileReplacesSingleValues)
{
    const TDataSecrets defaults = TDataSecrets::Defaults();
    // The comment, the blank line, the spaces around name and value and the CR must all be
    // ignored.
    const TDataSecrets secrets
        = TDataSecrets::Load(WriteOverride("# other data files\n\n  splash_password = vlindert  \r\n"));
    EXPECT_EQ(secrets.SplashPassword(), QByteArray("vlindert"));
    EXPECT_EQ(secrets.StartupPassphrase(), defaults.StartupPassphrase());
    EXPECT_EQ(secrets.PicturePassword(), defaults.PicturePassword());

    // A file that does not exist is no error and leaves the defaults in force.
    const TDataSecrets missing = TDataSecrets::Load(m_dir.filePath(QStringLiteral("absent.ini")));
    EXPECT_EQ(missing.SplashPassword(), defaults.SplashPassword());
}

TEST_F(TDataSecretsTest, MalformedOverridesAreRefusedWithTheirLine)
{
    // Blank lines count towards the reported line number. The passphrase ending in G has the right
    // length, so only its last digit can be refused.
    const struct {
        QByteArray text;
        const char* fragment;
    } cases[] = {
        { "splash_password vlindert\n", "line 1: expected name=value" },
        { "\nsplash_pasword=vlindert\n", "line 2: unknown name \"splash_pasword\"" },
        { "splash_password=Vlindert\n", "splash_password must be 8 lower-case letters" },
        { "splash_password=vlinder\n", "splash_password must be 8 lower-case letters" },
        { "startup_passphrase=02U460397Y81L3077HO83014497E\n", "must be 28 hexadecimal digits" },
        { "sound_passphrase_enciphered=abc\n", "must be 64 Base64 characters" },
        { "picture_password_data=123456\n", "must be 7 characters" },
        { "picture_password_key=krijt1\n", "must be 6 letters" },
        { "=vlindert\n", "expected name=value" },
    };
    for (const auto& c : cases) {
        try {
            TDataSecrets::Load(WriteOverride(c.text));
            // Reached only when Load does not throw; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const EInvalidFormat& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.fragment))) << e.Message().toStdString();
        }
    }
}
