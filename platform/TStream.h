// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Byte streams with a position, as the resource, cipher and sound code pass
// them around: an abstract stream, a growable memory stream and a file stream.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to Count bytes at the position; returns how many were read.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes Count bytes at the position; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t size) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // Reads or writes exactly Count bytes, raising EReadError/EWriteError otherwise.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies Count bytes from Source at its position (0: the whole of Source from its
    // start), returns the number copied.
    int64_t CopyFrom(TStream& source, int64_t count);
    // The bytes from the position to the end.
    QByteArray ReadAll();
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override { return m_bytes.size(); }
    void SetSize(int64_t size) override;

    const QByteArray& Bytes() const { return m_bytes; }
    const char* Memory() const { return m_bytes.constData(); }
    void Clear();
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

private:
    void GrowZeroFilled(int64_t size);

    QByteArray m_bytes;
    int64_t m_position = 0;
};

enum class TFileMode { fmOpenRead, fmCreate, fmOpenReadWrite };

class TFileStream : public TStream {
public:
    // Raises EFOpenError when the file cannot be opened.
    TFileStream(const QString& fileName, TFileMode mode);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override { return m_file.size(); }
    void SetSize(int64_t size) override;

private:
    QFile m_file;
};
