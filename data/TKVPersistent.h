// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The base of every data object the program keeps in files. It works entirely
// from the published properties of its class (TKVClass): it fills the embedded
// objects of class-kind properties, copies and compares objects property by
// property, and reads and writes any simple property as text, which is what the
// XML persistence builds on.

#include "data/EKVPropException.h"
#include "data/TKVClass.h"

#include <QStringList>
#include <memory>

class TKVPersistent : public TPersistent {
public:
    static const TKVClass& StaticClass();
    const TKVClass& ClassType() const override { return StaticClass(); }

    // Makes a T and runs its after-construction step (filling the embedded
    // objects). Every persistent object is made this way.
    template <class T, class... Args> static std::unique_ptr<T> Create(Args&&... args)
    {
        std::unique_ptr<T> obj(new T(std::forward<Args>(args)...));
        obj->AllocateEmbeddedObjects();
        return obj;
    }
    // Makes a T whose properties are copied from Template (embedded objects are
    // fresh copies of Template's).
    template <class T, class... Args> static std::unique_ptr<T> CreateCopy(const TKVPersistent& tmpl, Args&&... args)
    {
        std::unique_ptr<T> obj(new T(std::forward<Args>(args)...));
        obj->CopyFromTemplate(tmpl);
        return obj;
    }

    ~TKVPersistent() override = default;

    void Assign(const TPersistent* source) override;

    virtual void AllocateEmbeddedObjects();
    // A class may keep a property out of the allocation of embedded objects.
    virtual bool HandlesProperty(const QString& propName) const;
    // Told to an embedded object once it sits in its holder's property.
    virtual void SetEmbeddingName(const QString& propName);
    // True when this object equals a freshly made one of its class.
    virtual bool IsDefault() const;
    virtual bool IsEqual(const TKVPersistent& other) const;
    // The XML reader rejects a loaded object for which this returns false.
    virtual bool Audit();

    void GetPropertyNames(QStringList& list) const;
    int GetPropertyKind(const QString& propName) const;
    const TKVClass* GetPropertyClass(const QString& propName) const;
    TPersistent* GetObjectProperty(const QString& propName) const;
    // The text of a simple property; empty for an Integer or enumeration that
    // holds its declared default.
    QString GetPropertyValue(const QString& propName) const;
    QString GetDefaultValue(const QString& propName) const;
    // Sets a property from its text; false when there is no such property.
    bool SetPropertyValue(const QString& propName, const QString& text);

    // Stores Object in a class-kind property (taking ownership); false when
    // there is no such property.
    bool SetObjectProperty(const QString& propName, std::unique_ptr<TPersistent> object);

protected:
    TKVPersistent() = default;

    void AssignTo(TPersistent* dest) const override;

private:
    void CopyFromTemplate(const TKVPersistent& tmpl);
    void CopyProperty(const TKVPropInfo& prop, const TKVPersistent& from);
    const TKVPropInfo& PropOrRaise(const QString& method, const QString& propName) const;
    [[noreturn]] void Raise(const QString& method, const QString& propName, const QString& detail) const;
};
