// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVParamDesc.h"

// Registers the parameter description classes with their run-time class data: a name, a parent, a
// factory and a table linking property names to members. The base persistence code finds, copies
// and compares properties by those names, so a changed string no longer matches data that uses the
// old one. Each class object is a function-local static, built on the first call, which also
// builds its parent's.
const TKVClass& TKVParamDesc::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVParamDesc>(
        QStringLiteral("TKVParamDesc"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVParamDesc>(); },
        TKVPropertyTable<TKVParamDesc>()
            .String(QStringLiteral("ParamName"), &TKVParamDesc::ParamName)
            .String(QStringLiteral("ParamInfo"), &TKVParamDesc::ParamInfo));
    return cls;
}

// EnumValues is registered as an object, so Create allocates the list before the new object is
// handed out. The name and info properties are registered by the parent.
const TKVClass& TKVEnumParamDesc::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVEnumParamDesc>(
        QStringLiteral("TKVEnumParamDesc"), &TKVParamDesc::StaticClass(), [] { return Create<TKVEnumParamDesc>(); },
        TKVPropertyTable<TKVEnumParamDesc>().Object(QStringLiteral("EnumValues"), &TKVEnumParamDesc::EnumValues));
    return cls;
}

const TKVClass& TKVRangeParamDesc::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVRangeParamDesc>(
        QStringLiteral("TKVRangeParamDesc"), &TKVParamDesc::StaticClass(), [] { return Create<TKVRangeParamDesc>(); },
        TKVPropertyTable<TKVRangeParamDesc>()
            .Integer(QStringLiteral("RangeMin"), &TKVRangeParamDesc::RangeMin)
            .Integer(QStringLiteral("RangeMax"), &TKVRangeParamDesc::RangeMax)
            .Integer(QStringLiteral("RangeStep"), &TKVRangeParamDesc::RangeStep));
    return cls;
}

// Adds no properties of its own; the empty table still goes with a separate class name and
// factory.
const TKVClass& TKVBooleanParamDesc::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVBooleanParamDesc>(
        QStringLiteral("TKVBooleanParamDesc"), &TKVParamDesc::StaticClass(),
        [] { return Create<TKVBooleanParamDesc>(); }, TKVPropertyTable<TKVBooleanParamDesc>());
    return cls;
}

const TKVClass& TKVEnumValueDesc::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVEnumValueDesc>(
        QStringLiteral("TKVEnumValueDesc"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVEnumValueDesc>(); },
        TKVPropertyTable<TKVEnumValueDesc>()
            .String(QStringLiteral("EnumValueName"), &TKVEnumValueDesc::EnumValueName)
            .String(QStringLiteral("EnumValueInfo"), &TKVEnumValueDesc::EnumValueInfo));
    return cls;
}

// ParamList is allocated by Create in the same way as EnumValues.
const TKVClass& TKVParamDescList::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVParamDescList>(
        QStringLiteral("TKVParamDescList"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVParamDescList>(); },
        TKVPropertyTable<TKVParamDescList>().Object(QStringLiteral("ParamList"), &TKVParamDescList::ParamList));
    return cls;
}
