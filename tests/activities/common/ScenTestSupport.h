// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the activity form tests share: the program folder of the build (with
// its data files), a stand-in host that records the messages an activity
// posts to it, and a fresh session with the values an activity reads.

#include "data/TActionParams.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "platform/TForm.h"
#include "platform/TMouse.h"
#include "shell/HostMessages.h"
#include "tests/shell/RecordingHost.h"
#include "tests/shell/TestSession.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <vector>

// Gives each test a session of its own around a recording host and takes both down again
// afterwards. SetUp makes the host before the session that is built on it, then fills in the
// parameters and loads the picture archive, so the accessors for options, action and files are for
// use only after that. The random generator starts from a fixed seed, which keeps generated
// exercises repeatable. TearDown also resets the mouse state, which TMouse holds outside the
// session and which would otherwise carry over into the next test.
class ScenFormTest : public ::testing::Test {
protected:
    static QString ProgramFolder() { return QDir(QStringLiteral(QUILO_BUILD_DIR "/bin")).absolutePath() + u'/'; }

    void SetUp() override
    {
        // A failed assertion here leaves SetUp at once; the test body is then skipped but TearDown
        // still runs, with a null host and an empty session.
        ASSERT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("P1Scenall.KRF")))
            << "build the target data_files first";
        TKVProjectId::SetStartFolder(ProgramFolder());
        host = new RecordingHost();
        host->SetClientSize(640, 480);
        host->Show();
        session = NewTestSession(ProgramFolder(), host);
        // Options() dereferences this object, so it has to exist before the defaults are set.
        session->SessionParams = TKVPersistent::Create<TSessionParams>();
        Options().SetDefaults();
        Options().opt_zoom = false;
        Options().Scenarios = TKVSessionParams::Bit(1);
        Options().Random().Seed(7);
        Action().Scenario = 1;
        Files().LoadFromArchive(TQuiloFiles::lfPictures, ProgramFolder() + QStringLiteral("Data/Pictures.zip"),
            TDataSecrets::Current().PicturePassword());
        ASSERT_GT(Files().ItemCount(), 2);
    }

    void TearDown() override
    {
        // The session was given the host's pointer, so it goes first.
        session.reset();
        delete host;
        host = nullptr;
        TMouse::ClipCursor(std::nullopt);
        // A cursor hidden more than once needs as many calls to show, hence the loop until the
        // count is back at 0 or above.
        while (TMouse::CursorCount() < 0)
            TMouse::ShowCursor(true);
    }

    static bool PointerFree() { return !TMouse::ClipRect().has_value() && TMouse::CursorCount() >= 0; }

    TSessionParams& Options() const { return *session->SessionParams; }
    TActionParams& Action() const { return *session->ActionParams; }
    TQuiloFiles& Files() const { return session->QuiloFiles(); }

    RecordingHost* host = nullptr;
    std::unique_ptr<TSession> session;
};
