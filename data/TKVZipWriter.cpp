// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVZipWriter.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <zip.h>

namespace {

// The time libzip derives from MS-DOS fields (local time), so that converting
// it back gives the same fields.
time_t TimeFromDos(uint32_t dosDateTime)
{
    const uint32_t date = dosDateTime >> 16;
    const uint32_t time = dosDateTime & 0xFFFF;
    std::tm local {};
    local.tm_year = int((date >> 9) & 127) + 80;
    local.tm_mon = int((date >> 5) & 15) - 1;
    local.tm_mday = int(date & 31);
    local.tm_hour = int((time >> 11) & 31);
    local.tm_min = int((time >> 5) & 63);
    local.tm_sec = int((time << 1) & 62);
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// An entry's bytes as a libzip source that reports the entry's own time stamp.
// libzip's buffer source reports the time it was made, and the traditional
// encryption header takes its check byte from the source's time while the
// directory records the time stamp we set, so the two must agree or readers
// reject the password.
struct EntrySource {
    QByteArray Bytes;
    time_t ModifiedTime = 0;
    zip_uint64_t Position = 0;
    zip_error_t Error {};

    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* source = static_cast<EntrySource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            source->Position = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n
                = std::min<zip_uint64_t>(length, zip_uint64_t(source->Bytes.size()) - source->Position);
            if (n > 0)
                std::memcpy(data, source->Bytes.constData() + source->Position, n);
            source->Position += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = zip_uint64_t(source->Bytes.size());
            stat->mtime = source->ModifiedTime;
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->Error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->Error);
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            zip_error_set(&source->Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

}

TKVZipWriter::TKVZipWriter(const QString& fileName)
    : m_fileName(fileName)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (m_zip == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw EZipError(QStringLiteral("Cannot create archive \"%1\": %2").arg(fileName, reason));
    }
}

TKVZipWriter::~TKVZipWriter()
{
    if (m_zip != nullptr)
        zip_discard(m_zip);
}

void TKVZipWriter::AddEntry(const QString& name, const QByteArray& data, const QByteArray& password, bool compress)
{
    if (m_zip == nullptr)
        throw EZipError(QStringLiteral("Archive \"%1\" is already written").arg(m_fileName));
    if (password.contains('\0'))
        throw EZipError(QStringLiteral("A ZIP password cannot contain a zero byte"));

    // libzip deletes the entry source once the archive is written or discarded.
    auto* entrySource = new EntrySource { data, TimeFromDos(m_dosDateTime) };
    zip_error_init(&entrySource->Error);
    zip_source_t* source = zip_source_function(m_zip, &EntrySource::Callback, entrySource);
    if (source == nullptr) {
        zip_error_fini(&entrySource->Error);
        delete entrySource;
        throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    }
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    }
    const auto entry = zip_uint64_t(index);
    const bool ok
        = zip_set_file_compression(m_zip, entry, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 9 : 0) == 0
        && zip_file_set_dostime(
               m_zip, entry, zip_uint16_t(m_dosDateTime & 0xFFFF), zip_uint16_t(m_dosDateTime >> 16), 0)
            == 0
        && (password.isEmpty() || zip_file_set_encryption(m_zip, entry, ZIP_EM_TRAD_PKWARE, password.constData()) == 0);
    if (!ok)
        throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
}

void TKVZipWriter::Commit()
{
    if (m_zip == nullptr)
        throw EZipError(QStringLiteral("Archive \"%1\" is already written").arg(m_fileName));
    // libzip writes no file at all for an archive without entries, so the empty
    // archive (its end-of-directory record alone) is written here.
    if (zip_get_num_entries(m_zip, 0) == 0) {
        zip_discard(m_zip);
        m_zip = nullptr;
        QFile file(m_fileName);
        const QByteArray endOfDirectory = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(endOfDirectory) != endOfDirectory.size())
            throw EZipError(QStringLiteral("Cannot write archive \"%1\": %2").arg(m_fileName, file.errorString()));
        return;
    }
    if (zip_close(m_zip) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(m_zip));
        zip_discard(m_zip);
        m_zip = nullptr;
        throw EZipError(QStringLiteral("Cannot write archive \"%1\": %2").arg(m_fileName, reason));
    }
    m_zip = nullptr;
}
