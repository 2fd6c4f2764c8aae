// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A read-only tree of named elements over the contents of an archive: file
// elements that hand out a stream of their content, and directories holding
// sorted lists of files and sub-directories, read on first access. Names
// compare by their upper-cased form, so 'A.bmp' sorts before 'a.pci.xml'.

#include "data/DataErrors.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TStream;
class TKVDirectory;

// Compares two names without regard to letter case (upper-cased, then code by code).
int CompareElementNames(const QString& a, const QString& b);

class TKVBaseElement {
public:
    explicit TKVBaseElement(QString name = {})
        : m_name(std::move(name))
    {
    }
    virtual ~TKVBaseElement() = default;
    TKVBaseElement(const TKVBaseElement&) = delete;
    TKVBaseElement& operator=(const TKVBaseElement&) = delete;

    const QString& Name() const { return m_name; }
    virtual void SetName(const QString& value);

    // Free for the owner's use.
    int32_t Data = 0;

protected:
    QString m_name;
};

// An owning list of elements kept sorted by name; an added element goes after
// any of equal name, and Find gives the first of equal names.
template <class T> class TKVElementList {
public:
    int Count() const { return int(m_items.size()); }
    T* operator[](int index) const
    {
        if (index < 0 || index >= Count())
            throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
        return m_items[size_t(index)].get();
    }
    // The index of the first element named Name, or -1.
    int IndexOf(const QString& name) const
    {
        const int pos = LowerBound(name);
        return pos < Count() && CompareElementNames(m_items[size_t(pos)]->Name(), name) == 0 ? pos : -1;
    }
    T* Find(const QString& name) const
    {
        const int i = IndexOf(name);
        return i < 0 ? nullptr : m_items[size_t(i)].get();
    }
    // The index after the last element whose name is not above Name.
    int InsertPos(const QString& name) const
    {
        int low = 0;
        int high = Count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (CompareElementNames(m_items[size_t(mid)]->Name(), name) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }
    T* Add(std::unique_ptr<T> item)
    {
        const int pos = InsertPos(item->Name());
        m_items.insert(m_items.begin() + pos, std::move(item));
        return m_items[size_t(pos)].get();
    }
    void Replace(int index, std::unique_ptr<T> item) { m_items[size_t(index)] = std::move(item); }
    int IndexOfItem(const T* item) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_items[size_t(i)].get() == item)
                return i;
        }
        return -1;
    }

private:
    int LowerBound(const QString& name) const
    {
        int low = 0;
        int high = Count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (CompareElementNames(m_items[size_t(mid)]->Name(), name) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }

    std::vector<std::unique_ptr<T>> m_items;
};

class TKVFileElement : public TKVBaseElement {
public:
    TKVFileElement(QString name, TKVDirectory* parent)
        : TKVBaseElement(std::move(name))
        , Parent(parent)
    {
    }

    // A new stream of the file's content, positioned at 0.
    virtual std::unique_ptr<TStream> CreateStream() const;

    uint32_t Attributes = 0;
    QDateTime DateTime;
    TKVDirectory* Parent = nullptr;
    // The position of the file's entry in its archive, -1 when unknown.
    int EntryIndex = -1;
};

class TKVDirectory : public TKVFileElement {
public:
    explicit TKVDirectory(const QString& name = {}, TKVDirectory* parent = nullptr);
    ~TKVDirectory() override;

    void SetName(const QString& value) override;

    TKVFileElement* GetFile(int index);
    TKVElementList<TKVFileElement>& GetFiles();
    TKVFileElement* FindFile(const QString& name);
    TKVDirectory* GetSubDir(int index);
    TKVElementList<TKVDirectory>& GetSubDirs();
    TKVDirectory* FindSubDir(const QString& name);
    bool IsRead() const { return m_files != nullptr; }

    virtual void Clear();
    virtual std::unique_ptr<TStream> CreateFileStream(int index) const = 0;

protected:
    // Creates the empty lists; descendants then fill them.
    virtual void ReadDirectory();
    void EnsureRead();

    std::unique_ptr<TKVElementList<TKVFileElement>> m_files;
    std::unique_ptr<TKVElementList<TKVDirectory>> m_subDirs;
};
