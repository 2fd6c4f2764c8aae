// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of one folder on disk as a directory element, so that what reads
// pictures from the picture archive reads them from a folder the same way.
// Only the folder's own files are listed; the list is read on first access
// and again after Clear.

#include "data/TKVDirectory.h"

class TKVFolderDirectory : public TKVDirectory {
public:
    explicit TKVFolderDirectory(const QString& path);

    const QString& Path() const { return m_path; }
    // A memory stream of file Index's content; raises EFOpenError when the
    // file cannot be read.
    std::unique_ptr<TStream> CreateFileStream(int index) const override;

protected:
    void ReadDirectory() override;

private:
    QString m_path;
};
