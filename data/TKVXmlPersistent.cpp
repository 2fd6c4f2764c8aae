// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVXmlPersistent.h"

#include "data/TKVIntList.h"
#include "data/TKVStringList.h"
#include "platform/TStream.h"

namespace {

QString NameOf(pugi::xml_node node) { return TKVXmlDom::Text(node.name()); }

}

const TKVClass& TKVXmlPersistent::StaticClass()
{
    static const TKVClass cls(QStringLiteral("TKVXmlPersistent"), &TKVPersistent::StaticClass(),
        [] { return TKVPersistent::Create<TKVXmlPersistent>(); }, {});
    return cls;
}

QString TKVXmlPersistent::ElementToPropertyName(pugi::xml_node_type, const QString& elementName) const
{
    return elementName;
}

QString TKVXmlPersistent::ElementClassName(pugi::xml_node_type, const QString& propName) const { return propName; }

int TKVXmlPersistent::GetLoadKind(const TKVClass* cls, const QString&) const
{
    // The result selects the branch in ReadElements: 1 for a nested object, 2 for strings, 3 for
    // objects under string keys, 4 for objects under integer keys. 0 means that no class is known
    // and ends in an exception there.
    if (!cls)
        return 0;
    // Compares for the exact class, because TKVStringObjectList inherits from TKVStringList and
    // needs its own branch.
    if (cls == &TKVStringList::StaticClass())
        return 2;
    if (cls->InheritsFrom(TKVStringObjectList::StaticClass()))
        return 3;
    if (cls->InheritsFrom(TKVIntObjectList::StaticClass()))
        return 4;
    return 1;
}

const TKVClass* TKVXmlPersistent::ItemClass(const QString& elementName) const { return GetPropertyClass(elementName); }

TPersistent* TKVXmlPersistent::GetOrCreateObject(const QString& selector, std::unique_ptr<TPersistent>& created)
{
    // An object already held is filled in place and Created stays empty. Otherwise Created owns
    // the new object, which tells the caller that it still has to be stored in the property.
    if (TPersistent* held = GetObjectProperty(selector))
        return held;
    const TKVClass* cls = GetPropertyClass(selector);
    if (!cls)
        return nullptr;
    created = cls->Create();
    return created.get();
}

// With this default every item has the same empty key. An unsorted list accepts that, while a
// sorted one applies its duplicate rule.
QString TKVXmlPersistent::GetItemKey() const { return QString(); }

// The object's address differs for all items alive at the same time, but it is not stable from one
// run to the next.
int64_t TKVXmlPersistent::GetItemIntKey() const { return int64_t(reinterpret_cast<intptr_t>(this)); }

QString TKVXmlPersistent::GetSaveName(const QString& propName, const TKVClass* cls) const
{
    // List items pass an empty property name and so are named after their class.
    if (propName.isEmpty() && cls)
        return cls->Name();
    return propName;
}

// The numbers differ from those of GetLoadKind: 1 here is an attribute, so a nested object is 2
// and the lists are 3 to 5. A property with 0 is not written.
int TKVXmlPersistent::GetSaveKind(const QString& propName) const
{
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    if (!prop)
        return 0;
    if (prop->IsSimple())
        return 1;
    if (prop->Kind != tkClass || !prop->PropClass)
        return 0;
    const TKVClass* cls = prop->PropClass;
    if (cls == &TKVStringList::StaticClass())
        return 3;
    if (cls->InheritsFrom(TKVStringObjectList::StaticClass()))
        return 4;
    if (cls->InheritsFrom(TKVIntObjectList::StaticClass()))
        return 5;
    return 2;
}

void TKVXmlPersistent::SaveToNode(pugi::xml_node element) const
{
    for (const auto& prop : ClassType().Properties()) {
        if (!prop.Stored)
            continue;
        const QString text = GetPropertyValue(prop.Name);
        const int saveKind = GetSaveKind(prop.Name);
        const TPersistent* held = GetObjectProperty(prop.Name);
        const QByteArray name = TKVXmlDom::Utf8(GetSaveName(prop.Name, held ? &held->ClassType() : nullptr));
        switch (saveKind) {
        case 1:
            // An empty value leaves no attribute. Loading sets only the attributes it finds, so
            // such a property then keeps the value the receiving object already had.
            if (!text.isEmpty())
                element.append_attribute(name.constData()) = TKVXmlDom::Utf8(text).constData();
            break;
        case 2: {
            // The element is written even when no object is held, and then stays empty; the list
            // branches below do the same.
            pugi::xml_node child = element.append_child(name.constData());
            if (auto* nested = dynamic_cast<const TKVXmlPersistent*>(held))
                nested->SaveToNode(child);
            break;
        }
        case 3:
            if (auto* list = dynamic_cast<const TKVStringList*>(held))
                WriteStringList(element.append_child(name.constData()), *list);
            else
                element.append_child(name.constData());
            break;
        case 4:
            if (auto* list = dynamic_cast<const TKVStringObjectList*>(held))
                WriteKeyedObjectList(element.append_child(name.constData()), *list);
            else
                element.append_child(name.constData());
            break;
        case 5:
            if (auto* list = dynamic_cast<const TKVIntObjectList*>(held))
                WriteIntKeyedObjectList(element.append_child(name.constData()), *list);
            else
                element.append_child(name.constData());
            break;
        default:
            break;
        }
    }
}

