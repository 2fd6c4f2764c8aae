// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVPersistent.h"

#include "data/TKVStringList.h"

namespace {

// Implements copying, comparison and text access for data objects by walking the property table of
// their run-time class. Simple values travel as text: GetPropertyValue gives an Integer or
// enumeration at its default as an empty string, and GetDefaultValue turns that back into text
// SetPropertyValue accepts, which is how CopyProperty moves them. Embedded objects go through the
// table's object getters and setters and are copied or compared recursively. A new object needs
// one of two steps after construction: AllocateEmbeddedObjects, or CopyFromTemplate when it starts
// from another object.
const QString kNotHandled = QStringLiteral("Property Type \"%1\" not handled.");

QString KindDetail(TKVTypeKind kind, const QString& tail)
{
    return QStringLiteral("Property Type \"%1\"%2").arg(TKVClass::KindName(kind), tail);
}

// Bit e stands for element e itself, not for an offset from MinValue. Bits 5 with names A, B, C
// and a minimum of 0 give [A,C]; no bits give []. The limit of 64 keeps the shift within the word.
QString SetToText(const TKVPropInfo& prop, uint64_t bits)
{
    QStringList members;
    for (int64_t e = prop.MinValue; e <= prop.MaxValue && e < 64; ++e) {
        if (bits & (uint64_t(1) << e))
            members << (prop.EnumNames.isEmpty() ? QString::number(e) : prop.EnumNames.value(int(e)));
    }
    return QLatin1Char('[') + members.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Reads what SetToText writes. Brackets are optional, and empty text gives an empty set. Without
// element names, [0, 2] gives 1 | 4 = 5, and a repeated element changes nothing.
uint64_t TextToSet(const TKVPropInfo& prop, const QString& text)
{
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('[')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char(']')))
        body.chop(1);
    uint64_t bits = 0;
    if (body.trimmed().isEmpty())
        return bits;
    for (const QString& raw : body.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        // Stays -1 when the item is not recognised, which the range check rejects as long as
        // MinValue is not negative. An empty item between two commas fails the same way.
        int64_t element = -1;
        if (prop.EnumNames.isEmpty()) {
            bool ok = false;
            const qlonglong n = item.toLongLong(&ok, 10);
            if (ok)
                element = n;
        } else {
            for (int i = 0; i < prop.EnumNames.size(); ++i) {
                if (prop.EnumNames[i].compare(item, Qt::CaseInsensitive) == 0)
                    element = i;
            }
        }
        if (element < prop.MinValue || element > prop.MaxValue || element >= 64)
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(item));
        bits |= uint64_t(1) << element;
    }
    return bits;
}

// Decimal only, with surrounding blanks ignored. Empty text is an error, so the empty text of a
// default value must be replaced first.
int64_t TextToInteger(const TKVPropInfo& prop, const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // A value that does not fit the property would silently wrap; refuse it.
    if (value < prop.MinValue || value > prop.MaxValue)
        throw EConvertError(QStringLiteral("Value %1 out of range (%2..%3) for property %4")
                                .arg(value)
                                .arg(prop.MinValue)
                                .arg(prop.MaxValue)
                                .arg(prop.Name));
    return value;
}

}

const TKVClass& TKVPersistent::StaticClass()
{
    static const TKVClass cls(
        QStringLiteral("TKVPersistent"), nullptr, [] { return TKVPersistent::Create<TKVPersistent>(); }, {});
    return cls;
}

void TKVPersistent::Raise(const QString& method, const QString& propName, const QString& detail) const
{
    throw EKVPropException(method, detail, EKVPropException::NameText(propName), ClassName());
}

const TKVPropInfo& TKVPersistent::PropOrRaise(const QString& method, const QString& propName) const
{
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    if (!prop)
        Raise(method, propName, QStringLiteral("Property Type \"Unknown\" property info not found."));
    return *prop;
}

// Must run after construction because ClassType is virtual: inside the base constructor it would
// name the base class, and the derived members would not exist yet.
void TKVPersistent::AllocateEmbeddedObjects()
{
    const QString method = QStringLiteral("TKVPersistent.AllocateEmbeddedObjects");
    for (const auto& prop : ClassType().Properties()) {
        if (!HandlesProperty(prop.Name) || prop.IsSimple())
            continue;
        if (prop.Kind != tkClass)
            Raise(method, prop.Name, kNotHandled.arg(TKVClass::KindName(prop.Kind)));
        if (!prop.PropClass || prop.PropClass->IsAbstract())
            Raise(method, prop.Name, QStringLiteral("Property Type \"Class\" class not assigned."));
        // An object already present is kept, so calling this again replaces nothing.
        if (prop.GetObj(*this))
            continue;
        auto object = prop.PropClass->Create();
        // Taken before the move, since object is empty afterwards. The new object is told its
        // property name only once it is stored.
        auto* persistent = dynamic_cast<TKVPersistent*>(object.get());
        prop.SetObj(*this, std::move(object));
        if (persistent)
            persistent->SetEmbeddingName(prop.Name);
    }
}

bool TKVPersistent::HandlesProperty(const QString&) const { return true; }

