// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TStream.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

// Turns a short Read into an exception. The bytes read before the shortfall are already in the
// buffer and the position has moved past them. A count of 0 or less does nothing.
void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // The source is rewound, so its earlier position is lost; an empty source then copies nothing.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char chunk[64 * 1024];
    int64_t copied = 0;
    while (copied < count) {
        // 150000 bytes go in pieces of 65536, 65536 and 18928.
        const int64_t want = std::min<int64_t>(sizeof chunk, count - copied);
        // Raises EReadError if the source ends before count bytes; the pieces copied until then
        // stay written.
        source.ReadBuffer(chunk, want);
        WriteBuffer(chunk, want);
        copied += want;
    }
    return copied;
}

QByteArray TStream::ReadAll()
{
    // A position past the end gives 0 here, not a negative size.
    const int64_t remaining = std::max<int64_t>(0, Size() - Position());
    QByteArray bytes(remaining, Qt::Uninitialized);
    // Read may deliver less than was asked for; the cut drops the tail that was never filled.
    bytes.truncate(Read(bytes.data(), remaining));
    return bytes;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t available = std::max<int64_t>(0, m_bytes.size() - m_position);
    // A negative count, or a position past the end, reads nothing and leaves the position alone.
    const int64_t n = std::clamp<int64_t>(count, 0, available);
    if (n > 0)
        std::memcpy(buffer, m_bytes.constData() + m_position, n);
    m_position += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = m_position + count;
    // The position may lie past the end after a Seek. With 4 bytes held and the position at 10,
    // writing 2 grows the stream to 12, and bytes 4 to 9 read as zeros.
    if (end > m_bytes.size())
        GrowZeroFilled(end);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = m_position;
    else if (origin == TSeekOrigin::soEnd)
        base = m_bytes.size();
    // Bounded at the start only: a place past the end is allowed, and the size changes no sooner
    // than the next Write.
    m_position = std::max<int64_t>(0, base + offset);
    return m_position;
}

void TMemoryStream::GrowZeroFilled(int64_t size)
{
    // QByteArray leaves grown bytes uninitialised; a gap left by seeking past the
    // end must read back as zeros, not as stale memory.
    const int64_t old = m_bytes.size();
    m_bytes.resize(size);
    if (size > old)
        std::memset(m_bytes.data() + old, 0, size_t(size - old));
}

void TMemoryStream::SetSize(int64_t size)
{
    GrowZeroFilled(std::max<int64_t>(0, size));
    // After shrinking, the position moves back to the new end, so that the next Write appends
    // there and opens no gap.
    m_position = std::min<int64_t>(m_position, m_bytes.size());
}

void TMemoryStream::Clear()
{
    m_bytes.clear();
    m_position = 0;
}

void TMemoryStream::LoadFromFile(const QString& fileName)
{
    // Opened before Clear, so a file that cannot be opened raises its error with the old contents
    // still in place. After loading, the position is 0.
    TFileStream file(fileName, TFileMode::fmOpenRead);
    Clear();
    m_bytes = file.ReadAll();
}

void TMemoryStream::SaveToFile(const QString& fileName) const
{
    TFileStream file(fileName, TFileMode::fmCreate);
    file.WriteBuffer(m_bytes.constData(), m_bytes.size());
}

TFileStream::TFileStream(const QString& fileName, TFileMode mode)
    : m_file(fileName)
{
    QIODevice::OpenMode flags = QIODevice::ReadOnly;
    // Creating empties an existing file as soon as it is opened. Reading needs the file to exist,
    // while ReadWrite creates a missing one.
    if (mode == TFileMode::fmCreate)
        flags = QIODevice::WriteOnly | QIODevice::Truncate;
    else if (mode == TFileMode::fmOpenReadWrite)
        flags = QIODevice::ReadWrite;
    if (!m_file.open(flags))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, m_file.errorString()));
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    // QFile reports an error as -1; it becomes 0 here, so ReadBuffer sees a short count and raises
    // EReadError.
    return count <= 0 ? 0 : std::max<int64_t>(0, m_file.read(static_cast<char*>(buffer), count));
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    return count <= 0 ? 0 : std::max<int64_t>(0, m_file.write(static_cast<const char*>(buffer), count));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = m_file.pos();
    else if (origin == TSeekOrigin::soEnd)
        base = m_file.size();
    m_file.seek(std::max<int64_t>(0, base + offset));
    // Read back from the file, so the caller learns the position it really has.
    return m_file.pos();
}

void TFileStream::SetSize(int64_t size) { m_file.resize(size); }
