// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The directory tree of a ZIP archive. The root owns the archive reader (with
// the traditional ZIP password for encrypted entries) and builds the tree
// from the archive's central directory on first access; sub-directories come
// from the paths of the entries. No entry is inflated until its stream is
// asked for.

#include "data/TKVDirectory.h"
#include "data/TKVZipArchive.h"

class TKVZipSubDir : public TKVDirectory {
public:
    TKVZipSubDir(const QString& name, TKVDirectory* parent)
        : TKVDirectory(name, parent)
    {
    }

    // A new memory stream with the inflated content of file Index; raises
    // EZipError when the entry cannot be read.
    std::unique_ptr<TStream> CreateFileStream(int index) const override;
    virtual const TKVZipArchive& GetUnZipper() const;
    // The path of this directory inside the archive ("a/b"), empty for the root.
    virtual QString GetPath() const;
};

class TKVZipDirectory : public TKVZipSubDir {
public:
    // Opens FileName as a ZIP archive; raises EZipError when it cannot.
    TKVZipDirectory(const QString& fileName, const QByteArray& password);

    void SetName(const QString& value) override;
    std::unique_ptr<TStream> CreateFileStream(int index) const override;
    const TKVZipArchive& GetUnZipper() const override { return m_archive; }
    QString GetPath() const override { return QString(); }
    const QByteArray& Password() const { return m_password; }
    // How many times the archive directory was read into the tree.
    int ReadCount() const { return m_readCount; }

protected:
    void ReadDirectory() override;

private:
    TKVZipArchive m_archive;
    QByteArray m_password;
    int m_readCount = 0;
};
