// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVIntList.h"

#include "data/DataErrors.h"
#include "platform/TStream.h"

#include <QtEndian>
#include <algorithm>

// Keeps values and object pointers together in one vector and reports edits through a pair of
// callbacks. Mutators that take an index check it before notifying, so a bad index raises without
// a callback. BeginUpdate and EndUpdate merge a batch into one pair, which loading and Assign use.
// The owning subclass frees objects in its Delete and routes Clear through it.
const TKVClass& TKVIntList::StaticClass()
{
    static const TKVClass cls(QStringLiteral("TKVIntList"), nullptr, [] { return std::make_unique<TKVIntList>(); }, {});
    return cls;
}

void TKVIntList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index Error"));
}

// Calls nest, and only the outermost one notifies. Changing runs before the count rises because it
// stays silent while the count is above zero.
void TKVIntList::BeginUpdate()
{
    if (m_updateCount == 0)
        Changing();
    ++m_updateCount;
}

void TKVIntList::EndUpdate()
{
    --m_updateCount;
    if (m_updateCount == 0)
        Changed();
}

void TKVIntList::Changed()
{
    if (m_updateCount == 0 && OnChange)
        OnChange(*this);
}

void TKVIntList::Changing()
{
    if (m_updateCount == 0 && OnChanging)
        OnChanging(*this);
}

void TKVIntList::Grow()
{
    // Adding one item at a time takes the capacity through 0, 4, 8, 12, 28, 44, 60, 76 and 95:
    // fixed steps first, then a quarter once it passes 64.
    const int delta = m_capacity > 64 ? m_capacity / 4 : (m_capacity > 8 ? 16 : 4);
    m_capacity += delta;
    m_items.reserve(size_t(m_capacity));
}

// Appends without sorting or checking for duplicates. The pointer is stored as given; this class
// never deletes it.
int TKVIntList::AddObject(int64_t value, TPersistent* object)
{
    Changing();
    if (Count() == m_capacity)
        Grow();
    m_items.push_back({ value, object });
    Changed();
    return Count() - 1;
}

void TKVIntList::Clear()
{
    if (m_items.empty())
        return;
    Changing();
    m_items.clear();
    m_items.shrink_to_fit();
    m_capacity = 0;
    Changed();
}

void TKVIntList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    m_items.erase(m_items.begin() + index);
    Changed();
}

// Binary search, valid only while the values are in ascending order. On a miss, index is the
// insertion point: in 10, 20, 30 a search for 25 moves low to 2, then high to 1, and returns false
// with index 2. With duplicates it may stop at any of them.
bool TKVIntList::Find(int64_t value, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (m_items[size_t(mid)].Value < value) {
            low = mid + 1;
        } else if (m_items[size_t(mid)].Value > value) {
            high = mid - 1;
        } else {
            index = mid;
            return true;
        }
    }
    index = low;
    return false;
}

void TKVIntList::Sort()
{
    CustomSort([](const TKVIntList& list, int a, int b) {
        const int64_t x = list.m_items[size_t(a)].Value;
        const int64_t y = list.m_items[size_t(b)].Value;
        // Compared rather than subtracted, since a 64-bit difference could overflow and need not
        // fit the int result.
        return x < y ? -1 : (x > y ? 1 : 0);
    });
}

void TKVIntList::CustomSort(const TCompare& compare)
{
    if (Count() < 2)
        return;
    Changing();
    // The comparison works on indexes of this list, so sort a permutation with
    // the items still in place, then apply it.
    std::vector<int> order(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        order[size_t(i)] = i;
    // std::sort needs a strict, consistent ordering from compare and may reorder equal items. For
    // 20, 30, 10 the order becomes 2, 0, 1.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (int i : order)
        sorted.push_back(m_items[size_t(i)]);
    m_items = std::move(sorted);
    Changed();
}

int64_t TKVIntList::Values(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].Value;
}

void TKVIntList::SetValue(int index, int64_t value)
{
    CheckIndex(index);
    Changing();
    m_items[size_t(index)].Value = value;
    Changed();
}

TPersistent* TKVIntList::Objects(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].Object;
}

void TKVIntList::SetObject(int index, TPersistent* object)
{
    CheckIndex(index);
    Changing();
    m_items[size_t(index)].Object = object;
    Changed();
}