void TKVPersistent::SetEmbeddingName(const QString&) { }

bool TKVPersistent::Audit() { return true; }

bool TKVPersistent::IsDefault() const
{
    auto fresh = ClassType().Create();
    auto* persistent = dynamic_cast<TKVPersistent*>(fresh.get());
    return persistent && IsEqual(*persistent);
}

// Walks only the properties of this object's class. Extra ones on the other side go unnoticed, so
// swapping the two objects can change the result when their classes differ.
bool TKVPersistent::IsEqual(const TKVPersistent& other) const
{
    for (const auto& prop : ClassType().Properties()) {
        if (!other.ClassType().FindProperty(prop.Name))
            return false;
        if (prop.IsSimple()) {
            // Compared as text, so floats that agree to 15 significant digits count as equal.
            if (GetPropertyValue(prop.Name) != other.GetPropertyValue(prop.Name))
                return false;
            continue;
        }
        if (prop.Kind != tkClass)
            Raise(QStringLiteral("TKVPersistent.IsEqual_"), prop.Name, kNotHandled.arg(TKVClass::KindName(prop.Kind)));
        const TPersistent* mine = prop.GetObj(*this);
        const TPersistent* theirs = other.GetObjectProperty(prop.Name);
        if (!mine || !theirs) {
            if (mine != theirs)
                return false;
            continue;
        }
        if (auto* p = dynamic_cast<const TKVPersistent*>(mine)) {
            auto* q = dynamic_cast<const TKVPersistent*>(theirs);
            if (!q || !p->IsEqual(*q))
                return false;
        } else if (auto* s = dynamic_cast<const TKVStringList*>(mine)) {
            auto* t = dynamic_cast<const TKVStringList*>(theirs);
            if (!t || !s->Equals(*t))
                return false;
        } else {
            Raise(QStringLiteral("TKVPersistent.IsEqual_"), prop.Name,
                QStringLiteral("Embedded Class \"%1\" not handled.").arg(mine->ClassName()));
        }
    }
    return true;
}

void TKVPersistent::GetPropertyNames(QStringList& list) const
{
    for (const auto& prop : ClassType().Properties())
        list << prop.Name;
}

int TKVPersistent::GetPropertyKind(const QString& propName) const
{
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    return prop ? prop->Kind : tkUnknown;
}

const TKVClass* TKVPersistent::GetPropertyClass(const QString& propName) const
{
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    return prop ? prop->PropClass : nullptr;
}

// Null can mean an unknown name, another kind, no getter or simply an empty property.
TPersistent* TKVPersistent::GetObjectProperty(const QString& propName) const
{
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    return prop && prop->Kind == tkClass && prop->GetObj ? prop->GetObj(*this) : nullptr;
}

// When this returns false the object is destroyed, because the parameter took ownership.
bool TKVPersistent::SetObjectProperty(const QString& propName, std::unique_ptr<TPersistent> object)
{
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    if (!prop || prop->Kind != tkClass || !prop->SetObj)
        return false;
    prop->SetObj(*this, std::move(object));
    return true;
}

QString TKVPersistent::GetPropertyValue(const QString& propName) const
{
    const TKVPropInfo& prop = PropOrRaise(QStringLiteral("TKVPersistent.GetPropertyValue"), propName);
    switch (prop.Kind) {
    case tkInteger: {
        const int64_t value = prop.GetOrd(*this);
        // With a default of 5, a value of 5 reads as empty text and 0 reads as "0".
        return value == prop.Default ? QString() : QString::number(value);
    }
    case tkChar:
    case tkWChar:
        return QString(QChar(char16_t(prop.GetOrd(*this))));
    case tkEnumeration: {
        const int64_t value = prop.GetOrd(*this);
        return value == prop.Default ? QString() : prop.EnumNames.value(int(value));
    }
    case tkFloat:
        // Fifteen digits keep 0.1 as "0.1", but a double can need 17 to come back exactly, so the
        // last bits may be lost.
        return QString::number(prop.GetFloat(*this), 'g', 15);
    case tkString:
    case tkLString:
        return prop.GetStr(*this);
    case tkSet:
        return SetToText(prop, uint64_t(prop.GetOrd(*this)));
    default:
        return QString();
    }
}

QString TKVPersistent::GetDefaultValue(const QString& propName) const
{
    const QString method = QStringLiteral("TKVPersistent.GetDefaultValue");
    const TKVPropInfo& prop = PropOrRaise(method, propName);
    switch (prop.Kind) {
    case tkInteger:
        return QString::number(prop.Default);
    case tkEnumeration:
        return prop.EnumNames.value(int(prop.Default));
    case tkString:
    case tkLString:
        return QString();
    default:
        Raise(method, propName, kNotHandled.arg(TKVClass::KindName(prop.Kind)));
    }
}

