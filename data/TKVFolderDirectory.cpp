// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVFolderDirectory.h"

#include "platform/TStream.h"

#include <QDir>
#include <QFile>

// Serves a disk folder's files through the directory interface: QDir supplies the names in sorted
// order, and a stream is made by looking up the name at an index and joining it to the folder
// path.
TKVFolderDirectory::TKVFolderDirectory(const QString& path)
    : TKVDirectory(path, nullptr)
    , m_path(path)
{
}

void TKVFolderDirectory::ReadDirectory()
{
    TKVDirectory::ReadDirectory();
    const QStringList names = QDir(m_path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        m_files->Add(std::make_unique<TKVFileElement>(name, this));
}

std::unique_ptr<TStream> TKVFolderDirectory::CreateFileStream(int index) const
{
    auto& self = const_cast<TKVFolderDirectory&>(*this);
    const QString fileName = QDir(m_path).filePath(self.GetFile(index)->Name());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // readAll copies the content, so the stream does not need the QFile, which closes on return.
    return std::make_unique<TMemoryStream>(file.readAll());
}
