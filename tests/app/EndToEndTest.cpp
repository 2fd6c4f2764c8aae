// Runs the whole program in-process, headless, on the real data files, and
// plays it as a teacher and a child would: the splash and the logo, the menu,
// a session of colouring after a model, a right and a wrong answer, back to
// the menu and out.

#include "../common/EventLoopWait.h"
#include "../platform/FormTestSupport.h"
#include "activities/colour_after_model/Tscen1.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "app/TQuiloProgram.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "dialogs/TKVExitDialog.h"
#include "dialogs/TKVExitDialogForm.h"
#include "platform/ProgramVersion.h"
#include "platform/TApplication.h"
#include "platform/TFormWidget.h"
#include "platform/TMouse.h"
#include "shell/THoofdscherm.h"
#include "shell/THoofdschermPictureList.h"
#include "shell/TLogo.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "shell/TSplashForm.h"
#include "shell/TStartScreenTimes.h"
#include "sprites/TKVAnimationSprite.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Generous limits: the machine may be busy with other builds.
constexpr int StateLimit = 15000;

// A click where the child points: the pointer moves there first, so that
// what follows the pointer (the wait-mouse) is where a real pointer would be.
void ClickAt(TForm& form, QPoint logical)
{
    TMouse::SetCursorPos(form, logical);
    Click(form, form.Presentation().LogicalToDevice(logical));
}

void ClickControl(TForm& form, TGraphicControl& control) { ClickAt(form, control.BoundsRect().center()); }

// The colour of a sprite's pixel under a form point.
TColor ColourAt(const TKVSprite& sprite, QPoint formPoint)
{
    return sprite.GetPixel(formPoint.x() - sprite.X(), formPoint.y() - sprite.Y());
}

QPoint SpriteCentre(const TKVSprite& sprite)
{
    return { sprite.Left() + sprite.Width() / 2, sprite.Top() + sprite.Height() / 2 };
}

// The running program's host, found as the application's main form.
TMainForm* Host() { return dynamic_cast<TMainForm*>(Application().MainForm()); }

Tscen1* ActivityForm() { return Host() ? dynamic_cast<Tscen1*>(Host()->CurrentScenForm()) : nullptr; }

THoofdscherm* Menu() { return Host() ? dynamic_cast<THoofdscherm*>(Host()->CurrentHoofdscherm()) : nullptr; }

TGameState State(Tscen1& form) { return form.GameState(); }

// The exercise waits for the child once the sequencer has entered the state
// and enabled the work picture.
bool WaitForInput(Tscen1& form)
{
    return WaitUntil([&] { return State(form) == gstWaitOnInput && form.WorkPicture()->Enabled(); }, StateLimit);
}

// Colours every region of the work picture after the model: for each colour
// point whose region differs, the pot of the model's colour, then the region.
void ColourLikeTheModel(Tscen1& form)
{
    for (int i = 0; i < form.ColorPointCount; ++i) {
        const TQuiloPoint point = form.ColorPoints[size_t(i)];
        const TColor wanted = ColourAt(*form.Model(), form.ModelPicturePoint(point.X, point.Y));
        const QPoint target = form.WorkPicturePoint(point.X, point.Y);
        if (ColourAt(*form.WorkPicture(), target) == wanted)
            continue;
        const int pot = form.PotOfColor(wanted);
        ASSERT_GT(pot, 0) << "no pot has the model's colour at point " << i;
        ClickAt(form, SpriteCentre(*form.Pot(pot)));
        ASSERT_EQ(form.CurrentPot, pot);
        ClickAt(form, target);
        ASSERT_EQ(ColourAt(*form.WorkPicture(), target), wanted) << "point " << i;
    }
}

// Paints the region of the first coloured point with a pot of another colour.
void ColourOneRegionWrong(Tscen1& form)
{
    for (int i = 0; i < form.ColorPointCount; ++i) {
        const TQuiloPoint point = form.ColorPoints[size_t(i)];
        const TColor wanted = ColourAt(*form.Model(), form.ModelPicturePoint(point.X, point.Y));
        if (wanted == Tscen1::White)
            continue;
        int wrongPot = 0;
        for (int pot = 1; pot <= form.PotCount && !wrongPot; ++pot)
            if (form.PotColor(pot) != wanted)
                wrongPot = pot;
        ASSERT_GT(wrongPot, 0);
        ClickAt(form, SpriteCentre(*form.Pot(wrongPot)));
        ClickAt(form, form.WorkPicturePoint(point.X, point.Y));
        return;
    }
    FAIL() << "the picture has no coloured region";
}

// Notes which of the start screens have been on screen, and whether the
// logo still is.
class TStartScreenWatcher : public QObject {
public:
    bool SplashShown = false;
    bool SplashPlayedToItsEnd = false;
    bool LogoShown = false;
    bool LogoOpen = false;
    QString LogoVersion;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = dynamic_cast<TFormWidget*>(watched);
        TForm* form = widget ? widget->Form() : nullptr;
        if (auto* splash = dynamic_cast<TSplashForm*>(form)) {
            if (event->type() == QEvent::Paint)
                SplashShown = true;
            else if (event->type() == QEvent::Hide)
                SplashPlayedToItsEnd = splash->KVAnimationSprite1->PlayState() == TKVAnimationSprite::TPlayState::Ended
                    && !splash->AnimationBusy();
        }
        if (auto* logo = dynamic_cast<TLogo*>(form)) {
            if (event->type() == QEvent::Show) {
                LogoShown = true;
                LogoOpen = true;
            } else if (event->type() == QEvent::Hide) {
                LogoOpen = false;
                LogoVersion = logo->VersieLabel->Caption();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The session, played inside the program's own message loop.
void PlaySession()
{
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && Menu()->Visible(); }, StateLimit));
    THoofdscherm& menu = *Menu();

