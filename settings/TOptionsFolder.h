// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the teacher's options files live. The installation may name a folder
// (VariableDataPath); otherwise it is Files/ among the program's data files,
// as long as they lie beside the program and the user may write there. An
// installation's data are never written, by the administrator neither: its
// users keep their options in a Files folder in their own data location,
// which starts with a copy of the options file shipped among the data.

#include <QString>

class TOptionsFolder {
public:
    static inline const QString FolderName = QStringLiteral("Files");

    // Whether the data folder's Files/ may take the teacher's options.
    enum class TDataFiles { BesideProgram, Installed };

    // The options folder with a trailing delimiter. ShippedFileName is the
    // options file copied from the data folder's Files/ into the user's
    // folder when that folder is used and does not hold it yet.
    static QString Choose(const QString& variableDataPath, const QString& execDir, const QString& shippedFileName,
        const QString& userDataFolder = DefaultUserDataFolder(), TDataFiles dataFiles = TDataFiles::BesideProgram);

    // The program's own folder in the user's data location
    // (~/.local/share/kestrova/Quilo), beside its settings' folder name.
    static QString DefaultUserDataFolder();

    // Whether the current user may create and change files in Folder: its
    // permission bits must allow it, for the administrator too, and its file
    // system must be writable. A folder that does not exist is judged by the
    // nearest folder above it that does.
    static bool IsWritable(const QString& folder);
};
