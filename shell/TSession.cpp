// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TSession.h"

#include "data/TActionParams.h"
#include "data/TKVPersistent.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "records/TLoginChild.h"
#include "shell/TSetupProgForm.h"

// Makes the action parameters at once, while the picture files and the playing child come from the
// first call that needs them and are kept.
TSession::TSession()
    : ActionParams(TKVPersistent::Create<TActionParams>())
{
}

TSession::~TSession() = default;

TQuiloFiles& TSession::QuiloFiles()
{
    if (!m_quiloFiles)
        m_quiloFiles = TKVPersistent::Create<TQuiloFiles>();
    return *m_quiloFiles;
}

QString TSession::PlayingChildId()
{
    // A child already chosen stays; without a record the id returned is empty.
    if (Child.Id.isEmpty() && RecordStore)
        Child = TLoginChild::FindOrAdd(*RecordStore);
    return Child.Id;
}
