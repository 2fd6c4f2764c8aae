// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TDataSecrets.h"

#include "data/QuiloSecretsIni.h"
#include "data/TKVCipher.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>

namespace {

// Reads secrets as name=value lines, checks them against a table of permitted names and forms, and
// derives two passwords from the stored values. Load starts from the built-in text and applies the
// override file to the same map, so both sources pass through Apply and its checks. Current keeps
// one loaded set for the whole run.
bool AllOf(const QByteArray& value, const std::function<bool(char)>& test)
{
    return std::all_of(value.begin(), value.end(), test);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsBase64(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '='; }

// One permitted name with the test for its value; Description completes the error text "must be
// ...".
struct SecretForm {
    const char* Name;
    const char* Description;
    std::function<bool(const QByteArray&)> Accepts;
};

// Each value has the form that the data files and the start-up code rely on.
const SecretForm Forms[] = {
    { "startup_passphrase", "28 hexadecimal digits",
        [](const QByteArray& v) { return v.size() == 28 && AllOf(v, IsHexDigit); } },
    { "sound_passphrase_enciphered", "64 Base64 characters",
        [](const QByteArray& v) { return v.size() == 64 && AllOf(v, IsBase64); } },
    { "picture_password_data", "7 characters", [](const QByteArray& v) { return v.size() == 7; } },
    { "picture_password_key", "6 letters", [](const QByteArray& v) { return v.size() == 6 && AllOf(v, IsLetter); } },
    { "splash_password", "8 lower-case letters",
        [](const QByteArray& v) { return v.size() == 8 && AllOf(v, [](char c) { return c >= 'a' && c <= 'z'; }); } },
};

const SecretForm* FindForm(const QByteArray& name)
{
    for (const SecretForm& form : Forms) {
        if (name == form.Name)
            return &form;
    }
    return nullptr;
}

}

TDataSecrets TDataSecrets::Defaults()
{
    TDataSecrets secrets;
    // The built-in text gets no exemption: a malformed line in it raises EInvalidFormat too.
    secrets.Apply(QByteArray(QuiloSecretsIni), QStringLiteral("built-in secrets"));
    return secrets;
}

TDataSecrets TDataSecrets::Load(const QString& overrideFile)
{
    TDataSecrets secrets = Defaults();
    if (overrideFile.isEmpty() || !QFile::exists(overrideFile))
        return secrets;
    QFile file(overrideFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(overrideFile, file.errorString()));
    // The file holds a few short lines; anything larger is not a secrets file.
    constexpr qint64 MaxSize = 64 * 1024;
    // The size is checked before readAll, so an oversized file is refused without being loaded.
    if (file.size() > MaxSize)
        throw EInvalidFormat(QStringLiteral("%1: file is too large").arg(overrideFile));
    secrets.Apply(file.readAll(), overrideFile);
    return secrets;
}

QString TDataSecrets::DefaultOverrideFile()
{
    if (QCoreApplication::instance() == nullptr)
        return {};
    return QCoreApplication::applicationDirPath() + QStringLiteral("/secrets.ini");
}

const TDataSecrets& TDataSecrets::Current()
{
    // The path is worked out only on the first successful call. If no application object exists by
    // then, it is empty and the built-in values stay in force for the rest of the run.
    static const TDataSecrets secrets = Load(DefaultOverrideFile());
    return secrets;
}

void TDataSecrets::Apply(const QByteArray& text, const QString& origin)
{
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return that splitting at "\n" leaves on lines ending
        // in "\r\n".
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString where = QStringLiteral("%1, line %2").arg(origin).arg(i + 1);
        const qsizetype equals = line.indexOf('=');
        // Zero is refused as well as -1, since a line starting with "=" has no name.
        if (equals <= 0)
            throw EInvalidFormat(QStringLiteral("%1: expected name=value").arg(where));
        const QByteArray name = line.left(equals).trimmed();
        // Only the first "=" separates, so Base64 padding at the end of a value is kept. Blanks
        // around the value are gone before its length is tested.
        const QByteArray value = line.mid(equals + 1).trimmed();
        const SecretForm* form = FindForm(name);
        if (form == nullptr)
            throw EInvalidFormat(QStringLiteral("%1: unknown name \"%2\"").arg(where, QString::fromLatin1(name)));
        if (!form->Accepts(value))
            throw EInvalidFormat(QStringLiteral("%1: %2 must be %3")
                                     .arg(where, QString::fromLatin1(name), QLatin1String(form->Description)));
        // A later line replaces an earlier one of the same name, which is how the override file
        // wins over the defaults.
        m_values[name] = value;
    }
}

QByteArray TDataSecrets::Value(const char* name) const
{
    const auto found = m_values.find(QByteArray(name));
    return found == m_values.end() ? QByteArray() : found->second;
}

QByteArray TDataSecrets::SoundPassphrase() const
{
    // The key must be derived from the start-up passphrase before the stored text can be
    // deciphered.
    TKVCipher cipher;
    cipher.DeriveKey(StartupPassphrase());
    return cipher.DecryptString(EncipheredSoundPassphrase());
}

QByteArray TDataSecrets::PicturePassword() const { return XorText(PicturePasswordData(), PicturePasswordKey()); }

QByteArray XorText(const QByteArray& data, const QByteArray& key)
{
    QByteArray result = data;
    if (data.isEmpty() || key.isEmpty())
        return result;
    qsizetype k = key.size() - 1;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (k < 0)
            k = key.size() - 1;
        // With data "ab" and key "xa", "a" meets "a" and stays, then "b" meets "x" and becomes
        // 0x62 ^ 0x78 = 0x1A. A second pass with the same key restores data that holds no zero
        // character.
        if (data[i] != key[k])
            result[i] = char(data[i] ^ key[k]);
        --k;
    }
    return result;
}
