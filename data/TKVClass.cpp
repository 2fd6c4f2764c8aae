// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVClass.h"

#include "data/TKVPersistent.h"

#include <QHash>

// Answers run-time questions about persistent objects from their TKVClass tables: ancestry,
// properties, and creation by name. TPersistent goes through the virtual ClassType, and TKVClass
// then follows its parent links or scans its property list. Register fills one process-wide map
// that Find reads, so a class must be registered before it can be found.
QString TPersistent::ClassName() const { return ClassType().Name(); }

bool TPersistent::InheritsFrom(const TKVClass& cls) const { return ClassType().InheritsFrom(cls); }

void TPersistent::Assign(const TPersistent* source)
{
    // A null source leaves this object unchanged.
    if (source)
        source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    // Reached when neither Assign nor an AssignTo override handles the pair.
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2.")
                            .arg(ClassName(), dest ? dest->ClassName() : QStringLiteral("nil")));
}

bool TKVPropInfo::IsSimple() const
{
    switch (Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkFloat:
    case tkString:
    case tkSet:
    case tkWChar:
    case tkLString:
    case tkWString:
    case tkInt64:
        return true;
    default:
        return false;
    }
}

TKVClass::TKVClass(QString name, const TKVClass* parent, Factory factory, std::vector<TKVPropInfo> props)
    : m_name(std::move(name))
    , m_parent(parent)
    , m_factory(std::move(factory))
    , m_props(std::move(props))
{
}

bool TKVClass::InheritsFrom(const TKVClass& other) const
{
    for (const TKVClass* c = this; c; c = c->m_parent) {
        // Compares addresses, not names, so a copied TKVClass would not match.
        if (c == &other)
            return true;
    }
    return false;
}

const TKVPropInfo* TKVClass::FindProperty(const QString& name) const
{
    for (const auto& p : m_props) {
        // Base-class properties come first, so they win over a later duplicate name. The pointer
        // is into m_props and lives only as long as this object.
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

std::unique_ptr<TPersistent> TKVClass::Create() const { return m_factory ? m_factory() : nullptr; }

QString TKVClass::KindName(int kind)
{
    // Must stay in TKVTypeKind order: tkInt64 is 16 and picks "Int64".
    static const char* const names[] = { "Unknown", "Integer", "Char", "Enumeration", "Float", "String", "Set", "Class",
        "Method", "WChar", "LString", "WString", "Variant", "Array", "Record", "Interface", "Int64", "DynArray" };
    if (kind < 0 || kind >= int(std::size(names)))
        return QStringLiteral("Unknown");
    return QString::fromLatin1(names[kind]);
}

namespace {
QHash<QString, const TKVClass*>& Registry()
{
    // Built on first call, so static initialisers elsewhere can register safely.
    static QHash<QString, const TKVClass*> registry;
    return registry;
}
}

// Keeps only the address, so cls must outlive its entry.
void TKVClass::Register(const TKVClass& cls) { Registry().insert(cls.Name().toUpper(), &cls); }

const TKVClass* TKVClass::Find(const QString& name) { return Registry().value(name.toUpper(), nullptr); }
