// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVZipDirectory.h"

#include "platform/TStream.h"

#include <QRegularExpression>

namespace {

// Presents the flat entry list of a ZIP archive as a tree of directories and files, and inflates
// single entries on request. ReadDirectory builds the nodes and stores in each file the index of
// its entry; CreateFileStream later passes that file to Extract together with the root's archive
// reader. Sub-directories hold no reader of their own and climb the Parent chain to the root for
// it. SetName opens the archive, so it has to run with a file name before the tree is read.
std::unique_ptr<TStream> Extract(const TKVZipArchive& archive, const TKVFileElement& file, const QString& entryName)
{
    if (file.EntryIndex >= 0)
        return std::make_unique<TMemoryStream>(archive.ExtractToBytes(file.EntryIndex));
    auto stream = std::make_unique<TMemoryStream>();
    archive.ExtractToStream(entryName, *stream);
    stream->SetPosition(0);
    return stream;
}

}

std::unique_ptr<TStream> TKVZipSubDir::CreateFileStream(int index) const
{
    auto& self = const_cast<TKVZipSubDir&>(*this);
    const TKVFileElement* file = self.GetFile(index);
    return Extract(GetUnZipper(), *file, GetPath() + QLatin1Char('/') + file->Name());
}

const TKVZipArchive& TKVZipSubDir::GetUnZipper() const
{
    // The cast holds because ReadDirectory creates sub-directories only below the root or below
    // other TKVZipSubDir nodes. The climb ends at the root's override, which returns its own
    // reader.
    return static_cast<const TKVZipSubDir*>(Parent)->GetUnZipper();
}

QString TKVZipSubDir::GetPath() const
{
    const QString parentPath = static_cast<const TKVZipSubDir*>(Parent)->GetPath();
    return parentPath.isEmpty() ? Name() : parentPath + QLatin1Char('/') + Name();
}

TKVZipDirectory::TKVZipDirectory(const QString& fileName, const QByteArray& password)
    : TKVZipSubDir(QString(), nullptr)
    , m_password(password)
{
    if (!fileName.isEmpty())
        SetName(fileName);
}

void TKVZipDirectory::SetName(const QString& value)
{
    if (value == Name())
        return;
    TKVDirectory::SetName(value);
    m_archive.Close();
    m_archive.Open(value);
    m_archive.SetPassword(m_password);
}

std::unique_ptr<TStream> TKVZipDirectory::CreateFileStream(int index) const
{
    auto& self = const_cast<TKVZipDirectory&>(*this);
    const TKVFileElement* file = self.GetFile(index);
    return Extract(m_archive, *file, file->Name());
}

void TKVZipDirectory::ReadDirectory()
{
    TKVDirectory::ReadDirectory();
    ++m_readCount;
    for (int e = 0; e < m_archive.Count(); ++e) {
        const TKVZipEntry& entry = m_archive.Entry(e);
        // Either slash separates, and empty parts are dropped, so "/a//b.txt" gives the words "a"
        // and "b.txt".
        const QStringList words = entry.Name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
        // A name that ends in a separator names only directories.
        const qsizetype dirCount = entry.IsDirectory() ? words.size() : words.size() - 1;
        TKVDirectory* dir = this;
        for (qsizetype w = 0; w < dirCount; ++w) {
            // Entries that share a path share its nodes: "a/x" creates "a", and "a/y" finds it
            // again.
            TKVDirectory* sub = dir->FindSubDir(words[w]);
            if (!sub)
                sub = dir->GetSubDirs().Add(std::make_unique<TKVZipSubDir>(words[w], dir));
            dir = sub;
        }
        if (entry.IsDirectory() || words.isEmpty())
            continue;
        auto file = std::make_unique<TKVFileElement>(words.last(), dir);
        file->Attributes = entry.ExternalAttributes;
        file->DateTime = entry.DateTime();
        file->EntryIndex = e;
        dir->GetFiles().Add(std::move(file));
    }
}
