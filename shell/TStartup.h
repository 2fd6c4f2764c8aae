// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the program's start-up that need no window: the program
// folder, the check that every data file the program cannot run without is
// there, the sound passphrase deciphered from the stored secrets, and the
// lists of success and failure sounds found in the sound archive.

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

class TDataSecrets;
class TForm;
class TQuiloFiles;
class TRecordStore;

// A splash form that plays an animation while the program starts tells the
// start-up whether its animation is still running.
class TSplashAnimation {
public:
    virtual ~TSplashAnimation() = default;
    virtual bool AnimationBusy() const = 0;
};

class TStartup {
public:
    // The data files that must lie in the program folder, in the order they
    // are checked.
    static const QStringList& RequiredFiles();

    // The full path (ExecDir + name) of the first required file that does not
    // exist, names matched without regard to letter case; empty when all are
    // there. Later files are not looked at.
    static QString FirstMissingFile(const QString& execDir);
    // The text that names a missing data file.
    static QString MissingFileMessage(const QString& fullPath);
    // Checks the required files. On the first missing one it beeps, writes
    // the message to standard error and shows it in a message box; the result
    // is then false. The menu's archive must also read through (the menu
    // shows nothing but blank buttons without it); a damaged one is reported
    // in plain words and the result is false as well.
    static bool CheckRequiredFiles(const QString& execDir);

    // Why the archive cannot be read through, every entry inflated and its
    // checksum compared: the technical text, empty when it can.
    static QString ArchiveDamage(const QString& fullPath);
    // The plain texts that tell the user that a data file of the program,
    // or some pictures of the picture archive, cannot be read, and how to
    // mend it.
    static QString DamagedFileMessage(const QString& fullPath);
    static QString DamagedPicturesMessage(const QString& fullPath);
    // Loads the pictures (TQuiloFiles::LoadFiles). When some pictures of the
    // archive cannot be read the user is told and the program goes on with
    // the others; an archive that cannot be opened raises EDamagedFile.
    static void LoadPictures(TQuiloFiles& files, int flags);
    // Reports an error that ended the start-up: a damaged data file in plain
    // words, anything else with its technical text. The technical text
    // always goes to standard error.
    static void ReportStartupError(const std::exception_ptr& error);

    // The passphrase of the enciphered sound entries: the stored enciphered
    // text deciphered with the key derived from the stored start-up passphrase.
    static QString DecryptSoundPassphrase(const TDataSecrets& secrets);

    struct TSoundLists {
        QStringList Success;
        QStringList Failure;
    };
    // The ".kof" entries of the sound archive in ExecDir whose names begin
    // with "G" (success) or "F" (failure), either case, in archive order and
    // spelled as stored. A missing or unreadable archive gives empty lists.
    static TSoundLists ScanSoundArchive(const QString& execDir);

    // The user's record of exercises, on this machine and on the school's
    // server the machine-wide attributes name. A record that cannot be
    // written says why in its Problem, which goes to standard error here.
    static std::unique_ptr<TRecordStore> OpenRecord();

    // Keeps handling messages while Splash (a TSplashAnimation) reports its
    // animation running; returns at once for any other form or none.
    static void WaitForSplash(TForm* splash);
};