void TKVIntList::SaveToStream(TStream& stream) const
{
    // Two values take 20 bytes: the count at 0, the values at 4 and 12. Object references are not
    // written.
    QByteArray bytes(4 + 8 * qsizetype(Count()), Qt::Uninitialized);
    qToLittleEndian<int32_t>(Count(), bytes.data());
    for (int i = 0; i < Count(); ++i)
        qToLittleEndian<int64_t>(m_items[size_t(i)].Value, bytes.data() + 4 + 8 * i);
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TKVIntList::SaveToFile(const QString& fileName) const
{
    TFileStream stream(fileName, TFileMode::fmCreate);
    SaveToStream(stream);
}

// Reads and checks the data before touching the list, so a short or invalid stream leaves the old
// contents in place.
void TKVIntList::LoadFromStream(TStream& stream)
{
    char header[4];
    stream.ReadBuffer(header, 4);
    const int32_t count = qFromLittleEndian<int32_t>(header);
    // The count comes from the file: check it against what the stream holds
    // before reserving anything.
    const int64_t available = stream.Size() - stream.Position();
    // Widening to 64 bits keeps the product from overflowing; a count of 3 needs 24 bytes left.
    if (count < 0 || int64_t(count) * 8 > available)
        throw EReadError(QStringLiteral("Invalid integer list: count %1 does not match the data").arg(count));
    const QByteArray bytes = [&] {
        QByteArray b(8 * qsizetype(count), Qt::Uninitialized);
        stream.ReadBuffer(b.data(), b.size());
        return b;
    }();
    BeginUpdate();
    Clear();
    for (int32_t i = 0; i < count; ++i)
        Add(qFromLittleEndian<int64_t>(bytes.constData() + 8 * i));
    EndUpdate();
}

void TKVIntList::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

void TKVIntList::Assign(const TPersistent* source)
{
    auto* list = dynamic_cast<const TKVIntList*>(source);
    if (!list) {
        TPersistent::Assign(source);
        return;
    }
    if (list == this)
        return;
    BeginUpdate();
    Clear();
    // Object pointers are shared with the source, not duplicated.
    for (const Item& item : list->m_items)
        AddObject(item.Value, item.Object);
    EndUpdate();
}

const TKVClass& TKVIntObjectList::StaticClass()
{
    static const TKVClass cls(QStringLiteral("TKVIntObjectList"), &TKVIntList::StaticClass(),
        [] { return std::make_unique<TKVIntObjectList>(); }, {});
    return cls;
}

// The base destructor does not free objects, so they have to go through this class's Delete here.
TKVIntObjectList::~TKVIntObjectList() { Clear(); }

int TKVIntObjectList::AddOwned(int64_t value, std::unique_ptr<TPersistent> object)
{
    const int index = AddObject(value, object.get());
    (void)object.release();
    return index;
}

// Goes through Delete to free each object, taking the last item so that nothing has to shift.
// Outside an update every removal notifies separately.
void TKVIntObjectList::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

void TKVIntObjectList::Delete(int index)
{
    CheckIndex(index);
    // Freed on return, after the item is gone and both callbacks have run.
    std::unique_ptr<TPersistent> object(Objects(index));
    TKVIntList::Delete(index);
}

void TKVIntObjectList::Assign(const TPersistent* source)
{
    auto* list = dynamic_cast<const TKVIntObjectList*>(source);
    if (!list) {
        // Objects of another list are not ours to own: take the values only.
        if (auto* values = dynamic_cast<const TKVIntList*>(source)) {
            BeginUpdate();
            Clear();
            for (int i = 0; i < values->Count(); ++i)
                Add(values->Values(i));
            EndUpdate();
            return;
        }
        TKVIntList::Assign(source);
        return;
    }
    if (list == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < list->Count(); ++i) {
        std::unique_ptr<TPersistent> copy;
        if (const TPersistent* item = list->Objects(i)) {
            // Created from the item's run-time class, so descendants keep their type; null entries
            // stay null.
            copy = item->ClassType().Create();
            copy->Assign(item);
        }
        AddOwned(list->Values(i), std::move(copy));
    }
    EndUpdate();
}
