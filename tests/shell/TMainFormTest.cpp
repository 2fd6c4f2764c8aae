#include "shell/TMainForm.h"

#include "../common/EventLoopWait.h"
#include "data/TActionParams.h"
#include "data/TSessionParams.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "shell/ShellGlobals.h"
#include "shell/TFormFactories.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A child form standing in for the main menu (Number 0) or an activity form;
// like the real ones it frees itself when closed.
class TStandInForm : public TForm {
public:
    explicit TStandInForm(int number)
        : Number(number)
    {
        Alive().push_back(this);
        OnClose = [](TForm*, TCloseAction& action) { action = TCloseAction::caFree; };
    }
    ~TStandInForm() override { Alive().erase(std::find(Alive().begin(), Alive().end(), this)); }

    static std::vector<TStandInForm*>& Alive()
    {
        static std::vector<TStandInForm*> alive;
        return alive;
    }

    const int Number;
};

int Number(TForm* form)
{
    auto* standIn = dynamic_cast<TStandInForm*>(form);
    return standIn ? standIn->Number : -1;
}

class TMainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShellGlobals();
        ExecDir = m_dir.path() + u'/';
        TFormFactories::Clear();
        for (int n = 1; n <= 8; ++n)
            TFormFactories::Register(TFormFactories::Activity(n), [n](TComponent*) { return new TStandInForm(n); });
        m_host = std::make_unique<TMainForm>();
        m_host->MenuFactory = [](TMainForm&) { return new TStandInForm(0); };
        m_host->ExitQuestion = [this] {
            ++m_questions;
            return m_exitAnswer;
        };
        m_host->Perform(WM_ACTIVATE, WA_ACTIVE);
        ASSERT_TRUE(SessionParams);
        SessionParams->Scenarios = TKVSessionParams::Bit(3);
        m_host->Show();
        ASSERT_TRUE(WaitUntil([] { return CurrentHoofdscherm != nullptr; }));
    }

    void TearDown() override
    {
        m_host.reset();
        TFormFactories::Clear();
        ResetShellGlobals();
        WaitUntil([] { return TStandInForm::Alive().empty(); });
    }

    // Posts a host message and waits until the host has switched to the
    // expected activity (0: the menu) and every other child has been freed.
    bool PostAndWait(uint32_t msg, intptr_t lparam, int expected)
    {
        PostMessage(m_host.get(), msg, 0, lparam);
        return WaitUntil([expected] {
            TForm* shown = expected == 0 ? CurrentHoofdscherm : CurrentScenForm;
            TForm* other = expected == 0 ? CurrentScenForm : CurrentHoofdscherm;
            return shown && Number(shown) == expected && !other && TStandInForm::Alive().size() == 1;
        });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_host;
    int m_questions = 0;
    bool m_exitAnswer = false;
};

}

TEST_F(TMainFormTest, CreationPreparesTheProcessWideValues)
{
    EXPECT_EQ(MainForm, m_host.get());
    EXPECT_EQ(ProgramSettings, &m_host->Settings());
    EXPECT_EQ(Application().MainForm(), m_host.get());
    EXPECT_EQ(OptionsDir, ExecDir + QStringLiteral("Files/"));
    ASSERT_TRUE(ActionParams);
}

TEST_F(TMainFormTest, SessionOptionsExistBeforeTheMenuEvenWithoutActivation)
{
    m_host.reset();
    ResetShellGlobals();
    ASSERT_TRUE(WaitUntil([] { return TStandInForm::Alive().empty(); }));
    TMainForm host;
    host.MenuFactory = [](TMainForm&) {
        // The real menu copies the session's options when it is created.
        EXPECT_TRUE(SessionParams);
        return new TStandInForm(0);
    };
    host.Show();
    ASSERT_TRUE(WaitUntil([] { return CurrentHoofdscherm != nullptr; }));
    EXPECT_TRUE(SessionParams);
}

