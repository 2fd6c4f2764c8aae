// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Named items with a selection state. A TKVCollItem is an XML-persistent object
// with a name and a tag; a TKVCollection holds items keyed by name (compared
// without regard to letter case), remembers a current item, which items are
// excluded and whether items are used at random, and exchanges that state with
// a TKVCollSettings object.

#include "data/TKVStringList.h"
#include "data/TKVXmlPersistent.h"

class TKVCollSettings;

class TKVCollItem : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVCollItem)

public:
    QString Name;
    int Tag = 0;
    bool Excluded = false;

    // The element names of this item's own files: the document root and its
    // item list.
    QString RootElementName;
    QString ListElementName;

    QString GetItemKey() const override { return Name; }
    // Reads an XML document whose root (any prefix) is RootElementName.
    void LoadFromStream(TStream& stream);

protected:
    explicit TKVCollItem(QString name = {}, int tag = 0);
};

class TKVCollection : public TKVCollItem {
    KV_DECLARE_CLASS(TKVCollection)

public:
    std::unique_ptr<TKVStringObjectList> ItemList;
    int CurrentIndex = 0;
    bool UseRandomItems = false;
    bool ApplyExcludes = false;

    void ClearItems();
    int ItemCount() const;
    // The key of item Index; raises EStringListError outside the list.
    QString ItemName(int index) const;
    // Item Index, or nullptr when the list holds an object of another class
    // there; raises EStringListError outside the list.
    TKVCollItem* Item(int index) const;
    // Raises EStringListError for an unknown name.
    TKVCollItem* ItemByName(const QString& name) const;
    int IndexOfName(const QString& name) const;
    bool FindName(const QString& name, int& index) const;
    // Adds Item under Name and returns its index.
    int AddItem(const QString& name, std::unique_ptr<TKVCollItem> item);

    void SetExcluded(int index, bool flag);
    bool IsItemExcluded(int index) const;
    void ExcludeNone();
    void ExcludeAll();
    int ExcludedCount() const { return m_excludedCount; }

    // The first item from Start upward (wrapping round, each tested once) that
    // is not excluded, or any item when ApplyExcludes is off.
    bool FindUsableItem(int start, int& index) const;
    // Copies the selection state to Settings and back.
    void GetSettings(TKVCollSettings& settings) const;
    void SetSettings(const TKVCollSettings& settings);

    QString ElementToPropertyName(pugi::xml_node_type nodeType, const QString& elementName) const override;
    QString GetSaveName(const QString& propName, const TKVClass* cls) const override;

protected:
    explicit TKVCollection(QString name = {}, int tag = 0);

private:
    void RecountExcluded();

    int m_excludedCount = 0;
};