void TKVXmlPersistent::WriteStringList(pugi::xml_node element, const TKVStringList& list)
{
    // One CDATA section per string keeps the entries apart and preserves a string of blanks, which
    // the parser would drop as ordinary text.
    for (const QString& s : list.List())
        element.append_child(pugi::node_cdata).set_value(TKVXmlDom::Utf8(s).constData());
}

void TKVXmlPersistent::WriteKeyedObjectList(pugi::xml_node element, const TKVStringObjectList& list) const
{
    for (int i = 0; i < list.Count(); ++i) {
        // Items that are null or not TKVXmlPersistent are left out, so the file may hold fewer
        // items than the list.
        auto* item = dynamic_cast<const TKVXmlPersistent*>(list.Object(i));
        if (!item)
            continue;
        pugi::xml_node child
            = element.append_child(TKVXmlDom::Utf8(GetSaveName(QString(), &item->ClassType())).constData());
        item->SaveToNode(child);
    }
}

void TKVXmlPersistent::WriteIntKeyedObjectList(pugi::xml_node element, const TKVIntObjectList& list) const
{
    for (int i = 0; i < list.Count(); ++i) {
        auto* item = dynamic_cast<const TKVXmlPersistent*>(list.Objects(i));
        if (!item)
            continue;
        pugi::xml_node child
            = element.append_child(TKVXmlDom::Utf8(GetSaveName(QString(), &item->ClassType())).constData());
        item->SaveToNode(child);
    }
}

void TKVXmlPersistent::LoadFromNode(pugi::xml_node element) { LoadFromNode(element, 0); }

void TKVXmlPersistent::LoadFromNode(pugi::xml_node element, int depth)
{
    // Bounds the recursion, so a deeply nested file ends in an exception instead of exhausting the
    // stack. With the root at 0, a nested object loads at 1 and an item of a list directly under
    // the root at 2, as the list itself counts as a level.
    if (depth > MaxNesting)
        throw EKVXmlException(QStringLiteral("XML element \"%1\" is nested too deeply").arg(NameOf(element)));
    ReadAttributes(element);
    ReadElements(element, depth);
}

void TKVXmlPersistent::ReadAttributes(pugi::xml_node element)
{
    for (pugi::xml_attribute a : element.attributes()) {
        const QString name = TKVXmlDom::Text(a.name());
        // A declaration such as "xmlns:p" describes a namespace and has no matching property.
        if (TKVXmlDom::PrefixOf(name) == QLatin1String("xmlns"))
            continue;
        SetPropertyValue(name, TKVXmlDom::Text(a.value()));
    }
}

