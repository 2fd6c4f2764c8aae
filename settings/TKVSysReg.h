// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's settings store, shaped like the registry it replaces: a fixed
// table of rows (a root, per user or per machine, and a key path), typed reads
// with defaults that repair a value of the wrong type, and typed writes that
// warn when the value cannot be saved. Each key is one file below a base
// folder: per user under the user's configuration folder, per machine read
// from the system's configuration folder.

#include "settings/TKVSettingsFile.h"

#include <QString>
#include <functional>
#include <memory>
#include <set>

enum class TKVRootKey { CurrentUser, LocalMachine };

struct TKVRegistryInfoEntry {
    TKVRootKey RootKey = TKVRootKey::CurrentUser;
    QString SubPath;
    bool BelowAppKey = false;
};

// The rows of the table that this program uses.
inline constexpr int regAttributes = 1;
inline constexpr int regScreenOptions = 6;
inline constexpr int regMouseOptions = 7;
inline constexpr int regLanguageOptions = 8;
inline constexpr int regSoundOptions = 9;

class TKVSysReg {
public:
    static inline const QString DefaultRootPath = QStringLiteral("\\Software\\kestrova\\");
    // Receives the warning about a value that was not saved; the user
    // interface installs one that shows it. Without one the program goes on
    // without a word.
    using TErrorReporter = std::function<void(const QString& message)>;

    explicit TKVSysReg(const QString& rootPath);
    ~TKVSysReg();
    TKVSysReg(const TKVSysReg&) = delete;
    TKVSysReg& operator=(const TKVSysReg&) = delete;

    // The one process-wide store: created at start-up, freed at the end.
    // Instance is nullptr while none exists.
    static TKVSysReg& Create(const QString& rootPath = DefaultRootPath);
    static void Free();
    static TKVSysReg* Instance();

    // The folders that stand for the two roots. By default the user's
    // configuration folder and the first system configuration folder
    // (normally /etc/xdg); tests point them elsewhere.
    static QString DefaultUserFolder();
    static QString DefaultMachineFolder();
    const QString& UserFolder() const { return m_userFolder; }
    void SetUserFolder(const QString& folder) { m_userFolder = folder; }
    const QString& MachineFolder() const { return m_machineFolder; }
    void SetMachineFolder(const QString& folder) { m_machineFolder = folder; }

    const QString& RootPath() const { return m_rootPath; }
    const QString& AppKey() const { return m_appKey; }
    // Stored with leading and trailing blanks removed.
    void SetAppKey(const QString& text);

    // The row of that index; raises ERangeError for an index the table does
    // not hold.
    static const TKVRegistryInfoEntry& RegistryInfo(int index);
    // Root path + application key + "\" + sub-path [+ "\" + Sub] for rows
    // below the application key, else root path + sub-path [+ "\" + Sub].
    QString KeyPath(int index, const QString& sub = QString()) const;
    // The file that holds a key of a root.
    QString KeyFile(TKVRootKey root, const QString& keyPath) const;

    // Opens the row's key (read from its file; created when first written).
    void OpenGroup(int index, const QString& sub = QString());
    void CloseGroup();
    bool IsGroupOpen() const { return m_open; }
    bool ValueExists(const QString& name) const;

    // A missing value gives Default. A value of the wrong type gives Default,
    // which is also written back so that the store repairs itself.
    bool ReadBoolDefault(const QString& name, bool defaultValue);
    int ReadIntDefault(const QString& name, int defaultValue);
    QString ReadStringDefault(const QString& name, const QString& defaultValue);

    // Write into the open key. When the value cannot be saved, a warning to
    // the error reporter names it (once per key and value in a run) and the
    // program goes on.
    // The result says whether the value was saved.
    bool WriteBoolWarn(const QString& name, bool value);
    bool WriteIntWarn(const QString& name, int value);
    bool WriteStringWarn(const QString& name, const QString& value);

    void SetErrorReporter(TErrorReporter reporter) { m_errorReporter = std::move(reporter); }

    // The warning text for a value that was not saved.
    static QString NotSavedText(const QString& name);

private:
    bool SaveOrWarn(const QString& name);

    TErrorReporter m_errorReporter;
    QString m_rootPath;
    QString m_appKey;
    QString m_userFolder;
    QString m_machineFolder;
    bool m_open = false;
    QString m_openFile;
    QString m_openKeyPath;
    TKVSettingsFile m_group;
    std::set<QString> m_warned;
};
