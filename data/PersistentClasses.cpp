// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PersistentClasses.h"

#include "data/TActionParams.h"
#include "data/TKVParamDesc.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"

// Passes the class descriptors listed here to TKVClass::Register one at a time, beginning with
// TKVPersistent. Each is obtained through its StaticClass function, and a class left out of the
// list is not registered by this call.
void RegisterPersistentClasses()
{
    for (const TKVClass* cls :
        { &TKVPersistent::StaticClass(), &TKVStringList::StaticClass(), &TKVParamDesc::StaticClass(),
            &TKVParamDescList::StaticClass(), &TKVActionParams::StaticClass(), &TKVEnumParamDesc::StaticClass(),
            &TKVRangeParamDesc::StaticClass(), &TKVEnumValueDesc::StaticClass(), &TKVBooleanParamDesc::StaticClass(),
            &TSessionParams::StaticClass(), &TActionParams::StaticClass(), &TQuiloXmlElement::StaticClass() })
        TKVClass::Register(*cls);
}
