// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TSession.h"

#include "data/TActionParams.h"
#include "data/TKVPersistent.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "shell/TSetupProgForm.h"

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
