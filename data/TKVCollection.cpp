// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVCollection.h"

#include "data/TKVCollSettings.h"
#include "data/TKVXmlDom.h"

const TKVClass& TKVCollItem::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVCollItem>(
        QStringLiteral("TKVCollItem"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVCollItem>(); },
        TKVPropertyTable<TKVCollItem>()
            .String(QStringLiteral("Name"), &TKVCollItem::Name, false)
            .Integer(QStringLiteral("Tag"), &TKVCollItem::Tag, TKVPropInfo::NoDefault, false));
    return cls;
}

TKVCollItem::TKVCollItem(QString name, int tag)
    : Name(std::move(name))
    , Tag(tag)
{
}

void TKVCollItem::LoadFromStream(TStream& stream)
{
    LoadFromXmlStream(stream, QStringLiteral("*"), RootElementName);
    Audit();
}

const TKVClass& TKVCollection::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVCollection>(
        QStringLiteral("TKVCollection"), &TKVCollItem::StaticClass(), [] { return Create<TKVCollection>(); },
        TKVPropertyTable<TKVCollection>().Object(QStringLiteral("ItemList"), &TKVCollection::ItemList));
    return cls;
}

TKVCollection::TKVCollection(QString name, int tag)
    : TKVCollItem(std::move(name), tag)
{
    RootElementName = QStringLiteral("Collection");
    ListElementName = QStringLiteral("ItemList");
}

// Inverse of GetSaveName: the XML element may be renamed through ListElementName while the
// property stays ItemList. Both must use the same name, or a saved list would not be matched to
// its property on loading.
QString TKVCollection::ElementToPropertyName(pugi::xml_node_type nodeType, const QString& elementName) const
{
    if (elementName == ListElementName)
        return QStringLiteral("ItemList");
    return TKVCollItem::ElementToPropertyName(nodeType, elementName);
}

QString TKVCollection::GetSaveName(const QString& propName, const TKVClass* cls) const
{
    if (propName == QLatin1String("ItemList"))
        return ListElementName;
    return TKVCollItem::GetSaveName(propName, cls);
}

void TKVCollection::ClearItems()
{
    ItemList->Clear();
    m_excludedCount = 0;
}

int TKVCollection::ItemCount() const { return ItemList->Count(); }

QString TKVCollection::ItemName(int index) const { return ItemList->Strings(index); }

// The cast yields nullptr when the entry has no object or one of another class; the exclusion
// methods test for that.
TKVCollItem* TKVCollection::Item(int index) const { return dynamic_cast<TKVCollItem*>(ItemList->Object(index)); }

TKVCollItem* TKVCollection::ItemByName(const QString& name) const { return Item(IndexOfName(name)); }

int TKVCollection::IndexOfName(const QString& name) const { return ItemList->IndexOf(name); }

bool TKVCollection::FindName(const QString& name, int& index) const
{
    const int found = IndexOfName(name);
    if (found < 0)
        return false;
    index = found;
    return true;
}

int TKVCollection::AddItem(const QString& name, std::unique_ptr<TKVCollItem> item)
{
    // Read before the move below, which leaves item empty.
    const bool excluded = item && item->Excluded;
    const int index = ItemList->AddObject(name, std::move(item));
    if (excluded)
        ++m_excludedCount;
    return index;
}

bool TKVCollection::IsItemExcluded(int index) const
{
    const TKVCollItem* item = Item(index);
    return item && item->Excluded;
}

void TKVCollection::SetExcluded(int index, bool flag)
{
    TKVCollItem* item = Item(index);
    // Leaving early on an unchanged flag keeps the count exact: excluding the same item twice adds
    // 1, not 2.
    if (!item || item->Excluded == flag)
        return;
    item->Excluded = flag;
    m_excludedCount += flag ? 1 : -1;
}

void TKVCollection::ExcludeNone()
{
    for (int i = 0; i < ItemCount(); ++i)
        SetExcluded(i, false);
}

void TKVCollection::ExcludeAll()
{
    for (int i = 0; i < ItemCount(); ++i)
        SetExcluded(i, true);
}

void TKVCollection::RecountExcluded()
{
    m_excludedCount = 0;
    for (int i = 0; i < ItemCount(); ++i)
        m_excludedCount += IsItemExcluded(i) ? 1 : 0;
}

bool TKVCollection::FindUsableItem(int start, int& index) const
{
    const int count = ItemCount();
    if (count == 0)
        return false;
    // The search wraps round and tests each entry once. With 5 items, a start of 3 tries 3, 4, 0,
    // 1, 2, and a start of 9 is clamped to 4. If every entry is rejected, index keeps the caller's
    // value.
    int i = std::clamp(start, 0, count - 1);
    for (int tested = 0; tested < count; ++tested) {
        if (!ApplyExcludes || !IsItemExcluded(i)) {
            index = i;
            return true;
        }
        i = (i + 1) % count;
    }
    return false;
}

// The settings object must already hold an ExcludedItems list, which is emptied first so that
// names from an earlier call do not remain.
void TKVCollection::GetSettings(TKVCollSettings& settings) const
{
    // With no items there is no current item to name; an empty name keeps the
    // rest of the settings (random use, exclusions) savable.
    settings.CurrentItem = ItemCount() > 0 ? ItemName(std::clamp(CurrentIndex, 0, ItemCount() - 1)) : QString();
    settings.UseRandomItems = UseRandomItems;
    settings.ApplyExcludes = ApplyExcludes;
    settings.ExcludedItems->Clear();
    for (int i = 0; i < ItemCount(); ++i) {
        if (IsItemExcluded(i))
            settings.ExcludedItems->Add(ItemName(i));
    }
}

void TKVCollection::SetSettings(const TKVCollSettings& settings)
{
    int index = 0;
    // A name that is not in the list falls back to the search from index 0. When that fails too,
    // as in an empty collection, CurrentIndex stays as it was.
    if (FindName(settings.CurrentItem, index) || FindUsableItem(0, index))
        CurrentIndex = index;
    UseRandomItems = settings.UseRandomItems;
    ApplyExcludes = settings.ApplyExcludes;
    // Each item's flag is overwritten, so an item not named in the settings becomes included
    // again, and excluded names that match no item have no effect.
    for (int i = 0; i < ItemCount(); ++i) {
        if (TKVCollItem* item = Item(i))
            item->Excluded = settings.IsExcluded(ItemName(i));
    }
    RecountExcluded();
}
