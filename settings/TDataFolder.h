// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the program's data files lie. A distribution's package keeps them
// apart from the program and names their folder in the machine-wide
// attributes: GenericDataPath, for the program that ExecPathName names. A
// program installed into any other prefix (lib/quilo/ beside share/quilo/)
// finds them in that prefix's share/quilo/; any other program, in its build
// folder for one, beside itself.

#include <QString>

class TKVProgramSettings;

class TDataFolder {
public:
    // The data folder of an installation, seen from its program's folder.
    static inline const QString SharedFromProgram = QStringLiteral("../../share/quilo/");

    // The folder for the program at ExecutablePath, given the attributes.
    static TDataFolder Choose(
        const QString& executablePath, const QString& genericDataPath, const QString& installedProgram);
    // The same with the attributes read from the settings' machine-wide store.
    static TDataFolder Find(const QString& executablePath, TKVProgramSettings& settings);

    // The folder, with a trailing delimiter.
    const QString& Path() const { return m_path; }
    // The data belong to an installation, apart from the program: they are
    // only read, whoever runs the program.
    bool IsInstalled() const { return m_installed; }

private:
    TDataFolder(const QString& path, bool installed);

    QString m_path;
    bool m_installed;
};
