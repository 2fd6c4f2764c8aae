// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Descriptions of parameters (a name and an explanation, with enumeration
// values, ranges or a Boolean) that data files may carry. The program makes
// none itself; they are registered so that files holding them can be read.

#include "data/TKVStringList.h"
#include "data/TKVXmlPersistent.h"

class TKVParamDesc : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVParamDesc)

public:
    QString ParamName;
    QString ParamInfo;
    QString GetItemKey() const override { return ParamName; }

protected:
    TKVParamDesc() = default;
};

class TKVEnumParamDesc : public TKVParamDesc {
    KV_DECLARE_CLASS(TKVEnumParamDesc)

public:
    std::unique_ptr<TKVStringObjectList> EnumValues;

protected:
    TKVEnumParamDesc() = default;
};

class TKVRangeParamDesc : public TKVParamDesc {
    KV_DECLARE_CLASS(TKVRangeParamDesc)

public:
    int RangeMin = 0;
    int RangeMax = 0;
    int RangeStep = 0;

protected:
    TKVRangeParamDesc() = default;
};

class TKVBooleanParamDesc : public TKVParamDesc {
    KV_DECLARE_CLASS(TKVBooleanParamDesc)

protected:
    TKVBooleanParamDesc() = default;
};

class TKVEnumValueDesc : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVEnumValueDesc)

public:
    QString EnumValueName;
    QString EnumValueInfo;
    QString GetItemKey() const override { return EnumValueName; }

protected:
    TKVEnumValueDesc() = default;
};

class TKVParamDescList : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVParamDescList)

public:
    std::unique_ptr<TKVStringObjectList> ParamList;

protected:
    TKVParamDescList() = default;
};
