// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TMainForm.h"

#include "../common/EventLoopWait.h"
#include "data/TActionParams.h"
#include "data/TSessionParams.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "shell/HostMessages.h"
#include "shell/TFormFactories.h"
#include "shell/TSetupProgForm.h"
#include "tests/settings/DictionaryTestSupport.h"
#include "tests/shell/TestSession.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A child form standing in for the main menu (Number 0) or an activity form;
// like the real ones it frees itself when closed.
class TStandInForm : public TForm {
public:
    // Enters the form in Alive and asks for caFree on closing, so that a closed form also leaves
    // the list once it is destroyed.
    explicit TStandInForm(int number)
        : Number(number)
    {
        Alive().push_back(this);
        OnClose = [](TForm*, TCloseAction& action) { action = TCloseAction::caFree; };
    }
    ~TStandInForm() override { Alive().erase(std::find(Alive().begin(), Alive().end(), this)); }

    // One list shared by the whole test program. Its size shows whether a replaced form has really
    // been destroyed, which the host's own pointers cannot tell. It carries over from test to
    // test, so it must be empty before the next one starts.
    static std::vector<TStandInForm*>& Alive()
    {
        static std::vector<TStandInForm*> alive;
        return alive;
    }

    const int Number;
};

// Gives -1 for null as well as for a form of another class, because dynamic_cast yields null in
// both cases. The menu's number 0 therefore cannot be mistaken for "no form".
int Number(TForm* form)
{
    auto* standIn = dynamic_cast<TStandInForm*>(form);
    return standIn ? standIn->Number : -1;
}

// The message boxes shown while it lives, answered with OK.
struct TShownMessages {
    // Installs the responder and keeps the one it replaces, which the destructor puts back. The
    // lambda holds this, so the object must stay where it is while installed. Texts is declared
    // before Previous and so exists before the responder can be called.
    TShownMessages()
        : Previous(SetMessageDlgResponder([this](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            Texts.append(text);
            return mrOk;
        }))
    {
    }
    ~TShownMessages() { SetMessageDlgResponder(Previous); }
    QStringList Texts;
    TMessageDlgResponder Previous;
};

const QString ActivityErrorText = QStringLiteral("Something went wrong in this activity. Quilo goes back to the menu.");

// Runs a real TMainForm with TStandInForm children, a temporary folder and an exit question
// answered from m_exitAnswer. After SetUp the host shows the menu, and activity 3 is the one
// activity a session may draw.
class TMainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto session = NewTestSession(m_dir.path() + u'/');
        // Numbers 1 to 8 get a form here; n is captured by value so that each factory keeps its
        // own number. The slash added to the folder above matters because paths are made by
        // joining names straight onto it.
        for (int n = 1; n <= 8; ++n)
            session->Forms.Register(
                TFormFactories::Activity(n), [n](TSession&, TComponent*) { return new TStandInForm(n); });
        m_host = std::make_unique<TMainForm>(std::move(session));
        // Both hooks must be in place before Show, which leads to the creation of the menu. The
        // exit question counts its calls, so a test can prove that it was asked, or that it was
        // not.
        m_host->MenuFactory = [](TMainForm&) { return new TStandInForm(0); };
        m_host->ExitQuestion = [this] {
            ++m_questions;
            return m_exitAnswer;
        };
        m_host->Perform(WM_ACTIVATE, WA_ACTIVE);
        ASSERT_TRUE(Session().SessionParams);
        // With a single bit set the draw has one possible outcome, so ksStartSession leads to
        // activity 3 in the tests that leave this mask alone.
        Session().SessionParams->Scenarios = TKVSessionParams::Bit(3);
        m_host->Show();
        // The menu comes up through the event loop rather than within Show, so the tests must not
        // start before it exists.
        ASSERT_TRUE(WaitUntil([this] { return Menu() != nullptr; }));
    }

    void TearDown() override
    {
        // The host goes first, then the loop runs until its children are gone. A form left in
        // Alive would upset the next test, where PostAndWait expects a size of exactly 1.
        m_host.reset();
        WaitUntil([] { return TStandInForm::Alive().empty(); });
    }

    TSession& Session() const { return m_host->Session(); }
    TForm* Menu() const { return m_host->CurrentHoofdscherm(); }
    TForm* Activity() const { return m_host->CurrentScenForm(); }

    // Posts a host message and waits until the host has switched to the
    // expected activity (0: the menu) and every other child has been freed.
    bool PostAndWait(uint32_t msg, intptr_t lparam, int expected)
    {
        PostMessage(m_host.get(), msg, 0, lparam);
        // For expected 3 this asks for an activity numbered 3, no menu, and one living form. The
        // size check matters because the host may have let go of the old form before that form is
        // destroyed.
        return WaitUntil([this, expected] {
            TForm* shown = expected == 0 ? Menu() : Activity();
            TForm* other = expected == 0 ? Activity() : Menu();
            return shown && Number(shown) == expected && !other && TStandInForm::Alive().size() == 1;
        });
    }

    // Declared before m_host and so destroyed after it: the folder outlasts the host that was
    // given its path.
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_host;
    int m_questions = 0;
    bool m_exitAnswer = false;
};

}