TEST_F(TMainFormTest, FirstShowPutsTheMenuInsideTheHost)
{
    EXPECT_EQ(Number(CurrentHoofdscherm), 0);
    EXPECT_EQ(CurrentHoofdscherm->Parent(), m_host.get());
    EXPECT_TRUE(CurrentHoofdscherm->Visible());
    EXPECT_EQ(CurrentScenForm, nullptr);
    EXPECT_EQ(m_host->Caption(), QStringLiteral("Quilo"));
}

TEST_F(TMainFormTest, StartingASessionReplacesTheMenuByTheDrawnActivity)
{
    ActionParams->CurrPictureName = QStringLiteral("100% %1 cat");
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    EXPECT_EQ(NextScenario, 3);
    EXPECT_EQ(ActionParams->Scenario, 3);
    EXPECT_EQ(CurrentScenForm->Parent(), m_host.get());
    EXPECT_TRUE(CurrentScenForm->Visible());
    EXPECT_EQ(m_host->Caption(), QStringLiteral("Quilo : activity 3, picture : 100% %1 cat"));
}

TEST_F(TMainFormTest, NextActivityReplacesTheCurrentOne)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    NextScenario = 5;
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksNextActivity, 5));
    EXPECT_EQ(ActionParams->Scenario, 5);
}

TEST_F(TMainFormTest, NextActivityWhileTheMenuIsShownClosesTheMenu)
{
    NextScenario = 7;
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksNextActivity, 7));
}

TEST_F(TMainFormTest, ColouringEditorIsTheFreeColouringFormWithActivityNine)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksColouringEditor, 2));
    EXPECT_EQ(ActionParams->Scenario, 9);
}

TEST_F(TMainFormTest, ClosingAnActivityReturnsToTheMenuWithoutAsking)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    ASSERT_TRUE(PostAndWait(WM_SLUITSCENARIO, 0, 0));
    EXPECT_EQ(m_questions, 0);
    EXPECT_FALSE(Application().Terminated());
    EXPECT_EQ(m_host->Caption(), QStringLiteral("Quilo"));
}

TEST_F(TMainFormTest, ClosingFromTheMenuAsksAndCancelKeepsTheProgram)
{
    m_exitAnswer = false;
    PostMessage(m_host.get(), WM_SLUITSCENARIO, 0, 0);
    ASSERT_TRUE(WaitUntil([this] { return m_questions == 1; }));
    EXPECT_FALSE(Application().Terminated());
    EXPECT_EQ(Number(CurrentHoofdscherm), 0);
    EXPECT_TRUE(m_host->Visible());

    // Confirming ends the message loop.
    m_exitAnswer = true;
    PostMessage(m_host.get(), WM_SLUITSCENARIO, 0, 0);
    bool guardFired = false;
    QTimer::singleShot(10000, [&] {
        guardFired = true;
        Application().Terminate();
    });
    Application().Run();
    EXPECT_EQ(m_questions, 2);
    EXPECT_FALSE(guardFired);
}

TEST_F(TMainFormTest, WindowCloseDuringAnActivityGoesBackToTheMenu)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    m_host->Close();
    EXPECT_EQ(Number(CurrentHoofdscherm), 0);
    EXPECT_EQ(CurrentScenForm, nullptr);
    EXPECT_EQ(m_questions, 0);
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(TMainFormTest, StartWithoutAllowedActivitiesClosesTheMenuAndOpensNothing)
{
    SessionParams->Scenarios = 0;
    PostMessage(m_host.get(), WM_KIESSCENARIO, 0, ksStartSession);
    ASSERT_TRUE(WaitUntil([] { return TStandInForm::Alive().empty(); }));
    EXPECT_EQ(CurrentHoofdscherm, nullptr);
    EXPECT_EQ(CurrentScenForm, nullptr);
    EXPECT_EQ(m_host->Caption(), QString());
}

