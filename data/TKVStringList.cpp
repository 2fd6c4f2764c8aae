// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVStringList.h"

#include "data/DataErrors.h"

#include <algorithm>
#include <numeric>

// Implements a string list with a parallel list of object pointers, and a variant that owns those
// objects. Additions go through AddObject, which applies the sort order and the duplicate rule
// before InsertItem changes both lists together. Sorted lists rely on Find's binary search, so
// operations that could break the order are refused while sorting is on. The owning variant
// overrides deletion, clearing, comparison and assignment so that objects are freed, compared and
// copied along with their strings.
const TKVClass& TKVStringList::StaticClass()
{
    static const TKVClass cls(
        QStringLiteral("TKVStringList"), nullptr, [] { return std::make_unique<TKVStringList>(); }, {});
    return cls;
}

TKVStringList::TKVStringList(std::initializer_list<QString> lines)
{
    // The list is not sorted yet, so the lines keep their given order and duplicates are accepted.
    for (const QString& line : lines)
        Add(line);
}

void TKVStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

const QString& TKVStringList::Strings(int index) const
{
    CheckIndex(index);
    return m_strings[index];
}

void TKVStringList::Put(int index, const QString& s)
{
    CheckIndex(index);
    // A replaced text could land out of order, and Find would then miss entries. On an unsorted
    // list the object at this index stays with the new text.
    if (m_sorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    m_strings[index] = s;
}

TPersistent* TKVStringList::Objects(int index) const
{
    CheckIndex(index);
    return m_objects[size_t(index)];
}

// The duplicate rule applies to sorted lists only; an unsorted list appends whatever it is given.
// Under dupIgnore the existing index is returned and the object passed in is not stored, which the
// owning overload has to check for.
int TKVStringList::AddObject(const QString& s, TPersistent* object)
{
    int index = Count();
    // Find sets index even when it returns false, and that is the place where the new string keeps
    // the list in order.
    if (m_sorted && Find(s, index)) {
        if (m_duplicates == dupIgnore)
            return index;
        if (m_duplicates == dupError)
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        // Keep insertion order among equal strings.
        while (index < Count() && m_strings[index].compare(s, Qt::CaseInsensitive) == 0)
            ++index;
    }
    InsertItem(index, s, object);
    return index;
}

void TKVStringList::Insert(int index, const QString& s)
{
    if (m_sorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    // An index equal to Count is allowed and appends.
    if (index < 0 || index > Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    InsertItem(index, s, nullptr);
}

void TKVStringList::InsertItem(int index, const QString& s, TPersistent* object)
{
    // Both lists must change at the same index, since a string and its object are matched by
    // position alone.
    m_objects.insert(m_objects.begin() + index, object);
    m_strings.insert(index, s);
}

void TKVStringList::RemoveItem(int index)
{
    m_strings.removeAt(index);
    m_objects.erase(m_objects.begin() + index);
}

void TKVStringList::Delete(int index)
{
    CheckIndex(index);
    RemoveItem(index);
}

void TKVStringList::Clear()
{
    m_strings.clear();
    m_objects.clear();
}

int TKVStringList::IndexOf(const QString& s) const
{
    if (m_sorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (m_strings[i].compare(s, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// On a match the search goes on to the left, so index ends at the first of several equal strings.
// In "a", "B", "b", "c", looking for "b" hits index 1, then rules out index 0 and returns 1.
// Looking for "bb" returns false with index 3. The result means nothing on an unsorted list.
bool TKVStringList::Find(const QString& s, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = m_strings[mid].compare(s, Qt::CaseInsensitive);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    index = low;
    return found;
}

void TKVStringList::SetSorted(bool sorted)
{
    // Sorts a list of positions rather than the strings, so that each object can follow its
    // string. The stable sort keeps equal strings in their earlier order. Duplicates already
    // present stay, whatever the duplicate rule says.
    if (sorted && !m_sorted) {
        std::vector<int> order(static_cast<size_t>(Count()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [this](int a, int b) { return m_strings[a].compare(m_strings[b], Qt::CaseInsensitive) < 0; });
        QStringList strings;
        std::vector<TPersistent*> objects;
        for (int i : order) {
            strings << m_strings[i];
            objects.push_back(m_objects[size_t(i)]);
        }
        m_strings = std::move(strings);
        m_objects = std::move(objects);
    }
    m_sorted = sorted;
}

QString TKVStringList::Text() const
{
    QString text;
    for (const QString& s : m_strings)
        text += s + QStringLiteral("\r\n");
    return text;
}

// Counts line breaks too: a list holding one empty string has the text "\r\n" and is not empty.
bool TKVStringList::IsEmpty() const { return Text().isEmpty(); }

// Letter case matters here, unlike in IndexOf and Find, and object references are not compared.
bool TKVStringList::Equals(const TKVStringList& other) const { return m_strings == other.m_strings; }

int TKVStringList::AddNonEmpty(const QString& s)
{
    // Trims blanks and control characters, as the files' line texts may carry
    // stray line breaks or tabs.
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first].unicode() <= 0x20)
        ++first;
    while (last > first && s[last - 1].unicode() <= 0x20)
        --last;
    if (first == last)
        return -1;
    // The trimmed range only decides whether the text is blank; " a " is stored with its blanks.
    return Add(s);
}

void TKVStringList::Assign(const TPersistent* source)
{
    if (!source)
        return;
    if (auto* list = dynamic_cast<const TKVStringList*>(source)) {
        if (list == this)
            return;
        BeginUpdate();
        Clear();
        // The source's objects are shared, not copied. This list's own sorting and duplicate
        // settings apply, so the result can differ from the source in order or count.
        for (int i = 0; i < list->Count(); ++i)
            TKVStringList::AddObject(list->m_strings[i], list->m_objects[size_t(i)]);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

const TKVClass& TKVStringObjectList::StaticClass()
{
    static const TKVClass cls(QStringLiteral("TKVStringObjectList"), &TKVStringList::StaticClass(),
        [] { return std::make_unique<TKVStringObjectList>(); }, {});
    return cls;
}

// The base destructor would drop the pointers without freeing them, so the objects have to be
// deleted here.
TKVStringObjectList::~TKVStringObjectList() { Clear(); }

// Private, so outside code cannot hand over a raw pointer through this class; the inherited Add
// still arrives here with a null object.
int TKVStringObjectList::AddObject(const QString& s, TPersistent* object)
{
    return TKVStringList::AddObject(s, object);
}

int TKVStringObjectList::AddObject(const QString& s, std::unique_ptr<TKVPersistent> object)
{
    // The unique_ptr keeps ownership during the call, so an exception for a duplicate frees the
    // object. It lets go only if the list really stored this pointer; otherwise the object is
    // deleted on return.
    const int index = TKVStringList::AddObject(s, object.get());
    // A sorted list that ignores duplicates keeps the existing item and its object.
    if (Objects(index) == object.get())
        (void)object.release();
    return index;
}

void TKVStringObjectList::Delete(int index)
{
    CheckIndex(index);
    // Takes the object over so that it is freed when the method ends, after its entry has left the
    // list.
    std::unique_ptr<TPersistent> object(Objects(index));
    RemoveItem(index);
}

void TKVStringObjectList::Clear()
{
    // Removing from the end avoids shifting the remaining items on each step.
    while (Count() > 0)
        Delete(Count() - 1);
}

bool TKVStringObjectList::Equals(const TKVStringList& other) const
{
    if (!TKVStringList::Equals(other))
        return false;
    auto* list = dynamic_cast<const TKVStringObjectList*>(&other);
    // A plain string list is unequal to this one even when the strings match.
    if (!list)
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TKVPersistent* a = Object(i);
        const TKVPersistent* b = list->Object(i);
        // Two missing objects count as equal; one missing object makes the lists differ.
        if (!a || !b) {
            if (a != b)
                return false;
        } else if (!a->IsEqual(*b)) {
            return false;
        }
    }
    return true;
}

void TKVStringObjectList::Assign(const TPersistent* source)
{
    auto* list = dynamic_cast<const TKVStringObjectList*>(source);
    if (!list) {
        // Objects of a plain string list are not ours to own: take the strings only.
        auto* strings = dynamic_cast<const TKVStringList*>(source);
        if (!strings) {
            TPersistent::Assign(source);
            return;
        }
        BeginUpdate();
        Clear();
        // The typed null pointer selects the owning overload of AddObject.
        for (const QString& s : strings->List())
            AddObject(s, std::unique_ptr<TKVPersistent>());
        EndUpdate();
        return;
    }
    if (list == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < list->Count(); ++i) {
        std::unique_ptr<TKVPersistent> copy;
        if (const TKVPersistent* item = list->Object(i)) {
            // Creates the copy from the item's runtime class, so a derived object is not reduced
            // to its base. Assign then fills it, and this list owns a copy independent of the
            // source.
            copy.reset(static_cast<TKVPersistent*>(item->ClassType().Create().release()));
            copy->Assign(item);
        }
        AddObject(list->Strings(i), std::move(copy));
    }
    EndUpdate();
}
