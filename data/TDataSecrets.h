// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The secrets that the program's data files are made with: the start-up
// passphrase and the enciphered sound passphrase, the two inputs of the picture
// archive's password and the splash animation's password. Their defaults are
// built into the program from assets/secrets.ini; an optional file of the same
// form overrides single values, so that data made with other secrets can be used
// without rebuilding.

#include <QByteArray>
#include <QString>
#include <map>

class TDataSecrets {
public:
    // The built-in values alone.
    static TDataSecrets Defaults();
    // The built-in values with those of OverrideFile on top; a missing file
    // changes nothing. Raises EInvalidFormat (naming the file and the line) for a
    // malformed line, an unknown name or a value of the wrong form.
    static TDataSecrets Load(const QString& overrideFile);
    // "secrets.ini" beside the executable; empty without an application object.
    static QString DefaultOverrideFile();
    // The program's secrets, loaded once from DefaultOverrideFile.
    static const TDataSecrets& Current();

    QByteArray StartupPassphrase() const { return Value("startup_passphrase"); }
    QByteArray EncipheredSoundPassphrase() const { return Value("sound_passphrase_enciphered"); }
    // The sound passphrase deciphered with the start-up passphrase.
    QByteArray SoundPassphrase() const;
    QByteArray PicturePasswordData() const { return Value("picture_password_data"); }
    QByteArray PicturePasswordKey() const { return Value("picture_password_key"); }
    // XorText(PicturePasswordData, PicturePasswordKey).
    QByteArray PicturePassword() const;
    QByteArray SplashPassword() const { return Value("splash_password"); }

private:
    TDataSecrets() = default;
    QByteArray Value(const char* name) const;
    void Apply(const QByteArray& text, const QString& origin);

    std::map<QByteArray, QByteArray> m_values;
};

// Combines Data with Key character by character, walking Key from its last
// character backwards and wrapping around; a character equal to its key
// character is kept, so that no result character becomes zero. Data is returned
// unchanged when Data or Key is empty.
QByteArray XorText(const QByteArray& data, const QByteArray& key);
