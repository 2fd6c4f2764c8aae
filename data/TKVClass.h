// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Run-time class information for the persistent data objects: each class has one
// TKVClass that names it, links to its base class, knows how to create an
// instance and lists its published properties (base-class properties first, in
// declaration order). The persistence works from these tables alone. Classes
// that the XML reader may create by name are kept in a registry.

#include "data/DataErrors.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TKVClass;
class TKVPersistent;

// The base of every object that can be copied with Assign: persistent objects,
// string lists and integer lists.
class TPersistent {
public:
    virtual ~TPersistent() = default;

    virtual const TKVClass& ClassType() const = 0;
    QString ClassName() const;
    bool InheritsFrom(const TKVClass& cls) const;

    // Copies Source into this object; an unsupported Source is asked to assign
    // itself to this object, which raises EConvertError when it cannot.
    virtual void Assign(const TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest) const;
};

// Property kinds by ordinal; the names used in messages are TKVClass::KindName.
enum TKVTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray
};

struct TKVPropInfo {
    // The declared default meaning "no default".
    static constexpr int64_t NoDefault = std::numeric_limits<int32_t>::min();

    QString Name;
    TKVTypeKind Kind = tkUnknown;
    int64_t Default = NoDefault;
    bool Stored = true;
    // Enumeration identifiers in ordinal order, or the identifiers of a set's
    // elements (empty for sets of integers, whose members are written as numbers).
    QStringList EnumNames;
    // The allowed range of an Integer property and of a set's elements.
    int64_t MinValue = std::numeric_limits<int32_t>::min();
    int64_t MaxValue = std::numeric_limits<int32_t>::max();
    const TKVClass* PropClass = nullptr;

    std::function<int64_t(const TKVPersistent&)> GetOrd;
    std::function<void(TKVPersistent&, int64_t)> SetOrd;
    std::function<QString(const TKVPersistent&)> GetStr;
    std::function<void(TKVPersistent&, const QString&)> SetStr;
    std::function<double(const TKVPersistent&)> GetFloat;
    std::function<void(TKVPersistent&, double)> SetFloat;
    std::function<TPersistent*(const TKVPersistent&)> GetObj;
    // Takes ownership of the new object (or clears with nullptr); setting the
    // object already held keeps it.
    std::function<void(TKVPersistent&, std::unique_ptr<TPersistent>)> SetObj;

    bool HasSetter() const { return SetOrd || SetStr || SetFloat || SetObj; }
    bool IsSimple() const;
};

class TKVClass {
public:
    using Factory = std::function<std::unique_ptr<TPersistent>()>;

    TKVClass(QString name, const TKVClass* parent, Factory factory, std::vector<TKVPropInfo> props);

    // The class information of T with the properties of its base class followed
    // by those of Table; an abstract class passes no factory.
    template <class T, class Table>
    static TKVClass Make(const QString& name, const TKVClass* parent, Factory factory, const Table& table)
    {
        return TKVClass(name, parent, std::move(factory), table.Props(parent));
    }

    const QString& Name() const { return m_name; }
    const TKVClass* Parent() const { return m_parent; }
    // True for this class and its descendants.
    bool InheritsFrom(const TKVClass& other) const;
    // All published properties, base-class ones first.
    const std::vector<TKVPropInfo>& Properties() const { return m_props; }
    // Finds a property without regard to ASCII letter case.
    const TKVPropInfo* FindProperty(const QString& name) const;
    // A new instance (persistent objects with their embedded objects in place);
    // nullptr for abstract classes.
    std::unique_ptr<TPersistent> Create() const;
    bool IsAbstract() const { return !m_factory; }

    static QString KindName(int kind);

    // The registry of classes that can be created by name. Names compare
    // without regard to letter case; registering a name again replaces it.
    static void Register(const TKVClass& cls);
    static const TKVClass* Find(const QString& name);

private:
    QString m_name;
    const TKVClass* m_parent;
    Factory m_factory;
    std::vector<TKVPropInfo> m_props;
};

// Declares the class information hooks of a persistent class. Persistent
// objects need an after-construction step, so their constructors are protected
// and instances come from TKVPersistent::Create<T>(...) (the macro makes that a
// friend).
#define KV_DECLARE_CLASS(Name)                                                                                         \
public:                                                                                                                \
    static const TKVClass& StaticClass();                                                                              \
    const TKVClass& ClassType() const override { return StaticClass(); }                                               \
                                                                                                                       \
private:                                                                                                               \
    friend class TKVPersistent;