TEST_F(TMainFormTest, CreationPreparesTheSessionValues)
{
    EXPECT_EQ(Session().Host, m_host.get());
    EXPECT_EQ(Session().ProgramSettings, &m_host->Settings());
    EXPECT_EQ(Application().MainForm(), m_host.get());
    EXPECT_EQ(Session().OptionsDir, Session().ExecDir + QStringLiteral("Files/"));
    ASSERT_TRUE(Session().ActionParams);
}

// The teacher options form is a dialog over the host's window that the host
// frees before its window: nothing is left behind or freed twice.
TEST_F(TMainFormTest, TheOptionsFormLivesAsLongAsTheHost)
{
    EXPECT_EQ(Session().OptionsForm, nullptr);
    m_host->CreateOptionsForm();
    ASSERT_NE(Session().OptionsForm, nullptr);
    // A QPointer turns null when its object is destroyed, so it can be asked after the host and
    // its session are gone. A plain pointer would dangle there.
    const QPointer<TSetupProgForm> form = Session().OptionsForm.get();
    EXPECT_EQ(form->parentWidget(), m_host->Widget());
    m_host.reset();
    EXPECT_TRUE(form.isNull());
}

TEST_F(TMainFormTest, SessionOptionsExistBeforeTheMenuEvenWithoutActivation)
{
    // The fixture's host has already received WM_ACTIVATE, so it cannot serve here. It is removed
    // and its menu waited for; the new host below is shown without that message.
    m_host.reset();
    ASSERT_TRUE(WaitUntil([] { return TStandInForm::Alive().empty(); }));
    TMainForm host(NewTestSession(m_dir.path() + u'/'));
    host.MenuFactory = [](TMainForm& menuHost) {
        // The real menu copies the session's options when it is created.
        EXPECT_TRUE(menuHost.Session().SessionParams);
        return new TStandInForm(0);
    };
    host.Show();
    ASSERT_TRUE(WaitUntil([&] { return host.CurrentHoofdscherm() != nullptr; }));
    EXPECT_TRUE(host.Session().SessionParams);
}

TEST_F(TMainFormTest, FirstShowPutsTheMenuInsideTheHost)
{
    EXPECT_EQ(Number(Menu()), 0);
    EXPECT_EQ(Menu()->Parent(), m_host.get());
    EXPECT_TRUE(Menu()->Visible());
    EXPECT_EQ(Activity(), nullptr);
    EXPECT_EQ(m_host->Caption(), QStringLiteral("Quilo"));
}

TEST_F(TMainFormTest, StartingASessionReplacesTheMenuByTheDrawnActivity)
{
    // The name holds a percent sign and a "%1" on purpose. If the title were filled in by
    // successive QString::arg calls, a later call could replace the "%1" inside the name; the
    // expected caption has it untouched.
    Session().ActionParams->CurrPictureName = QStringLiteral("100% %1 cat");
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    EXPECT_EQ(Session().NextScenario, 3);
    EXPECT_EQ(Session().ActionParams->Scenario, 3);
    EXPECT_EQ(Activity()->Parent(), m_host.get());
    EXPECT_TRUE(Activity()->Visible());
    EXPECT_EQ(m_host->Caption(), QStringLiteral("Quilo : activity 3, picture : 100% %1 cat"));
}

// A dialog over an activity (printing, a question) takes the activation
// away and the window system gives it back when it closes; the title still
// names the activity and its picture.
TEST_F(TMainFormTest, ADialogOverAnActivityKeepsItsTitle)
{
    Session().ActionParams->CurrPictureName = QStringLiteral("cat");
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    const QString title = m_host->Caption();
    ASSERT_EQ(title, QStringLiteral("Quilo : activity 3, picture : cat"));
    // The events go out in the order a dialog causes them: activation lost, then regained.
    // sendEvent delivers them at once, so the title can be checked without waiting.
    for (const QEvent::Type type : { QEvent::WindowDeactivate, QEvent::WindowActivate }) {
        QEvent event(type);
        QCoreApplication::sendEvent(m_host->Widget(), &event);
    }
    EXPECT_EQ(m_host->Caption(), title);
    EXPECT_EQ(m_host->Widget()->windowTitle(), title);
}