TEST_F(TMainFormTest, ActivityNumbersWithoutAFormOpenNothing)
{
    for (int n : { 0, 10, 255 }) {
        m_host->OpenScenario(n);
        EXPECT_EQ(CurrentScenForm, nullptr) << n;
    }
    TFormFactories::Register(TFormFactories::Activity(4), {});
    m_host->OpenScenario(4);
    EXPECT_EQ(CurrentScenForm, nullptr);
}

TEST_F(TMainFormTest, AnActivityThatFailsToBuildIsReportedAndTheMenuComesBack)
{
    TFormFactories::Register(TFormFactories::Activity(3),
        [](TComponent*) -> TForm* { throw std::runtime_error("the activity's pictures are damaged"); });
    QStringList shown;
    const auto previous = SetMessageDlgResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        shown.append(text);
        return mrOk;
    });
    PostMessage(m_host.get(), WM_KIESSCENARIO, 0, ksStartSession);
    const bool reported = WaitUntil([&] { return !shown.isEmpty(); });
    SetMessageDlgResponder(previous);
    ASSERT_TRUE(reported);
    ASSERT_TRUE(WaitUntil([] { return CurrentHoofdscherm && TStandInForm::Alive().size() == 1; }));
    EXPECT_EQ(CurrentScenForm, nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(QStringLiteral("the activity's pictures are damaged")));
}

TEST_F(TMainFormTest, ScreenModeIsAppliedOnlyWhenItChanges)
{
    m_host->Settings().SetScreenmode(smStandard);
    EXPECT_TRUE(m_host->ApplyScreenMode());
    EXPECT_FALSE(m_host->ApplyScreenMode());
    EXPECT_EQ(m_host->AppliedScreenMode(), smStandard);
    EXPECT_EQ(m_host->Width(), LogicalWidth);
    EXPECT_EQ(m_host->Height(), LogicalHeight);
    EXPECT_EQ(CurrentHoofdscherm->Align(), TAlign::alClient);
}

TEST_F(TMainFormTest, HiddenDesktopCoversTheScreenInTheBackgroundColourWithTheChildCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_GT(screen.width(), LogicalWidth);
    m_host->Settings().SetBackGroundColor(clMaroon);
    m_host->Settings().SetScreenmode(smHiddenDeskTop);
    ASSERT_TRUE(m_host->ApplyScreenMode());
    ASSERT_TRUE(WaitUntil([&] { return m_host->Width() == screen.width(); }));
    EXPECT_EQ(m_host->Color(), clMaroon);
    TForm* menu = CurrentHoofdscherm;
    EXPECT_EQ(menu->Align(), TAlign::alNone);
    EXPECT_EQ(menu->Width(), LogicalWidth);
    EXPECT_EQ(menu->Height(), LogicalHeight);
    EXPECT_EQ(menu->Left(), (m_host->Width() - LogicalWidth) / 2);
    EXPECT_EQ(menu->Top(), (m_host->Height() - LogicalHeight) / 2);

    // An activity opened later is placed the same way.
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    EXPECT_EQ(CurrentScenForm->Left(), (m_host->Width() - LogicalWidth) / 2);
    EXPECT_EQ(CurrentScenForm->Width(), LogicalWidth);
}

TEST_F(TMainFormTest, FullScreenScalesTheChildToTheWholeWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_host->Settings().SetScreenmode(smFullScreen);
    ASSERT_TRUE(m_host->ApplyScreenMode());
    ASSERT_TRUE(WaitUntil([&] { return m_host->Width() == screen.width() && m_host->Height() == screen.height(); }));
    TForm* menu = CurrentHoofdscherm;
    EXPECT_EQ(menu->Align(), TAlign::alClient);
    ASSERT_TRUE(WaitUntil([&] { return menu->Width() == screen.width(); }));
    EXPECT_EQ(menu->ClientWidth(), LogicalWidth);
    EXPECT_GE(menu->Presentation().Scale(), 1.0);
}
