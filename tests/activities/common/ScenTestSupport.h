#pragma once

// What the activity form tests share: the program folder of the build (with
// its data files), a stand-in host that records the messages an activity
// posts to it, and the session values an activity reads, set up fresh for
// each test and put back afterwards.

#include "activities/common/TScenGlobals.h"
#include "data/TActionParams.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "platform/TForm.h"
#include "platform/TMouse.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/RecordingHost.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <vector>

class ScenFormTest : public ::testing::Test {
protected:
    static QString ProgramFolder() { return QDir(QStringLiteral(QUILO_BUILD_DIR "/bin")).absolutePath() + u'/'; }

    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("P1Scenall.KRF")))
            << "build the target data_files first";
        ExecDir = ProgramFolder();
        TKVProjectId::SetStartFolder(ExecDir);
        ResetScenGlobals();
        SessionParams = TKVPersistent::Create<TSessionParams>();
        SessionParams->SetDefaults();
        SessionParams->opt_zoom = false;
        SessionParams->Scenarios = TKVSessionParams::Bit(1);
        SessionParams->Random().Seed(7);
        ActionParams = TKVPersistent::Create<TActionParams>();
        ActionParams->Scenario = 1;
        if (QuiloFiles().ItemCount() == 0)
            QuiloFiles().LoadFromArchive(TQuiloFiles::lfPictures, ExecDir + QStringLiteral("Data/Pictures.zip"),
                TDataSecrets::Current().PicturePassword());
        ASSERT_GT(QuiloFiles().ItemCount(), 2);
        host = new RecordingHost();
        host->SetClientSize(640, 480);
        host->Show();
        MainForm = host;
    }

    void TearDown() override
    {
        MainForm = nullptr;
        delete host;
        host = nullptr;
        SessionParams.reset();
        ActionParams.reset();
        TMouse::ClipCursor(std::nullopt);
        while (TMouse::CursorCount() < 0)
            TMouse::ShowCursor(true);
    }

    static bool PointerFree() { return !TMouse::ClipRect().has_value() && TMouse::CursorCount() >= 0; }

    RecordingHost* host = nullptr;
};