// Builds the property table of class T (a TKVPersistent descendant) from
// pointers to its members, so that each property is declared in one line.
template <class T> class TKVPropertyTable {
public:
    template <class M>
    TKVPropertyTable& Integer(
        const QString& name, M T::*member, int64_t def = TKVPropInfo::NoDefault, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkInteger, stored);
        p.Default = def;
        p.MinValue = std::numeric_limits<M>::min();
        p.MaxValue = std::numeric_limits<M>::max();
        p.GetOrd = [member](const TKVPersistent& o) { return int64_t(static_cast<const T&>(o).*member); };
        p.SetOrd = [member](TKVPersistent& o, int64_t v) { static_cast<T&>(o).*member = M(v); };
        m_props.push_back(std::move(p));
        return *this;
    }
    // An Integer property limited to Min..Max.
    template <class M> TKVPropertyTable& Range(const QString& name, M T::*member, int64_t min, int64_t max)
    {
        Integer(name, member);
        m_props.back().MinValue = min;
        m_props.back().MaxValue = max;
        return *this;
    }
    TKVPropertyTable& Boolean(
        const QString& name, bool T::*member, int64_t def = TKVPropInfo::NoDefault, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkEnumeration, stored);
        p.Default = def;
        p.EnumNames = { QStringLiteral("False"), QStringLiteral("True") };
        p.GetOrd = [member](const TKVPersistent& o) { return int64_t(static_cast<const T&>(o).*member); };
        p.SetOrd = [member](TKVPersistent& o, int64_t v) { static_cast<T&>(o).*member = v != 0; };
        m_props.push_back(std::move(p));
        return *this;
    }
    // An enumeration held as an integer member; Names gives the identifiers.
    template <class M>
    TKVPropertyTable& Enumeration(
        const QString& name, M T::*member, QStringList names, int64_t def = TKVPropInfo::NoDefault, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkEnumeration, stored);
        p.Default = def;
        p.EnumNames = std::move(names);
        p.GetOrd = [member](const TKVPersistent& o) { return int64_t(static_cast<const T&>(o).*member); };
        p.SetOrd = [member](TKVPersistent& o, int64_t v) { static_cast<T&>(o).*member = M(v); };
        m_props.push_back(std::move(p));
        return *this;
    }
    TKVPropertyTable& String(const QString& name, QString T::*member, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkLString, stored);
        p.GetStr = [member](const TKVPersistent& o) { return static_cast<const T&>(o).*member; };
        p.SetStr = [member](TKVPersistent& o, const QString& v) { static_cast<T&>(o).*member = v; };
        m_props.push_back(std::move(p));
        return *this;
    }
    TKVPropertyTable& Float(const QString& name, double T::*member, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkFloat, stored);
        p.GetFloat = [member](const TKVPersistent& o) { return static_cast<const T&>(o).*member; };
        p.SetFloat = [member](TKVPersistent& o, double v) { static_cast<T&>(o).*member = v; };
        m_props.push_back(std::move(p));
        return *this;
    }
    // A set of the integers 0..MaxElement held as a bit mask.
    TKVPropertyTable& IntSet(const QString& name, uint32_t T::*member, int maxElement, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkSet, stored);
        p.MinValue = 0;
        p.MaxValue = maxElement;
        p.GetOrd = [member](const TKVPersistent& o) { return int64_t(static_cast<const T&>(o).*member); };
        p.SetOrd = [member](TKVPersistent& o, int64_t v) { static_cast<T&>(o).*member = uint32_t(v); };
        m_props.push_back(std::move(p));
        return *this;
    }
    // An embedded object owned by the holder, of declared class U.
    template <class U> TKVPropertyTable& Object(const QString& name, std::unique_ptr<U> T::*member, bool stored = true)
    {
        TKVPropInfo p = Base(name, tkClass, stored);
        p.PropClass = &U::StaticClass();
        p.GetObj
            = [member](const TKVPersistent& o) -> TPersistent* { return (static_cast<const T&>(o).*member).get(); };
        p.SetObj = [member, name](TKVPersistent& o, std::unique_ptr<TPersistent> v) {
            auto& slot = static_cast<T&>(o).*member;
            if (v.get() == slot.get()) {
                (void)v.release();
                return;
            }
            U* typed = dynamic_cast<U*>(v.get());
            if (v && !typed)
                throw EConvertError(QStringLiteral("Invalid class %1 for property %2").arg(v->ClassName(), name));
            (void)v.release();
            slot.reset(typed);
        };
        m_props.push_back(std::move(p));
        return *this;
    }
    // A property the persistence cannot handle (an event, an array); declared so
    // that the class's table stays complete.
    TKVPropertyTable& Unsupported(const QString& name, TKVTypeKind kind, bool stored = true)
    {
        m_props.push_back(Base(name, kind, stored));
        return *this;
    }
    // Makes the property declared last read-only.
    TKVPropertyTable& ReadOnly()
    {
        auto& p = m_props.back();
        p.SetOrd = nullptr;
        p.SetStr = nullptr;
        p.SetFloat = nullptr;
        p.SetObj = nullptr;
        return *this;
    }
    // Declares an inherited property again, here only to change its stored
    // flag; it keeps its base-class place.
    TKVPropertyTable& Redeclare(const QString& name, bool stored)
    {
        m_redeclared.push_back({ name, stored });
        return *this;
    }

    std::vector<TKVPropInfo> Props(const TKVClass* parent) const;

private:
    static TKVPropInfo Base(const QString& name, TKVTypeKind kind, bool stored)
    {
        TKVPropInfo p;
        p.Name = name;
        p.Kind = kind;
        p.Stored = stored;
        return p;
    }

    std::vector<TKVPropInfo> m_props;
    std::vector<std::pair<QString, bool>> m_redeclared;
};

template <class T> std::vector<TKVPropInfo> TKVPropertyTable<T>::Props(const TKVClass* parent) const
{
    std::vector<TKVPropInfo> all;
    if (parent)
        all = parent->Properties();
    for (const auto& [name, stored] : m_redeclared) {
        for (auto& p : all) {
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                p.Stored = stored;
        }
    }
    all.insert(all.end(), m_props.begin(), m_props.end());
    return all;
}
