// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVZipArchive.h"

#include "platform/TStream.h"

#include <QFile>
#include <ctime>
#include <memory>
#include <zip.h>

namespace {

QString ZipErrorText(int code)
{
    // A failed zip_open leaves no handle to ask, just a code, so a temporary error object supplies
    // the text. That object owns the text, which is therefore copied before zip_error_fini.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// libzip hands out the modification time already converted from the MS-DOS
// fields with the local time zone, so the fields are recovered the same way.
uint32_t DosDateTimeFromTime(time_t mtime)
{
    std::tm local {};
    // tm_year counts from 1900, so 80 to 207 means 1980 to 2107, all that the seven-bit year field
    // can hold. The 0 returned otherwise has month 0 and day 0, which DateTime() reports as
    // invalid.
    if (localtime_r(&mtime, &local) == nullptr || local.tm_year < 80 || local.tm_year > 207)
        return 0;
    // For 15 March 2024 this gives 44 << 9 | 3 << 5 | 15 = 0x586F.
    const uint32_t date = uint32_t(local.tm_year - 80) << 9 | uint32_t(local.tm_mon + 1) << 5 | uint32_t(local.tm_mday);
    // Seconds are kept in steps of two: 31 is stored as 15 and read back as 30.
    const uint32_t time = uint32_t(local.tm_hour) << 11 | uint32_t(local.tm_min) << 5 | uint32_t(local.tm_sec / 2);
    return date << 16 | time;
}

// Closes the entry on each way out of ExtractToBytes, the throws inside its read loop included.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}

QDateTime TKVZipEntry::DateTime() const
{
    const int date = int(DosDateTime >> 16);
    const int time = int(DosDateTime & 0xFFFF);
    const QDate day(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F);
    const QTime clock((time >> 11) & 0x1F, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    // The bit fields can hold more than a calendar allows: month 0 or 13 to 15, or a seconds field
    // of 30, which doubles to 60.
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock);
}

TKVZipArchive::~TKVZipArchive() { Close(); }

void TKVZipArchive::Open(const QString& fileName)
{
    Close();
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code);
    if (zip == nullptr)
        throw EZipError(QStringLiteral("Cannot open archive \"%1\": %2").arg(fileName, ZipErrorText(code)));

    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::vector<TKVZipEntry> entries;
    entries.reserve(size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0
            || zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &system, &attributes) != 0) {
            // The message belongs to the handle, so it is copied before the handle is discarded.
            // The handle is still local here and Close() would not free it.
            const QString reason = QString::fromUtf8(zip_strerror(zip));
            zip_discard(zip);
            throw EZipError(QStringLiteral("Cannot read the directory of archive \"%1\": %2").arg(fileName, reason));
        }
        TKVZipEntry entry;
        entry.Name = QString::fromUtf8(stat.name);
        // libzip's sizes are unsigned; without the cap a huge one would turn negative and pass the
        // MaxEntrySize test. An unknown size becomes 0, so extraction accepts such an entry only
        // when it is empty.
        entry.Size = (stat.valid & ZIP_STAT_SIZE) ? int64_t(std::min<zip_uint64_t>(stat.size, INT64_MAX)) : 0;
        entry.CompressedSize
            = (stat.valid & ZIP_STAT_COMP_SIZE) ? int64_t(std::min<zip_uint64_t>(stat.comp_size, INT64_MAX)) : 0;
        entry.ExternalAttributes = attributes;
        entry.DosDateTime = (stat.valid & ZIP_STAT_MTIME) ? DosDateTimeFromTime(stat.mtime) : 0;
        entry.Encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        entries.push_back(std::move(entry));
    }
    m_zip = zip;
    m_fileName = fileName;
    m_entries = std::move(entries);
}

void TKVZipArchive::Close()
{
    if (m_zip != nullptr)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_fileName.clear();
    m_entries.clear();
}

const TKVZipEntry& TKVZipArchive::Entry(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("Archive entry index out of bounds (%1)").arg(index));
    return m_entries[size_t(index)];
}

int TKVZipArchive::FindEntry(const QString& name) const
{
    // Separators are compared as stored: "a/b.bmp" does not find an entry named "a\b.bmp".
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray TKVZipArchive::ExtractToBytes(int index) const
{
    const TKVZipEntry& entry = Entry(index);
    if (!IsOpen())
        throw EZipError(QStringLiteral("Archive is not open"));
    if (entry.Size > MaxEntrySize)
        throw EZipError(QStringLiteral("Entry \"%1\" is too large (%2 bytes)").arg(entry.Name).arg(entry.Size));

    const char* password = m_password.isEmpty() ? nullptr : m_password.constData();
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index_encrypted(m_zip, zip_uint64_t(index), 0, password));
    if (!file)
        throw EZipError(
            QStringLiteral("Cannot extract \"%1\": %2").arg(entry.Name, QString::fromUtf8(zip_strerror(m_zip))));

    // One byte more than the directory promises is asked for, so that an entry
    // that inflates to more than its recorded size is caught as damaged.
    QByteArray bytes(qsizetype(entry.Size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // The request is at least one byte, because filled is at most entry.Size here, so a result
        // of 0 means the end of the data. With a recorded size of 10 the buffer has 11 bytes:
        // after 10 are read, one more is asked for, and receiving it proves the entry too long.
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        if (n < 0) {
            throw EZipError(QStringLiteral("Cannot extract \"%1\": %2")
                                .arg(entry.Name, QString::fromUtf8(zip_file_strerror(file.get()))));
        }
        if (n == 0)
            break;
        filled += qsizetype(n);
        if (filled > entry.Size)
            throw EZipError(QStringLiteral("Cannot extract \"%1\": the entry is longer than recorded").arg(entry.Name));
    }
    if (filled != entry.Size)
        throw EZipError(QStringLiteral("Cannot extract \"%1\": the entry is shorter than recorded").arg(entry.Name));
    bytes.truncate(filled);
    return bytes;
}

void TKVZipArchive::ExtractToStream(int index, TStream& stream) const
{
    const QByteArray bytes = ExtractToBytes(index);
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TKVZipArchive::ExtractToStream(const QString& name, TStream& stream) const
{
    const int index = FindEntry(name);
    if (index < 0)
        throw EZipError(QStringLiteral("Entry \"%1\" not found in archive \"%2\"").arg(name, m_fileName));
    ExtractToStream(index, stream);
}
