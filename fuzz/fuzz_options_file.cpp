// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the options-file reader: it must raise a clear
// error or load, never crash, and a failed load must leave the options as
// they were.

#include "data/TSessionParams.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto params = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    params->SetDefaults();
    auto before = TKVPersistent::CreateCopy<TSessionParams>(*params, TSessionParams::DefaultApplName);
    try {
        params->LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        // Whatever loaded must save and read back the same.
        auto again = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
        try {
            again->LoadFromBytes(params->SaveToBytes(QString(), QStringLiteral("Settings")));
        } catch (const EKVXmlException&) {
            return 0; // a loaded text that cannot be written in ISO-8859-1
        }
        // An empty application name is not written, so it reads back as the
        // receiver's own.
        if (params->DataApplName.isEmpty())
            params->DataApplName = again->DataApplName;
        if (!again->IsEqual(*params))
            std::abort();
    } catch (const Exception&) {
        if (!params->IsEqual(*before))
            std::abort();
    }
    return 0;
}
