// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ordered list of signed 64-bit values, each with an object reference, with
// change notifications, sorting, binary search and a small binary file form
// (a 32-bit count followed by the 64-bit values, little-endian).
// TKVIntObjectList owns its objects and deep-copies them on Assign.

#include "data/TKVPersistent.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TStream;

class TKVIntList : public TPersistent {
    KV_DECLARE_CLASS(TKVIntList)

public:
    using TNotify = std::function<void(TKVIntList&)>;
    // Returns <0, 0 or >0 comparing the items at the two indexes.
    using TCompare = std::function<int(const TKVIntList&, int, int)>;

    TKVIntList() = default;
    ~TKVIntList() override = default;
    TKVIntList(const TKVIntList&) = delete;
    TKVIntList& operator=(const TKVIntList&) = delete;

    TNotify OnChange;
    TNotify OnChanging;

    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void Changed();
    virtual void Changing();
    virtual int AddObject(int64_t value, TPersistent* object);
    virtual void Clear();
    virtual void Delete(int index);
    virtual bool Find(int64_t value, int& index) const;
    virtual void Sort();
    virtual void CustomSort(const TCompare& compare);
    virtual void LoadFromFile(const QString& fileName);
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToFile(const QString& fileName) const;
    void SaveToStream(TStream& stream) const;

    int Add(int64_t value) { return AddObject(value, nullptr); }
    int64_t Values(int index) const;
    void SetValue(int index, int64_t value);
    TPersistent* Objects(int index) const;
    void SetObject(int index, TPersistent* object);
    int Count() const { return int(m_items.size()); }
    int Capacity() const { return m_capacity; }

    void Assign(const TPersistent* source) override;

protected:
    void CheckIndex(int index) const;

private:
    struct Item {
        int64_t Value;
        TPersistent* Object;
    };
    void Grow();

    std::vector<Item> m_items;
    int m_capacity = 0;
    int m_updateCount = 0;
};

class TKVIntObjectList : public TKVIntList {
    KV_DECLARE_CLASS(TKVIntObjectList)

public:
    TKVIntObjectList() = default;
    ~TKVIntObjectList() override;

    // Appends Value with Object, taking ownership.
    int AddOwned(int64_t value, std::unique_ptr<TPersistent> object);

    void Clear() override;
    void Delete(int index) override;
    void Assign(const TPersistent* source) override;
};