struct CaptionCase {
    const char* Language;
    const char* Caption;
};

// The window title names the program once (the desktop appends nothing), the
// picture goes by its name in the menu, and each language writes its colons
// its own way: French with a space before them, Dutch and English without.
TEST_F(TMainFormTest, ActivityTitleFollowsTheLanguageAndNamesTheProgramOnce)
{
    auto& dictionaries = TProgramDictionaries::Instance();
    ASSERT_TRUE(dictionaries.Load(QStringLiteral(QUILO_BUILD_DIR "/bin/"))) << "build the target data_files first";
    // The dictionaries are shared by the whole program. The guard forgets them however the test
    // ends, also after a failed ASSERT, so that later tests again see the built-in texts, such as
    // "Quilo : activity 3" with a space before the colon.
    const auto forget = qScopeGuard([] { DictionaryTest::ForgetDictionaries(); });
    Session().ActionParams->CurrPictureName = QStringLiteral("elephant");
    // The activity is opened once, before the loop over the languages. SelectLanguage must
    // therefore retitle a window that is already open.
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));

    const CaptionCase cases[] = {
        { "English", "Quilo: activity 3, picture: Elephant" },
        { "Nederlands", "Quilo: activiteit 3, tekening: Olifant" },
        { "fran\u00e7ais", "Quilo : activit\u00e9 3, dessin : \u00c9l\u00e9phant" },
        { "Deutsch", "Quilo: Aktivit\u00e4t 3, Bild: Elefant" },
        { "espa\u00f1ol", "Quilo: actividad 3, dibujo: Elefante" },
        { "italiano", "Quilo: attivit\u00e0 3, disegno: Elefante" },
        { "portugu\u00eas", "Quilo: atividade 3, desenho: Elefante" },
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.Language);
        dictionaries.SelectLanguage(QString::fromUtf8(c.Language));
        // Both sides are compared as UTF-8 bytes: toStdString gives UTF-8, and the table's
        // accented letters are read the same way by fromUtf8 for the language names.
        EXPECT_EQ(m_host->Caption().toStdString(), c.Caption);
        EXPECT_EQ(m_host->Widget()->windowTitle().toStdString(), c.Caption);
        EXPECT_EQ(TMainForm::ActivityCaption(3, QStringLiteral("elephant")).toStdString(), c.Caption)
            << "the activities set the same text";
    }
    // Qt appends the display name to every window title once it is set.
    EXPECT_EQ(
        QGuiApplication::applicationDisplayName().toStdString(), QCoreApplication::applicationName().toStdString());
}

TEST_F(TMainFormTest, NextActivityReplacesTheCurrentOne)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    // ksNextActivity opens the number found in NextScenario and makes no new draw: the session's
    // mask allows just activity 3, yet 5 is opened.
    Session().NextScenario = 5;
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksNextActivity, 5));
    EXPECT_EQ(Session().ActionParams->Scenario, 5);
}

TEST_F(TMainFormTest, NextActivityWhileTheMenuIsShownClosesTheMenu)
{
    Session().NextScenario = 7;
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksNextActivity, 7));
}

TEST_F(TMainFormTest, ColouringEditorIsTheFreeColouringFormWithActivityNine)
{
    // The form and the activity number part ways here: the form registered for 2 is shown, while
    // Scenario becomes 9.
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksColouringEditor, 2));
    EXPECT_EQ(Session().ActionParams->Scenario, 9);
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
    // PostAndWait would not do here, as no form is replaced; the count of questions shows that the
    // message was handled.
    PostMessage(m_host.get(), WM_SLUITSCENARIO, 0, 0);
    ASSERT_TRUE(WaitUntil([this] { return m_questions == 1; }));
    EXPECT_FALSE(Application().Terminated());
    EXPECT_EQ(Number(Menu()), 0);
    EXPECT_TRUE(m_host->Visible());

    // Confirming ends the message loop.
    m_exitAnswer = true;
    PostMessage(m_host.get(), WM_SLUITSCENARIO, 0, 0);
    bool guardFired = false;
    // Run returns when the confirmed close ends the loop. Should that fail, this timer ends it
    // after 10 seconds and sets guardFired, so the test fails instead of hanging.
    QTimer::singleShot(10000, [&] {
        guardFired = true;
        Application().Terminate();
    });
    Application().Run();
    // One question was refused and one confirmed, which makes two.
    EXPECT_EQ(m_questions, 2);
    EXPECT_FALSE(guardFired);
}