// False means only that the name is unknown. A read-only property, unusable text or an unsupported
// kind raises instead.
bool TKVPersistent::SetPropertyValue(const QString& propName, const QString& text)
{
    const QString method = QStringLiteral("TKVPersistent.SetPropertyValue");
    const TKVPropInfo* prop = ClassType().FindProperty(propName);
    if (!prop)
        return false;
    if (!prop->HasSetter())
        Raise(method, prop->Name,
            KindDetail(prop->Kind, QStringLiteral(" no set procedure defined (read only property).")));
    switch (prop->Kind) {
    case tkInteger:
        prop->SetOrd(*this, TextToInteger(*prop, text));
        return true;
    case tkString:
    case tkLString:
        prop->SetStr(*this, text);
        return true;
    case tkEnumeration:
        // The position in EnumNames is the stored ordinal. Letter case is ignored, but the text is
        // not trimmed.
        for (int i = 0; i < prop->EnumNames.size(); ++i) {
            if (prop->EnumNames[i].compare(text, Qt::CaseInsensitive) == 0) {
                prop->SetOrd(*this, i);
                return true;
            }
        }
        Raise(method, prop->Name,
            QStringLiteral("Property Type \"Enumeration\", invalid property value \"%1\".").arg(text));
    case tkFloat: {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        prop->SetFloat(*this, value);
        return true;
    }
    case tkSet:
        prop->SetOrd(*this, int64_t(TextToSet(*prop, text)));
        return true;
    default:
        Raise(method, prop->Name, KindDetail(prop->Kind, QStringLiteral(" not handled property type.")));
    }
}

// Expects the source to have a property of the same name. Kinds that are neither simple nor class
// do not take the read-only exit, so they still reach the error below.
void TKVPersistent::CopyProperty(const TKVPropInfo& prop, const TKVPersistent& from)
{
    // A read-only property cannot take a value; copying it would make every
    // copy of its class fail.
    if (!prop.HasSetter() && prop.Kind != tkUnknown && (prop.IsSimple() || prop.Kind == tkClass))
        return;
    if (prop.IsSimple()) {
        QString text = from.GetPropertyValue(prop.Name);
        // Empty text may stand for a default: with a default of 5, a source holding 5 gives empty
        // text, which becomes "5" here. Passing the empty text on would raise for an Integer.
        if (text.isEmpty())
            text = from.GetDefaultValue(prop.Name);
        SetPropertyValue(prop.Name, text);
        return;
    }
    if (prop.Kind != tkClass)
        Raise(QStringLiteral("TKVPersistent.Assign_"), prop.Name, kNotHandled.arg(TKVClass::KindName(prop.Kind)));
    const TPersistent* source = from.GetObjectProperty(prop.Name);
    if (!source) {
        prop.SetObj(*this, nullptr);
        return;
    }
    // The source's run-time class decides the type only when nothing is there; an existing object
    // is kept and assigned into.
    if (!prop.GetObj(*this))
        prop.SetObj(*this, source->ClassType().Create());
    prop.GetObj(*this)->Assign(source);
}

// Accepts a source of this object's class or a descendant, whose additional properties are not
// copied. That check is what makes the static_cast valid. A null source changes nothing.
void TKVPersistent::Assign(const TPersistent* source)
{
    if (!source)
        return;
    if (source->InheritsFrom(ClassType())) {
        const auto& from = static_cast<const TKVPersistent&>(*source);
        for (const auto& prop : ClassType().Properties())
            CopyProperty(prop, from);
        return;
    }
    TPersistent::Assign(source);
}

// Mirror of Assign, driven by this object's class: dest must be of that class or a descendant, and
// its additional properties are left alone.
void TKVPersistent::AssignTo(TPersistent* dest) const
{
    if (!dest)
        return;
    if (dest->InheritsFrom(ClassType())) {
        auto& to = static_cast<TKVPersistent&>(*dest);
        for (const auto& prop : ClassType().Properties())
            to.CopyProperty(prop, *this);
        return;
    }
    TPersistent::AssignTo(dest);
}

// Called on an object whose embedded objects have not been allocated yet, so it stores new ones
// instead of assigning into existing ones. For a template of another class it allocates them first
// and leaves the rest to Assign.
void TKVPersistent::CopyFromTemplate(const TKVPersistent& tmpl)
{
    if (!tmpl.InheritsFrom(ClassType())) {
        AllocateEmbeddedObjects();
        Assign(&tmpl);
        return;
    }
    for (const auto& prop : ClassType().Properties()) {
        if (prop.Kind != tkClass) {
            CopyProperty(prop, tmpl);
            continue;
        }
        // A null embedded object in the template is an error here, whereas CopyProperty would copy
        // the null.
        const TPersistent* source = tmpl.GetObjectProperty(prop.Name);
        if (!source)
            Raise(QStringLiteral("TKVPersistent.AllocateEmbeddedObjects"), prop.Name,
                QStringLiteral("Property Type \"Class\" class not assigned."));
        // Made from the source's run-time class, so a descendant held in the property keeps its
        // type.
        auto copy = source->ClassType().Create();
        copy->Assign(source);
        auto* persistent = dynamic_cast<TKVPersistent*>(copy.get());
        prop.SetObj(*this, std::move(copy));
        if (persistent)
            persistent->SetEmbeddingName(prop.Name);
    }
}
