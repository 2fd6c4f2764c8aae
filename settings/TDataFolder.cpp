// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TDataFolder.h"

#include "data/KVUtils.h"
#include "settings/TKVProgramSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The program the attributes speak of, however either path is spelled.
bool SameProgram(const QString& executablePath, const QString& installedProgram)
{
    if (installedProgram.isEmpty())
        return false;
    // canonicalFilePath resolves links and gives an empty string for a file that does not exist;
    // without the test for empty below, two missing files would count as the same program.
    const QString running = QFileInfo(executablePath).canonicalFilePath();
    return !running.isEmpty() && running == QFileInfo(installedProgram).canonicalFilePath();
}

}

// cleanPath drops a trailing slash, so the delimiter is added after it.
TDataFolder::TDataFolder(const QString& path, bool installed)
    : m_path(IncludeBackslash(QDir::cleanPath(path)))
    , m_installed(installed)
{
}

TDataFolder TDataFolder::Choose(
    const QString& executablePath, const QString& genericDataPath, const QString& installedProgram)
{
    if (!genericDataPath.isEmpty() && SameProgram(executablePath, installedProgram))
        return TDataFolder(genericDataPath, true);
    const QString programFolder = QFileInfo(executablePath).absolutePath();
    // For a program in /usr/lib/quilo this gives /usr/lib/quilo/../../share/quilo/, which the
    // constructor shortens to /usr/share/quilo/. If that folder does not exist, the program's own
    // folder is taken.
    const QString shared = QDir(programFolder).filePath(SharedFromProgram);
    if (QFileInfo(shared).isDir())
        return TDataFolder(shared, true);
    return TDataFolder(programFolder, false);
}

TDataFolder TDataFolder::Find(const QString& executablePath, TKVProgramSettings& settings)
{
    return Choose(executablePath, settings.GenericDataPath(), settings.ExecPathName());
}
