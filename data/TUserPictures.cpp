// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TUserPictures.h"

#include "data/TUserDataFolder.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>
#include <map>
#include <memory>

QString TUserPictures::DefaultFolder() { return QDir(TUserDataFolder::Path()).filePath(QStringLiteral("Pictures")); }

QString TUserPictures::EarlierFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quilo/Pictures");
}

TUserPictures::TUserPictures(QString folder)
    : m_folder(std::move(folder))
{
}

QString TUserPictures::FilePath(const QString& fileName) const { return QDir(m_folder).filePath(fileName); }

QString TUserPictures::Save(const QString& name, const QByteArray& bitmap, const std::vector<TQuiloPoint>& points) const
{
    QByteArray colourFile;
    try {
        colourFile = TQuiloFile::ColourFileBytes(name, TQuiloFile::Crc32(bitmap), points);
    } catch (const Exception& e) {
        return e.Message();
    }
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(m_folder));

    // Both files are written out in full before either replaces its old
    // version: a disk that fills up stops the save before anything changed.
    struct TFile {
        QString Path;
        const QByteArray* Bytes;
        std::unique_ptr<QSaveFile> File;
    };
    std::array<TFile, 2> files { { { FilePath(TQuiloFile::BitmapName(name)), &bitmap, nullptr },
        { FilePath(TQuiloFile::ColourFileName(name)), &colourFile, nullptr } } };
    for (TFile& file : files) {
        file.File = std::make_unique<QSaveFile>(file.Path);
        if (!file.File->open(QIODevice::WriteOnly) || file.File->write(*file.Bytes) != file.Bytes->size()
            || !file.File->flush())
            return QStringLiteral("The file %1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(file.Path), file.File->errorString());
    }
    // The bitmap goes first: it is the picture's drawing, the same for every
    // colouring, so should the colour file fail after all, the previous
    // colouring still matches it.
    for (TFile& file : files)
        if (!file.File->commit())
            return QStringLiteral("The file %1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(file.Path), file.File->errorString());
    return QString();
}

QString TUserPictures::Remove(const QString& name) const
{
    for (const QString& fileName : { TQuiloFile::ColourFileName(name), TQuiloFile::BitmapName(name) }) {
        QFile file(FilePath(fileName));
        if (file.exists() && !file.remove())
            return QStringLiteral("The file %1 cannot be removed: %2")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
    return QString();
}

namespace {

// The picture a file belongs to: its name without ".pci.xml" or without its
// last extension, so that a bitmap and its colour file move together.
QString PictureOf(const QString& fileName)
{
    const QString colourSuffix = TQuiloFile::ColourFileName(QString());
    if (fileName.endsWith(colourSuffix, Qt::CaseInsensitive))
        return fileName.chopped(colourSuffix.size());
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool SameContents(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    return a.readAll() == b.readAll();
}

// Moves one file whose target does not exist. Where the earlier folder does
// not let the file go, it is copied: the copy in place is what counts, and
// the next move finds the earlier one the same and tries again to remove it.
bool MoveFile(const QString& from, const QString& to, QString& error)
{
    QFile file(from);
    if (file.rename(to))
        return true;
    if (QFile::copy(from, to)) {
        QFile::remove(from);
        return true;
    }
    error = file.errorString();
    return false;
}

}

TUserPictures::TMoveReport TUserPictures::MoveInFrom(const QString& earlierFolder) const
{
    TMoveReport report;
    const QDir earlier(earlierFolder);
    if (!earlier.exists() || QFileInfo(earlierFolder).canonicalFilePath() == QFileInfo(m_folder).canonicalFilePath())
        return report;
    const QStringList files = earlier.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (!files.isEmpty() && !QDir().mkpath(m_folder)) {
        report.Problems << QStringLiteral("The folder %1 cannot be made; the pictures stay in %2.")
                               .arg(QDir::toNativeSeparators(m_folder), QDir::toNativeSeparators(earlierFolder));
        return report;
    }
    std::map<QString, QStringList> pictures;
    for (const QString& file : files)
        pictures[PictureOf(file)] << file;
    for (const auto& [picture, pictureFiles] : pictures) {
        const auto clashes = std::find_if(pictureFiles.begin(), pictureFiles.end(), [&](const QString& file) {
            const QString target = FilePath(file);
            return QFileInfo::exists(target) && !SameContents(earlier.filePath(file), target);
        });
        if (clashes != pictureFiles.end()) {
            report.Problems << QStringLiteral("The picture %1 stays in %2: %3 holds a different %4.")
                                   .arg(picture, QDir::toNativeSeparators(earlierFolder),
                                       QDir::toNativeSeparators(m_folder), *clashes);
            continue;
        }
        for (const QString& file : pictureFiles) {
            const QString from = earlier.filePath(file);
            const QString to = FilePath(file);
            QString error;
            if (QFileInfo::exists(to))
                QFile::remove(from);
            else if (MoveFile(from, to, error))
                ++report.Moved;
            else
                report.Problems << QStringLiteral("The file %1 cannot be moved to %2: %3")
                                       .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(m_folder), error);
        }
    }
    // The earlier folder goes once nothing is left in it, and so does the
    // program's earlier data folder above it.
    if (earlier.rmdir(earlier.absolutePath())) {
        QDir parent(earlier.absolutePath());
        if (parent.cdUp())
            parent.rmdir(parent.absolutePath());
    }
    return report;
}
