#pragma once

// Where the teacher's options files live. The installation may name a folder
// (VariableDataPath); otherwise it is Files/ beside the program, as long as
// the user may write there. An installed program's folder is read-only, and
// nothing is ever written into it: its users keep their options in a Files
// folder in their own data location, which starts with a copy of the options
// file shipped beside the program.

#include <QString>

class TOptionsFolder {
public:
    static inline const QString FolderName = QStringLiteral("Files");

    // The options folder with a trailing delimiter. ShippedFileName is the
    // options file copied from the program's Files/ into the user's folder
    // when that folder is used and does not hold it yet.
    static QString Choose(const QString& variableDataPath, const QString& execDir, const QString& shippedFileName,
        const QString& userDataFolder = DefaultUserDataFolder());

    // The program's own folder in the user's data location
    // (~/.local/share/kestrova/Quilo), beside its settings' folder name.
    static QString DefaultUserDataFolder();

    // Whether the current user may create and change files in Folder: its
    // permission bits must allow it, for the administrator too, and its file
    // system must be writable. A folder that does not exist is judged by the
    // nearest folder above it that does.
    static bool IsWritable(const QString& folder);
};