TEST_F(TMainFormTest, WindowCloseDuringAnActivityGoesBackToTheMenu)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    // Close is called directly and checked without waiting: the menu has to be back by the time it
    // returns.
    m_host->Close();
    EXPECT_EQ(Number(Menu()), 0);
    EXPECT_EQ(Activity(), nullptr);
    EXPECT_EQ(m_questions, 0);
    EXPECT_FALSE(Application().Terminated());
}

// The host never stands empty: whatever cannot be opened brings the menu back.
TEST_F(TMainFormTest, StartWithoutAllowedActivitiesKeepsTheMenu)
{
    // An empty mask leaves the draw nothing to choose from.
    Session().SessionParams->Scenarios = 0;
    PostMessage(m_host.get(), WM_KIESSCENARIO, 0, ksStartSession);
    ASSERT_TRUE(WaitUntil([this] { return Menu() != nullptr && TStandInForm::Alive().size() == 1; }));
    EXPECT_EQ(Activity(), nullptr);
    EXPECT_TRUE(Menu()->Visible());
    EXPECT_EQ(m_host->Caption(), QStringLiteral("Quilo"));
}

TEST_F(TMainFormTest, ActivityNumbersWithoutAFormBringTheMenuBack)
{
    // Registering an empty factory replaces the one from SetUp, so activity 4 counts as having no
    // form.
    Session().Forms.Register(TFormFactories::Activity(4), {});
    // Covers a number below the range (0), one inside it without a form (4), and two above the
    // registered 1 to 8. Each round first opens activity 3, so that the menu really has to come
    // back.
    for (int n : { 0, 4, 10, 255 }) {
        ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3)) << n;
        m_host->OpenScenario(n);
        EXPECT_EQ(Activity(), nullptr) << n;
        ASSERT_NE(Menu(), nullptr) << n;
        EXPECT_EQ(Number(Menu()), 0) << n;
    }
}

// Only activities that have a form take part in the draw, so a session of
// activities 1 and 4, where 4 has no form yet, plays activity 1 every time.
TEST_F(TMainFormTest, TheDrawSkipsActivitiesWithoutAForm)
{
    Session().Forms.Register(TFormFactories::Activity(4), {});
    Session().SessionParams->Scenarios = TKVSessionParams::Bit(1) | TKVSessionParams::Bit(4);
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 1));
    // A single draw could give 1 by chance even with 4 taking part, so four more are made.
    for (int round = 0; round < 4; ++round)
        EXPECT_EQ(Session().SessionParams->DrawNextScenario(), 1) << round;

    // With only activities without a form the menu stays.
    Session().SessionParams->Scenarios = TKVSessionParams::Bit(4);
    // The mask is changed while activity 1 is still open. The test goes back to the menu first, so
    // that the next start is made from there.
    ASSERT_TRUE(PostAndWait(WM_SLUITSCENARIO, 0, 0));
    PostMessage(m_host.get(), WM_KIESSCENARIO, 0, ksStartSession);
    ASSERT_TRUE(WaitUntil([this] { return Menu() != nullptr && TStandInForm::Alive().size() == 1; }));
    EXPECT_EQ(Activity(), nullptr);
}

TEST_F(TMainFormTest, AnActivityThatFailsToBuildIsReportedAndTheMenuComesBack)
{
    // Activity 3 is the one the draw gives, so the next start runs into this factory. The return
    // type is spelled out because a lambda that just throws would be deduced as void and would not
    // fit a factory returning TForm*.
    Session().Forms.Register(TFormFactories::Activity(3),
        [](TSession&, TComponent*) -> TForm* { throw std::runtime_error("the activity's pictures are damaged"); });
    TShownMessages shown;
    testing::internal::CaptureStderr();
    PostMessage(m_host.get(), WM_KIESSCENARIO, 0, ksStartSession);
    const bool reported = WaitUntil([&] { return !shown.Texts.isEmpty(); });
    // The capture is ended before the first ASSERT. A failed ASSERT leaves the test at once, and
    // stderr would otherwise stay captured for the tests that follow.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reported);
    ASSERT_TRUE(WaitUntil([this] { return Menu() && TStandInForm::Alive().size() == 1; }));
    EXPECT_EQ(Activity(), nullptr);
    EXPECT_EQ(shown.Texts, QStringList { ActivityErrorText });
    // The message box shows just the general text; the exception's own words must appear on
    // stderr.
    EXPECT_NE(errors.find("the activity's pictures are damaged"), std::string::npos) << errors;
}

