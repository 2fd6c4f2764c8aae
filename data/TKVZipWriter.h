// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes a new ZIP archive for the data tool and the tests: entries are added
// from memory, deflated or stored, optionally protected with the traditional
// ZIP password, and all carry one fixed time stamp so that rebuilding the same
// data gives the same directory. The file appears only when Commit succeeds.

#include "data/TKVZipArchive.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TKVZipWriter {
public:
    // 1 January 1980, 00:00: the earliest MS-DOS time stamp.
    static constexpr uint32_t DefaultDosDateTime = 0x00210000;

    // Raises EZipError when the file cannot be created.
    explicit TKVZipWriter(const QString& fileName);
    ~TKVZipWriter();
    TKVZipWriter(const TKVZipWriter&) = delete;
    TKVZipWriter& operator=(const TKVZipWriter&) = delete;

    // MS-DOS date (high 16 bits) and time (low 16 bits) given to entries added later.
    void SetDosDateTime(uint32_t dosDateTime) { m_dosDateTime = dosDateTime; }

    // Adds an entry; a non-empty Password encrypts it with the traditional ZIP
    // scheme (the password must hold no zero byte). Raises EZipError.
    void AddEntry(const QString& name, const QByteArray& data, const QByteArray& password = {}, bool compress = true);
    // Writes the archive to disk; raises EZipError. Without a Commit the
    // destructor discards everything.
    void Commit();

private:
    struct zip* m_zip = nullptr;
    QString m_fileName;
    uint32_t m_dosDateTime = DefaultDosDateTime;
};
