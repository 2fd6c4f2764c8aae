// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// String lists that persistent objects embed. TKVStringList is a list of texts
// (each with an optional object reference it does not own) that can be kept
// sorted without regard to letter case; TKVStringObjectList owns persistent
// objects stored under its strings and deep-copies them on Assign.

#include "data/TKVPersistent.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TKVStringList : public TPersistent {
    KV_DECLARE_CLASS(TKVStringList)

public:
    TKVStringList() = default;
    TKVStringList(std::initializer_list<QString> lines);
    ~TKVStringList() override = default;

    int Count() const { return int(m_strings.size()); }
    const QString& Strings(int index) const;
    const QString& operator[](int index) const { return Strings(index); }
    void Put(int index, const QString& s);
    const QStringList& List() const { return m_strings; }
    TPersistent* Objects(int index) const;

    // Adds S (in sorted position when the list is sorted); returns its index.
    int Add(const QString& s) { return AddObject(s, nullptr); }
    virtual int AddObject(const QString& s, TPersistent* object);
    void Insert(int index, const QString& s);
    virtual void Delete(int index);
    virtual void Clear();
    // Position of S, compared without regard to letter case; -1 when absent.
    int IndexOf(const QString& s) const;
    // Binary search of a sorted list: true and the index of S, or false and
    // the index where S would go.
    bool Find(const QString& s, int& index) const;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates duplicates) { m_duplicates = duplicates; }
    // The lines, each followed by a line break.
    QString Text() const;

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate() { --m_updateCount; }

    virtual bool IsEmpty() const;
    // Same strings in the same order, compared exactly.
    virtual bool Equals(const TKVStringList& other) const;
    // Adds S unchanged unless it is blank; returns its index or -1.
    virtual int AddNonEmpty(const QString& s);

    void Assign(const TPersistent* source) override;

protected:
    void CheckIndex(int index) const;
    void InsertItem(int index, const QString& s, TPersistent* object);
    void RemoveItem(int index);

private:
    QStringList m_strings;
    std::vector<TPersistent*> m_objects;
    bool m_sorted = false;
    TDuplicates m_duplicates = dupIgnore;
    int m_updateCount = 0;
};

class TKVStringObjectList : public TKVStringList {
    KV_DECLARE_CLASS(TKVStringObjectList)

public:
    TKVStringObjectList() { SetDuplicates(dupError); }
    ~TKVStringObjectList() override;
    TKVStringObjectList(const TKVStringObjectList&) = delete;
    TKVStringObjectList& operator=(const TKVStringObjectList&) = delete;

    // Adds S with Object, taking ownership (also when adding fails).
    int AddObject(const QString& s, std::unique_ptr<TKVPersistent> object);
    TKVPersistent* Object(int index) const { return static_cast<TKVPersistent*>(Objects(index)); }

    void Delete(int index) override;
    void Clear() override;
    bool Equals(const TKVStringList& other) const override;
    void Assign(const TPersistent* source) override;

private:
    int AddObject(const QString& s, TPersistent* object) override;
};