// An error that an activity's handler lets out (a mouse move over a tile
// asked a sprite for a frame its damaged archive never held) must not end
// the program: the child is told in plain words and taken back to the menu,
// once however often the activity fails before it is gone.
TEST_F(TMainFormTest, AnErrorThatAnActivityLetsOutIsReportedOnceAndTheMenuComesBack)
{
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    Activity()->OnMouseMove = [](TForm*, TShiftState, int, int) {
        throw std::out_of_range("vector::_M_range_check: __n (which is 1) >= this->size() (which is 0)");
    };
    TShownMessages shown;
    testing::internal::CaptureStderr();
    // The three moves are queued before the loop runs, so further failures can already be waiting
    // when the first one is reported. postEvent takes ownership of the events, and Qt drops those
    // still pending for a widget that is destroyed.
    for (int move = 0; move < 3; ++move)
        QCoreApplication::postEvent(Activity()->Widget(),
            new QMouseEvent(QEvent::MouseMove, QPointF(10 + move, 10), QPointF(10 + move, 10), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier));
    const bool back = WaitUntil([&] { return !shown.Texts.isEmpty() && Menu() && !Activity(); });
    // Gives a second message box time to turn up. Without this pause the test could check Texts
    // before a repeated report arrived.
    RunLoopFor(50);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(back) << errors;
    EXPECT_EQ(shown.Texts, QStringList { ActivityErrorText });
    EXPECT_EQ(m_questions, 0) << "going back to the menu does not ask to end the program";
    EXPECT_NE(errors.find("vector::_M_range_check"), std::string::npos) << errors;
    // The program goes on: the next session starts as usual.
    EXPECT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
}

TEST_F(TMainFormTest, AnErrorOnTheMenuIsReportedAndTheMenuStays)
{
    // Kept so that the end of the test can tell the same menu from a new one: number 0 alone would
    // fit both. With no activity to leave, the message also differs from ActivityErrorText.
    TForm* menu = Menu();
    menu->OnMouseMove = [](TForm*, TShiftState, int, int) { throw std::runtime_error("the menu failed"); };
    TShownMessages shown;
    testing::internal::CaptureStderr();
    QCoreApplication::postEvent(menu->Widget(),
        new QMouseEvent(
            QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    const bool reported = WaitUntil([&] { return !shown.Texts.isEmpty(); });
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reported);
    EXPECT_EQ(shown.Texts, QStringList { QStringLiteral("Something went wrong. Quilo goes on.") });
    EXPECT_EQ(Menu(), menu);
    EXPECT_EQ(m_questions, 0);
    EXPECT_NE(errors.find("the menu failed"), std::string::npos) << errors;
}

TEST_F(TMainFormTest, ScreenModeIsAppliedOnlyWhenItChanges)
{
    m_host->Settings().SetScreenmode(smStandard);
    // Changing the setting does not place the window; ApplyScreenMode does, and it returns whether
    // there was something to do. The first call gives true, the second finds the mode already
    // applied and gives false.
    EXPECT_TRUE(m_host->ApplyScreenMode());
    EXPECT_FALSE(m_host->ApplyScreenMode());
    EXPECT_EQ(m_host->AppliedScreenMode(), smStandard);
    EXPECT_EQ(m_host->Width(), LogicalWidth);
    EXPECT_EQ(m_host->Height(), LogicalHeight);
    EXPECT_EQ(Menu()->Align(), TAlign::alClient);
}

TEST_F(TMainFormTest, TheStandardWindowTakesTheStoredSizeWhileItFitsAndKeepsTheOneTheUserGives)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Slightly larger than the logical size, and by different amounts, so that a window that
    // ignored the stored size or swapped its sides would be noticed.
    const QSize stored(LogicalWidth + 30, LogicalHeight + 10);
    // The stored size must fit the part of the screen left free by panels. On a smaller screen the
    // host would have to choose another size, and the checks below would say nothing.
    ASSERT_LT(stored.height() + 40, free.height());
    m_host->Settings().SetWindowSize(stored);
    m_host->Settings().SetScreenmode(smStandard);
    ASSERT_TRUE(m_host->ApplyScreenMode());
    EXPECT_EQ(QSize(m_host->Width(), m_host->Height()), stored);
    EXPECT_EQ(m_host->BorderStyle(), TBorderStyle::bsSizeable);
    EXPECT_EQ(m_host->Settings().WindowSize(), stored) << "the host's own placing is no size the user gave";

    // Resizes the Qt widget itself, past the host's own placing, as a user dragging the border
    // would. This size, unlike the one from ApplyScreenMode, must reach the settings.
    m_host->Widget()->resize(LogicalWidth + 2, LogicalHeight + 4);
    ASSERT_TRUE(WaitUntil([this] { return m_host->Width() == LogicalWidth + 2; }));
    EXPECT_EQ(m_host->Settings().WindowSize(), QSize(LogicalWidth + 2, LogicalHeight + 4));
    // The menu fills the window; its surface stays whole and centred.
    EXPECT_EQ(Menu()->Width(), LogicalWidth + 2);

    // A size that no longer fits the screen gives way to the largest that does.
    m_host->Settings().SetWindowSize(free.size() * 2);
    // The detour through full screen is needed: ApplyScreenMode does nothing while the mode is
    // unchanged, so the oversized setting would not be tried.
    m_host->Settings().SetScreenmode(smFullScreen);
    m_host->ApplyScreenMode();
    m_host->Settings().SetScreenmode(smStandard);
    ASSERT_TRUE(m_host->ApplyScreenMode());
    // The fallback is a whole multiple of the logical width. If that were 640, then 1280 would
    // pass and 1300 would not.
    EXPECT_EQ(m_host->Width() % LogicalWidth, 0);
    EXPECT_LE(m_host->Width(), free.width());
    EXPECT_LT(m_host->Height(), free.height());
}

