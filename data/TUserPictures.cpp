#include "data/TUserPictures.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>
#include <memory>

QString TUserPictures::DefaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Pictures"));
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
