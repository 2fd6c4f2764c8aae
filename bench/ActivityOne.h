// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of activity 1 share: the activity on the program's
// first picture, alone in its session, shown and ready for the child, and
// the whole form composed once as their baseline.

#include "activities/colour_after_model/Tscen1.h"
#include "bench/BenchSupport.h"
#include "data/TActionParams.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "platform/TApplication.h"
#include "shell/TSession.h"
#include "sprites/TKVSpriteBackground.h"
#include "sprites/TKVSpriteControl.h"

#include <memory>

struct ActivityOne {
    TSession session;
    std::unique_ptr<Tscen1> form;

    ActivityOne()
    {
        session.ExecDir = QCoreApplication::applicationDirPath() + u'/';
        TKVProjectId::SetStartFolder(session.ExecDir);
        session.SessionParams = TKVPersistent::Create<TSessionParams>();
        session.SessionParams->SetDefaults();
        session.SessionParams->opt_zoom = false;
        session.SessionParams->Scenarios = TKVSessionParams::Bit(1);
        session.ActionParams->Scenario = 1;
        session.QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures,
            session.ExecDir + QStringLiteral("Data/Pictures.zip"), TDataSecrets::Current().PicturePassword());
        form = std::make_unique<Tscen1>(session);
        form->Show();
        BenchSupport::WaitUntilExposed(*form);
        Application().ProcessMessagesFor(200);
    }
    ~ActivityOne() { form.reset(); }
    ActivityOne(const ActivityOne&) = delete;
    ActivityOne& operator=(const ActivityOne&) = delete;

    void ComposeWholeForm()
    {
        TKVSpriteBackground* background = form->TheSpriteControl->SpriteBackground();
        background->AddDirty(background->Rect());
        background->Changed();
        BenchSupport::ProcessPending();
    }
};