void TKVXmlPersistent::ReadElements(pugi::xml_node element, int depth)
{
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // The element name goes through two steps: PropName is the property that receives the
        // object, and Selector is the name used to look up its class. By default both equal the
        // local name.
        const QString local = TKVXmlDom::LocalName(NameOf(child));
        const QString propName = ElementToPropertyName(child.type(), local);
        const QString selector = ElementClassName(child.type(), propName);
        const int kind = GetLoadKind(GetPropertyClass(selector), propName);

        // Holds a new object until it is completely read and audited. An exception before then
        // frees it and leaves the property as it was, whereas an object already held may be left
        // partly filled.
        std::unique_ptr<TPersistent> created;
        TPersistent* obj = GetOrCreateObject(selector, created);
        if (!obj) {
            const TKVClass* registered = TKVClass::Find(selector);
            const TKVClass* declared = GetPropertyClass(propName);
            // A class found by name alone must be concrete and fit the declared type of the
            // property; otherwise the file could place an unrelated object there.
            if (!registered || !declared || !registered->InheritsFrom(*declared) || registered->IsAbstract())
                throw EKVXmlException(QStringLiteral(
                    "Class \"%1\" derived from XML element \"%2\" is not derived from the class of the property \"%3")
                                          .arg(selector, local, propName));
            created = registered->Create();
            obj = created.get();
        }
        switch (kind) {
        case 1:
            if (auto* nested = dynamic_cast<TKVXmlPersistent*>(obj))
                nested->LoadFromNode(child, depth + 1);
            else
                throw EKVXmlException(
                    QStringLiteral("Failed to get element \"%1\" (due to invalid action)").arg(local));
            break;
        case 2:
            // The lines are added to those the list already holds; it is not cleared first.
            if (auto* list = dynamic_cast<TKVStringList*>(obj))
                ReadStringList(child, *list);
            break;
        case 3:
            if (auto* list = dynamic_cast<TKVStringObjectList*>(obj))
                ReadKeyedObjectList(child, *list, depth + 1);
            break;
        case 4:
            if (auto* list = dynamic_cast<TKVIntObjectList*>(obj))
                ReadIntKeyedObjectList(child, *list, depth + 1);
            break;
        default:
            throw EKVXmlException(QStringLiteral("Failed to get element \"%1\" (due to invalid action)").arg(local));
        }
        // The audit has to follow the reading, since it judges the filled object. TKVStringList
        // derives directly from TPersistent, so the cast gives null for a plain string list and
        // the audit is skipped.
        if (auto* persistent = dynamic_cast<TKVPersistent*>(obj); persistent && !persistent->Audit())
            throw EKVXmlException(QStringLiteral("Audit if the object for element \"%1\" failed").arg(local));
        if (created)
            SetObjectProperty(propName, std::move(created));
    }
}

void TKVXmlPersistent::ReadStringList(pugi::xml_node element, TKVStringList& list)
{
    for (pugi::xml_node child : element.children()) {
        // Accepts ordinary text as well as CDATA, although WriteStringList produces only CDATA.
        if (child.type() == pugi::node_cdata || child.type() == pugi::node_pcdata)
            list.Add(TKVXmlDom::Text(child.value()));
    }
}

std::unique_ptr<TKVXmlPersistent> TKVXmlPersistent::ReadItem(pugi::xml_node element, int depth) const
{
    const QString local = TKVXmlDom::LocalName(NameOf(element));
    const TKVClass* cls = ItemClass(local);
    // A class supplied by ItemClass takes precedence over one registered under the element's name.
    if (!cls)
        cls = TKVClass::Find(local);
    // An element that names no known class gives null and the list readers skip it, while a known
    // but unsuitable class raises.
    if (!cls)
        return nullptr;
    if (!cls->InheritsFrom(TKVXmlPersistent::StaticClass()) || cls->IsAbstract())
        throw EKVXmlException(QStringLiteral("???"));
    std::unique_ptr<TKVXmlPersistent> item(static_cast<TKVXmlPersistent*>(cls->Create().release()));
    item->LoadFromNode(element, depth + 1);
    return item;
}

void TKVXmlPersistent::ReadKeyedObjectList(pugi::xml_node element, TKVStringObjectList& list, int depth) const
{
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (auto item = ReadItem(child, depth)) {
            // The key is taken after loading, because it may depend on the loaded properties, and
            // in a statement of its own, because the move in the next call empties the pointer.
            const QString key = item->GetItemKey();
            list.AddObject(key, std::move(item));
        }
    }
}

void TKVXmlPersistent::ReadIntKeyedObjectList(pugi::xml_node element, TKVIntObjectList& list, int depth) const
{
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (auto item = ReadItem(child, depth)) {
            const int64_t key = item->GetItemIntKey();
            // The list takes ownership of the item, as the keyed list does above.
            list.AddOwned(key, std::move(item));
        }
    }
}

QByteArray TKVXmlPersistent::SaveToBytes(const QString& prefix, const QString& rootName) const
{
    TKVXmlDom dom;
    dom.NewDocument(prefix, rootName);
    SaveToNode(dom.Root());
    return dom.SaveToBytes();
}

void TKVXmlPersistent::SaveToStream(TStream& stream, const QString& prefix, const QString& rootName) const
{
    // The bytes are complete before the stream is touched, so text that cannot be written raises
    // with nothing sent.
    const QByteArray bytes = SaveToBytes(prefix, rootName);
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TKVXmlPersistent::LoadFromXmlStream(TStream& stream, const QString& prefix, const QString& rootName)
{
    TKVXmlDom dom;
    // Parse errors and a wrong root raise here, before any property of this object has changed.
    // Errors found later, in LoadFromNode, can leave it partly loaded.
    dom.LoadFromStream(stream, prefix, rootName);
    LoadFromNode(dom.Root());
}