TEST_F(TMainFormTest, HiddenDesktopCoversTheScreenInTheBackgroundColourWithTheChildCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen no wider than the child the left margin would be 0, and centring could not be
    // told from placing it in the corner.
    ASSERT_GT(screen.width(), LogicalWidth);
    m_host->Settings().SetBackGroundColor(clMaroon);
    m_host->Settings().SetScreenmode(smHiddenDeskTop);
    ASSERT_TRUE(m_host->ApplyScreenMode());
    // The window system may grant the new size later, so the child's place is read after the
    // window has reached the screen's width.
    ASSERT_TRUE(WaitUntil([&] { return m_host->Width() == screen.width(); }));
    EXPECT_EQ(m_host->Color(), clMaroon);
    TForm* menu = Menu();
    EXPECT_EQ(menu->Align(), TAlign::alNone);
    EXPECT_EQ(menu->Width(), LogicalWidth);
    EXPECT_EQ(menu->Height(), LogicalHeight);
    // Half of what is left over lies on either side: a window 1000 wide with a child 640 wide
    // gives (1000 - 640) / 2 = 180. Unlike in the other two modes, the child keeps its logical
    // size and is not aligned.
    EXPECT_EQ(menu->Left(), (m_host->Width() - LogicalWidth) / 2);
    EXPECT_EQ(menu->Top(), (m_host->Height() - LogicalHeight) / 2);

    // An activity opened later is placed the same way.
    ASSERT_TRUE(PostAndWait(WM_KIESSCENARIO, ksStartSession, 3));
    EXPECT_EQ(Activity()->Left(), (m_host->Width() - LogicalWidth) / 2);
    EXPECT_EQ(Activity()->Width(), LogicalWidth);
}

TEST_F(TMainFormTest, FullScreenScalesTheChildToTheWholeWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_host->Settings().SetScreenmode(smFullScreen);
    ASSERT_TRUE(m_host->ApplyScreenMode());
    ASSERT_TRUE(WaitUntil([&] { return m_host->Width() == screen.width() && m_host->Height() == screen.height(); }));
    TForm* menu = Menu();
    EXPECT_EQ(menu->Align(), TAlign::alClient);
    ASSERT_TRUE(WaitUntil([&] { return menu->Width() == screen.width(); }));
    // The menu is as wide as the screen outside but still counts in logical units inside. The
    // presentation's scale makes up the difference, so the child's own layout need not know the
    // screen size.
    EXPECT_EQ(menu->ClientWidth(), LogicalWidth);
    EXPECT_GE(menu->Presentation().Scale(), 1.0);
}
