// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TOptionsFolder.h"

#include "data/KVUtils.h"
#include "data/TUserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool InOwnGroups(gid_t group)
{
    if (group == getegid())
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int found = getgroups(count, groups.data());
    for (int i = 0; i < found; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

// The bits that apply to this user, read as they are written: the
// administrator, who may write anywhere, is treated like any owner, so that
// a folder made read-only stays untouched whoever runs the program.
bool PermissionBitsAllowWriting(const struct stat& status)
{
    if (status.st_uid == geteuid())
        return (status.st_mode & S_IWUSR) != 0;
    if (InOwnGroups(status.st_gid))
        return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

QString ExistingFolderAtOrAbove(const QString& folder)
{
    QDir dir(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!dir.exists() && !dir.isRoot())
        dir.setPath(QDir::cleanPath(dir.absoluteFilePath(QStringLiteral(".."))));
    return dir.path();
}

// Makes the user's folder and gives it the shipped file on first use. The
// copy keeps the shipped file's read-only bits, which must not stop the
// teacher's next Save.
QString PrepareUserFolder(const QString& userFolder, const QString& programFolder, const QString& shippedFileName)
{
    QDir().mkpath(userFolder);
    const QString copy = QDir(userFolder).filePath(shippedFileName);
    const QString shipped = QDir(programFolder).filePath(shippedFileName);
    if (!QFileInfo::exists(copy) && QFileInfo(shipped).isFile() && QFile::copy(shipped, copy))
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return IncludeBackslash(userFolder);
}

}

QString TOptionsFolder::Choose(const QString& variableDataPath, const QString& execDir, const QString& shippedFileName,
    const QString& userDataFolder, TDataFiles dataFiles)
{
    if (!variableDataPath.isEmpty() && QDir(variableDataPath).exists())
        return IncludeBackslash(variableDataPath);
    const QString programFolder = execDir + FolderName + u'/';
    if (dataFiles == TDataFiles::BesideProgram && IsWritable(programFolder))
        return programFolder;
    return PrepareUserFolder(QDir(userDataFolder).filePath(FolderName), programFolder, shippedFileName);
}

QString TOptionsFolder::DefaultUserDataFolder() { return TUserDataFolder::Path(); }

bool TOptionsFolder::IsWritable(const QString& folder)
{
    const QByteArray path = QFile::encodeName(ExistingFolderAtOrAbove(folder));
    struct stat status { };
    if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // access() answers for the file system too: a read-only mount refuses.
    return PermissionBitsAllowWriting(status) && ::access(path.constData(), W_OK | X_OK) == 0;
}