    // A new user: the shipped options, with the one activity the program has.
    EXPECT_TRUE(menu.SessionCopy().opt_picturecolors);
    EXPECT_EQ(menu.SessionCopy().Scenarios, TKVSessionParams::Bit(1));
    EXPECT_TRUE(menu.ScenarioButtonFor(1)->Down());
    ASSERT_GT(menu.CheckListPictures->Count(), 0) << "the pictures are listed";
    ASSERT_TRUE(WaitUntil([&] { return menu.StartButton->Enabled(); }, StateLimit)) << "Start works at once";
    ClickControl(menu, *menu.StartButton);

    ASSERT_TRUE(WaitUntil([] { return ActivityForm() != nullptr; }, StateLimit)) << "Start opens activity 1";
    EXPECT_EQ(Menu(), nullptr);
    Tscen1& form = *ActivityForm();
    ASSERT_TRUE(WaitForInput(form));
    const TSession& session = form.Session();
    const QString firstPicture = session.ActionParams->CurrPictureName;
    ASSERT_GT(form.ColorPointCount, 0);

    // A right answer: the success state, then the wait-mouse.
    ColourLikeTheModel(form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 1; }, StateLimit)) << "the answer is judged right";
    ASSERT_TRUE(WaitUntil([&] { return form.wachtmuis->SpriteVisible() && form.ExerciseDone; }, StateLimit))
        << "the wait-mouse shows";

    // Its click starts the next exercise in the same form (only activity 1 runs).
    ClickAt(form, SpriteCentre(*form.wachtmuis->Sprite()));
    ASSERT_TRUE(WaitUntil([&] { return !form.wachtmuis->SpriteVisible(); }, StateLimit));
    ASSERT_TRUE(WaitForInput(form));
    EXPECT_EQ(ActivityForm(), &form);
    EXPECT_NE(session.ActionParams->CurrPictureName, firstPicture) << "a new exercise draws another picture";

    // A wrong answer blinks the region and the child tries again.
    ColourOneRegionWrong(form);
    if (::testing::Test::HasFatalFailure())
        return;
    ClickControl(form, *form.antwoordknop);
    ASSERT_TRUE(WaitUntil([&] { return form.ExerciseResult == 2; }, StateLimit)) << "the answer is judged wrong";
    ASSERT_TRUE(WaitForInput(form));
    EXPECT_GE(form.BlinkCount(), 1);
    EXPECT_FALSE(form.wachtmuis->SpriteVisible());
    EXPECT_EQ(ActivityForm(), &form);

    // Esc goes back to the menu.
    SendKey(form, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr && ActivityForm() == nullptr; }, StateLimit));
    EXPECT_TRUE(Menu()->ScenarioButtonFor(1)->Down()) << "the menu keeps the session's activities";

    // F10 asks the exit question; OK ends the program. The dialog runs its own
    // loop, so a separate timer answers it.
    TMainForm* host = Host();
    ASSERT_NE(host, nullptr);
    auto* answer = new QTimer(QCoreApplication::instance());
    QObject::connect(answer, &QTimer::timeout, [host, answer] {
        TKVExitDialogForm* dialog = host->ExitDialog() ? host->ExitDialog()->Form() : nullptr;
        if (dialog && dialog->isVisible()) {
            answer->stop();
            answer->deleteLater();
            dialog->ButtonOK->click();
        }
    });
    answer->start(20);
    SendKey(*Menu(), Qt::Key_F10, Qt::NoModifier, QString());
    EXPECT_TRUE(WaitUntil([] { return Application().Terminated(); }, StateLimit)) << "OK ends the program";
}

}

TEST(EndToEndTest, SessionFromTheMenuToTheEnd)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qunsetenv("QUILO_EXIT_AFTER_FIRST_PAINT");
    // The splash and the logo are shown, only shorter.
    qputenv(TStartScreenTimes::Variable, "1");
    const auto fullLength = qScopeGuard([] { qunsetenv(TStartScreenTimes::Variable); });
    TStartScreenWatcher screens;
    qApp->installEventFilter(&screens);
    const auto unwatch = qScopeGuard([&screens] { qApp->removeEventFilter(&screens); });
    // The program finds its archives in its own folder, not the current one.
    const QString startedIn = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    ASSERT_TRUE(QDir::setCurrent(home.path()));

    bool played = false;
    // The script starts once the menu shows and the logo has gone (the
    // start-up is then done);
    // whatever happens, the program is ended afterwards so that the test
    // cannot hang.
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&played, &start, &screens] {
        if (!Menu() || !Menu()->Visible() || !screens.LogoShown || screens.LogoOpen)
            return;
        start.stop();
        PlaySession();
        played = !::testing::Test::HasFailure();
        Application().Terminate();
    });
    start.start(20);
    const int exitCode = TQuiloProgram::Run();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(played);
    EXPECT_TRUE(screens.SplashShown);
    EXPECT_TRUE(screens.SplashPlayedToItsEnd);
    EXPECT_TRUE(screens.LogoShown);
    EXPECT_EQ(screens.LogoVersion, QStringLiteral("version ") + QString::fromLatin1(ProgramVersion));
}
