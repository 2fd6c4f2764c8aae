// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A list of object pointers kept in key order by binary insertion. KeyOf gives
// an item's key and Compare orders two keys; with the defaults (the item
// itself, and a comparison that always says "less") the list keeps insertion
// order. Items with equal keys stay in the order they were added.

#include "platform/Exception.h"

#include <functional>
#include <utility>
#include <vector>

template <typename T, typename Key = const T*> class TKVSortedObjectList {
public:
    using KeyOfFunction = std::function<Key(const T*)>;
    using CompareFunction = std::function<int(const Key&, const Key&)>;

    explicit TKVSortedObjectList(bool ownsObjects = false)
        : m_ownsObjects(ownsObjects)
    {
    }
    TKVSortedObjectList(const TKVSortedObjectList&) = delete;
    TKVSortedObjectList& operator=(const TKVSortedObjectList&) = delete;
    ~TKVSortedObjectList() { Clear(); }

    bool OwnsObjects() const { return m_ownsObjects; }
    void SetOwnsObjects(bool value) { m_ownsObjects = value; }

    int Count() const { return int(m_items.size()); }
    T* Items(int index) const
    {
        CheckIndex(index);
        return m_items[size_t(index)];
    }
    T* operator[](int index) const { return Items(index); }
    int IndexOf(const T* item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item)
                return int(i);
        return -1;
    }

    // Replacing a function re-sorts the list once the outermost update ends;
    // an empty function restores the default.
    void SetKeyOf(KeyOfFunction keyOf)
    {
        BeginUpdate();
        m_keyOf = std::move(keyOf);
        EndUpdate();
    }
    void SetCompare(CompareFunction compare)
    {
        BeginUpdate();
        m_compare = std::move(compare);
        EndUpdate();
    }
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate()
    {
        if (m_updateCount > 0 && --m_updateCount == 0)
            Sort();
    }

    Key KeyOf(const T* item) const
    {
        if (m_keyOf)
            return m_keyOf(item);
        if constexpr (std::is_convertible_v<const T*, Key>)
            return item;
        else
            return Key();
    }
    int Compare(const Key& first, const Key& second) const { return m_compare ? m_compare(first, second) : -1; }

    // Inserts after every item whose key compares less than or equal.
    int Add(T* item)
    {
        int index = 0;
        FindInsertPos(KeyOf(item), index);
        m_items.insert(m_items.begin() + index, item);
        return index;
    }
    // The lowest index whose key compares equal, or where it would go.
    bool Find(const Key& key, int& index) const
    {
        int low = 0;
        int high = Count() - 1;
        bool found = false;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            const int order = Compare(KeyOf(m_items[size_t(middle)]), key);
            if (order < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (order == 0)
                    found = true;
            }
        }
        index = low;
        return found;
    }
    // The position after the last item whose key compares less than or equal.
    bool FindInsertPos(const Key& key, int& index) const
    {
        int low = 0;
        int high = Count() - 1;
        bool found = false;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            const int order = Compare(KeyOf(m_items[size_t(middle)]), key);
            if (order <= 0) {
                low = middle + 1;
                if (order == 0)
                    found = true;
            } else {
                high = middle - 1;
            }
        }
        index = low;
        return found;
    }
    bool InsertPosOf(const T* item, int& index) const { return FindInsertPos(KeyOf(item), index); }

    // Removes the item; an owning list deletes it.
    int Remove(T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Delete(int index)
    {
        CheckIndex(index);
        T* item = m_items[size_t(index)];
        m_items.erase(m_items.begin() + index);
        if (m_ownsObjects)
            delete item;
    }
    // Removes the item without deleting it, whoever owns it.
    T* Extract(T* item)
    {
        const int index = IndexOf(item);
        if (index < 0)
            return nullptr;
        m_items.erase(m_items.begin() + index);
        return item;
    }
    void Clear()
    {
        std::vector<T*> items;
        items.swap(m_items);
        if (m_ownsObjects)
            for (T* item : items)
                delete item;
    }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }

    // Quicksort around the middle item's key; equal keys may change order.
    // The default comparison orders nothing, so there is nothing to sort.
    void Sort()
    {
        if (m_compare)
            QuickSort(0, Count() - 1);
    }
    void QuickSort(int left, int right)
    {
        while (left < right) {
            int i = left;
            int j = right;
            const Key pivot = KeyOf(m_items[size_t(left + (right - left) / 2)]);
            while (i <= j) {
                // The bounds only matter for a comparison that is not a
                // consistent order; they keep it from running off the list.
                while (i < right && Compare(KeyOf(m_items[size_t(i)]), pivot) < 0)
                    ++i;
                while (j > left && Compare(KeyOf(m_items[size_t(j)]), pivot) > 0)
                    --j;
                if (i <= j) {
                    std::swap(m_items[size_t(i)], m_items[size_t(j)]);
                    ++i;
                    --j;
                }
            }
            if (j - left < right - i) {
                QuickSort(left, j);
                left = i;
            } else {
                QuickSort(i, right);
                right = j;
            }
        }
    }

    std::vector<T*> m_items;
    KeyOfFunction m_keyOf;
    CompareFunction m_compare;
    bool m_ownsObjects = false;
    int m_updateCount = 0;
};
