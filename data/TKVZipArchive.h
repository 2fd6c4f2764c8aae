// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Read access to a ZIP archive: its directory of entries, look-up by name
// without regard to letter case, and decompression of one entry into a stream,
// with optional traditional ZIP password decryption. The archive's directory is
// read once when it is opened; entries are decompressed only when asked for.

#include "platform/Exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

class TStream;

// A ZIP archive that cannot be opened or an entry that cannot be extracted
// (missing, damaged, wrong password, too large).
QUILO_DECLARE_EXCEPTION(EZipError, Exception);

// One entry of an archive's directory, as stored.
struct TKVZipEntry {
    QString Name;
    int64_t Size = 0;
    int64_t CompressedSize = 0;
    uint32_t ExternalAttributes = 0;
    // MS-DOS date in the high 16 bits and time in the low 16 bits.
    uint32_t DosDateTime = 0;
    bool Encrypted = false;

    bool IsDirectory() const { return Name.endsWith(u'/') || Name.endsWith(u'\\'); }
    // The MS-DOS date and time as a local date-time; invalid when the stored value is.
    QDateTime DateTime() const;
};

class TKVZipArchive {
public:
    // An entry larger than this is refused before anything is inflated, so that a
    // damaged or hostile directory cannot make us allocate without bound.
    static constexpr int64_t MaxEntrySize = 64LL * 1024 * 1024;

    TKVZipArchive() = default;
    ~TKVZipArchive();
    TKVZipArchive(const TKVZipArchive&) = delete;
    TKVZipArchive& operator=(const TKVZipArchive&) = delete;

    // Opens the file as a ZIP archive whatever its extension and reads its
    // directory. Raises EZipError when the file is missing, not a ZIP archive or
    // damaged; the archive is then left closed.
    void Open(const QString& fileName);
    void Close();
    bool IsOpen() const { return m_zip != nullptr; }
    const QString& FileName() const { return m_fileName; }

    // The traditional ZIP password used for encrypted entries (bytes, no terminator).
    void SetPassword(const QByteArray& password) { m_password = password; }
    const QByteArray& Password() const { return m_password; }

    int Count() const { return int(m_entries.size()); }
    const std::vector<TKVZipEntry>& Entries() const { return m_entries; }
    // Raises ERangeError for an index outside the directory.
    const TKVZipEntry& Entry(int index) const;
    // The index of the first entry, in archive order, whose stored name equals
    // Name without regard to letter case; -1 when there is none.
    int FindEntry(const QString& name) const;

    // The decompressed content of an entry. Raises EZipError when the entry
    // cannot be read (wrong or missing password, damaged data, too large).
    QByteArray ExtractToBytes(int index) const;
    // Appends the decompressed content at the stream's position. Nothing is
    // written when extraction fails.
    void ExtractToStream(int index, TStream& stream) const;
    // As above for the entry found by FindEntry; a missing entry raises EZipError.
    void ExtractToStream(const QString& name, TStream& stream) const;

private:
    struct zip* m_zip = nullptr;
    QString m_fileName;
    QByteArray m_password;
    std::vector<TKVZipEntry> m_entries;
};
