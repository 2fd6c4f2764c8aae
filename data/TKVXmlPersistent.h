// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A persistent object that maps itself onto an XML element: simple properties
// become attributes, embedded objects and lists become child elements, string
// lists become CDATA sections. Reading walks the element back, creating list
// items by class name from the class registry. The virtual hooks let a class
// rename its elements and choose its item classes.

#include "data/TKVPersistent.h"
#include "data/TKVXmlDom.h"

#include <pugixml.hpp>

class TKVStringList;
class TKVStringObjectList;
class TKVIntObjectList;

class TKVXmlPersistent : public TKVPersistent {
    KV_DECLARE_CLASS(TKVXmlPersistent)

public:
    // Nested elements deeper than this are refused: a hostile file must not
    // exhaust the stack.
    static constexpr int MaxNesting = 32;

    void LoadFromNode(pugi::xml_node element);
    virtual void SaveToNode(pugi::xml_node element) const;

    // Whole documents: a new document with this object saved into its root,
    // and a document read (root checked) into this object.
    void SaveToStream(TStream& stream, const QString& prefix, const QString& rootName) const;
    QByteArray SaveToBytes(const QString& prefix, const QString& rootName) const;
    void LoadFromXmlStream(TStream& stream, const QString& prefix, const QString& rootName);

    virtual QString ElementToPropertyName(pugi::xml_node_type nodeType, const QString& elementName) const;
    virtual QString ElementClassName(pugi::xml_node_type nodeType, const QString& propName) const;
    // 0 none, 1 nested object, 2 string list, 3 keyed object list, 4 integer-keyed
    // object list.
    virtual int GetLoadKind(const TKVClass* cls, const QString& propName) const;
    virtual const TKVClass* ItemClass(const QString& elementName) const;
    // The object held in property Selector, or a new one of its declared class
    // (returned in Created, still to be stored); nullptr when it has no class.
    virtual TPersistent* GetOrCreateObject(const QString& selector, std::unique_ptr<TPersistent>& created);
    virtual QString GetItemKey() const;
    virtual int64_t GetItemIntKey() const;
    virtual QString GetSaveName(const QString& propName, const TKVClass* cls) const;
    // 0 none, 1 simple, 2 nested object, 3 string list, 4 keyed object list,
    // 5 integer-keyed object list.
    virtual int GetSaveKind(const QString& propName) const;

protected:
    TKVXmlPersistent() = default;

    void ReadAttributes(pugi::xml_node element);
    void ReadElements(pugi::xml_node element, int depth);
    static void ReadStringList(pugi::xml_node element, TKVStringList& list);
    void ReadKeyedObjectList(pugi::xml_node element, TKVStringObjectList& list, int depth) const;
    void ReadIntKeyedObjectList(pugi::xml_node element, TKVIntObjectList& list, int depth) const;
    static void WriteStringList(pugi::xml_node element, const TKVStringList& list);
    void WriteKeyedObjectList(pugi::xml_node element, const TKVStringObjectList& list) const;
    void WriteIntKeyedObjectList(pugi::xml_node element, const TKVIntObjectList& list) const;

private:
    void LoadFromNode(pugi::xml_node element, int depth);
    std::unique_ptr<TKVXmlPersistent> ReadItem(pugi::xml_node element, int depth) const;
};
