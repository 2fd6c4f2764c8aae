// SPDX-License-Identifier: GPL-3.0-or-later
// Forms and their messages: posted messages in order through WndProc, sent
// messages at once, keys as virtual keys and characters, closing and modal
// forms, child forms in a host and deletion from the message loop.
#include "platform/TForm.h"

#include "FormTestSupport.h"
#include "platform/TApplication.h"
#include "tests/common/EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives forms with messages, synthetic keys and window calls, and compares what their handlers
// recorded with what was expected. Deferred work happens only while the Qt event loop runs, so a
// test waits with WaitUntil for a recorded condition, or runs the loop for a fixed time to show
// that nothing more comes. MessageForm is the recorder for message tests; it reports its
// destruction through a flag owned by the test, since a deleted form can no longer be asked.
constexpr uint32_t WM_OPENACTIVITY = 2024;
constexpr uint32_t WM_CLOSEACTIVITY = 2025;

// Keeps messages from WM_USER upwards and WM_COPYDATA for itself and passes the rest to
// TForm::WndProc, so the form's other behaviour stays intact.
class MessageForm : public TForm {
public:
    explicit MessageForm(bool* destroyed = nullptr)
        : m_destroyed(destroyed)
    {
    }
    ~MessageForm() override
    {
        // The flag belongs to the test and must outlive the form; null means that nobody watches.
        if (m_destroyed)
            *m_destroyed = true;
    }

    std::vector<TMessage> Received;
    QByteArray CopyData;
    uintptr_t CopyTag = 0;
    // Runs last for a recorded message, so it may replace the Result, and it lets a test act on
    // the form from inside WndProc.
    std::function<void(TMessage&)> OnUserMessage;

    void WndProc(TMessage& message) override
    {
        if (message.Msg >= WM_USER) {
            // The copy is taken before Result is set, so the stored entry keeps the Result the
            // message came in with.
            Received.push_back(message);
            // An answer computed from the message identifies this handler to the sender: WM_USER +
            // 7 with WParam 5 gives WM_USER + 12.
            message.Result = intptr_t(message.Msg) + message.WParam;
            if (OnUserMessage)
                OnUserMessage(message);
            return;
        }
        if (message.Msg == WM_COPYDATA) {
            const auto* record = reinterpret_cast<const TCopyDataStruct*>(message.LParam);
            CopyTag = record->dwData;
            CopyData = record->Data;
            message.Result = 1;
            return;
        }
        TForm::WndProc(message);
    }

private:
    bool* m_destroyed;
};

TEST(FormMessageTest, PostedMessagesArriveLaterInOrderThroughWndProc)
{
    MessageForm form;
    PostMessage(&form, WM_OPENACTIVITY, 3, 0);
    PostMessage(&form, WM_CLOSEACTIVITY, 0, 0);
    PostMessage(&form, WM_OPENACTIVITY, 1, 9);
    EXPECT_TRUE(form.Received.empty()) << "posting never delivers at once";

    EXPECT_EQ(SendMessage(&form, WM_USER + 7, 5, 0), intptr_t(WM_USER + 7 + 5));
    ASSERT_EQ(form.Received.size(), 1u) << "sending delivers before the queued messages";

    ASSERT_TRUE(WaitUntil([&] { return form.Received.size() == 4; }));
    // The sent message takes index 0 although it was made last; the posted ones follow in posting
    // order at 1 to 3.
    const uint32_t order[] = { WM_USER + 7, WM_OPENACTIVITY, WM_CLOSEACTIVITY, WM_OPENACTIVITY };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(form.Received[i].Msg, order[i]) << i;
    EXPECT_EQ(form.Received[1].WParam, 3);
    EXPECT_EQ(form.Received[3].LParam, 9);
}

TEST(FormMessageTest, CopyDataCarriesTagAndBytesSynchronously)
{
    MessageForm form;
    // The explicit length of 10 keeps the closing zero byte, at which a plain C string would end.
    // No loop runs before the checks, so the data must arrive during the call.
    EXPECT_EQ(SendCopyData(&form, 44975, QByteArray("quilo /LE\0", 10)), 1);
    EXPECT_EQ(form.CopyTag, 44975u);
    EXPECT_EQ(form.CopyData, QByteArray("quilo /LE\0", 10));
}

TEST(FormMessageTest, MessagesForADeletedFormAreDropped)
{
    bool destroyed = false;
    auto* form = new MessageForm(&destroyed);
    PostMessage(form, WM_USER + 1);
    delete form;
    EXPECT_TRUE(destroyed);
    RunLoopFor(30); // would crash here if the message were delivered
}

TEST(FormMessageTest, ReleaseDeletesTheFormAfterTheCurrentMessage)
{
    bool destroyed = false;
    auto* form = new MessageForm(&destroyed);
    bool aliveAfterRelease = false;
    form->OnUserMessage = [&](TMessage&) {
        // Release only asks for the deletion: the flag must still be clear on the next line, and
        // the form still takes calls.
        form->Release();
        aliveAfterRelease = !destroyed;
        form->SetCaption("still usable");
    };
    PostMessage(form, WM_USER + 1);
    ASSERT_TRUE(WaitUntil([&] { return destroyed; }));
    EXPECT_TRUE(aliveAfterRelease);
}

// A handler that releases its form and then waits in a loop of its own (a
// modal dialog, a wait that keeps painting) comes back to a living form: the
// release waits until the handler has returned.
TEST(FormMessageTest, ReleaseWaitsForAHandlerThatRunsItsOwnLoop)
{
    bool destroyed = false;
    auto* form = new MessageForm(&destroyed);
    bool aliveAfterTheLoop = false;
    form->OnUserMessage = [&](TMessage&) {
        form->Release();
        // The 50 ms inner loop gives a pending deletion the chance to run too early. If it did,
        // destroyed would be set when exec returns, and SetCaption would touch a dead form.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        aliveAfterTheLoop = !destroyed;
        form->SetCaption("still usable");
    };
    PostMessage(form, WM_USER + 1);
    ASSERT_TRUE(WaitUntil([&] { return destroyed; }));
    EXPECT_TRUE(aliveAfterTheLoop);
}

TEST(FormMessageTest, PaintingIsADirectCallNotAMessage)
{
    // Overriding WndProc must not be a way to lose or intercept painting.
    struct WatchingForm : TForm {
        std::vector<uint32_t> Seen;
        // Swallows each message without calling TForm::WndProc, so a paint that depended on a
        // message would be lost.
        void WndProc(TMessage& message) override { Seen.push_back(message.Msg); }
    } form;
    int paints = 0;
    form.OnPaint = [&](TForm*, TCanvas&) { ++paints; };
    form.Invalidate();
    form.Update();
    EXPECT_EQ(paints, 1);
    // Google Test evaluates the streamed text only when the check fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(form.Seen.empty()) << "first message seen: " << form.Seen.front();
}

TEST(FormMessageTest, WindowTimersArriveAsTimerMessages)
{
    std::vector<intptr_t> ids;
    struct TimerForm : TForm {
        std::vector<intptr_t>* Ids;
        void WndProc(TMessage& message) override
        {
            if (message.Msg == WM_TIMER)
                Ids->push_back(message.WParam);
            TForm::WndProc(message);
        }
    } timerForm;
    // WndProc follows this pointer on a timer message, so it must be set before the timer starts.
    timerForm.Ids = &ids;
    timerForm.SetTimer(7, 10);
    ASSERT_TRUE(WaitUntil([&] { return ids.size() >= 2; }));
    timerForm.KillTimer(7);
    // Counted after KillTimer: the 60 ms that follow would hold about six more ticks of a 10 ms
    // timer.
    const size_t count = ids.size();
    RunLoopFor(60);
    EXPECT_EQ(ids.size(), count);
    EXPECT_EQ(ids.front(), 7);
}

struct KeyCase {
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
    int VirtualKey;
    TShiftState Shift;
    int Char; // -1: no character message
};

class FormKeyTest : public ::testing::TestWithParam<KeyCase> { };

TEST_P(FormKeyTest, KeysArriveAsVirtualKeysThenCharacters)
{
    const KeyCase& c = GetParam();
    TForm form;
    std::vector<std::pair<int, TShiftState>> downs;
    std::vector<int> ups;
    std::vector<int> chars;
    form.OnKeyDown = [&](TForm*, int& key, TShiftState shift) { downs.push_back({ key, shift }); };
    form.OnKeyUp = [&](TForm*, int& key, TShiftState) { ups.push_back(key); };
    form.OnKeyPress = [&](TForm*, QChar& key) { chars.push_back(key.unicode()); };
    SendKey(form, c.QtKey, c.Modifiers, QString::fromLatin1(c.Text));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].first, c.VirtualKey);
    EXPECT_EQ(downs[0].second, c.Shift);
    EXPECT_EQ(ups, std::vector<int> { c.VirtualKey });
    if (c.Char < 0)
        EXPECT_TRUE(chars.empty());
    else
        EXPECT_EQ(chars, std::vector<int> { c.Char });
}

// Digits and letters are counted from VK_0 and VK_A: X, 23 places after A, is VK_A + 23. Escape,
// Return and Tab give both a virtual key and their control character (27, 13 and 9), whereas
// function and arrow keys carry empty text and expect -1.
INSTANTIATE_TEST_SUITE_P(Keys, FormKeyTest,
    ::testing::Values(KeyCase { Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, 0, 27 },
        KeyCase { Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, 0, 13 },
        KeyCase { Qt::Key_Space, Qt::NoModifier, " ", VK_SPACE, 0, ' ' },
        KeyCase { Qt::Key_A, Qt::ShiftModifier, "A", VK_A, ssShift, 'A' },
        KeyCase { Qt::Key_5, Qt::NoModifier, "5", VK_0 + 5, 0, '5' },
        KeyCase { Qt::Key_F1, Qt::AltModifier, "", VK_F1, ssAlt, -1 },
        KeyCase { Qt::Key_F10, Qt::ControlModifier, "", VK_F10, ssCtrl, -1 },
        KeyCase { Qt::Key_F12, Qt::NoModifier, "", VK_F12, 0, -1 },
        KeyCase { Qt::Key_Left, Qt::NoModifier, "", VK_LEFT, 0, -1 },
        KeyCase { Qt::Key_Tab, Qt::NoModifier, "\t", VK_TAB, 0, 9 },
        // With Alt held a letter is a command, never text.
        KeyCase { Qt::Key_X, Qt::AltModifier, "x", VK_A + 23, ssAlt, -1 }));

TEST(FormWindowTest, CloseAsksCloseQueryThenCarriesOutTheAction)
{
    bool destroyed = false;
    auto* form = new MessageForm(&destroyed);
    bool allow = false;
    TCloseAction action = TCloseAction::caHide;
    form->OnCloseQuery = [&](TForm*, bool& canClose) { canClose = allow; };
    form->OnClose = [&](TForm*, TCloseAction& chosen) { chosen = action; };
    form->Show();

    // The action is already caHide, so a form that stays visible shows that the refusal stops the
    // close before the action is applied.
    form->Close();
    EXPECT_TRUE(form->Visible()) << "close refused";
    allow = true;
    action = TCloseAction::caNone;
    form->Close();
    EXPECT_TRUE(form->Visible());
    action = TCloseAction::caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());

    form->Show();
    action = TCloseAction::caFree;
    // Closing through the window system goes the same way.
    QCloseEvent closeEvent;
    QCoreApplication::sendEvent(form->Widget(), &closeEvent);
    EXPECT_FALSE(destroyed) << "freed from the loop, not inside the close";
    ASSERT_TRUE(WaitUntil([&] { return destroyed; }));
}

TEST(FormWindowTest, ShowModalReturnsTheResultThatEndedIt)
{
    TForm form;
    // Queued beforehand because ShowModal blocks in its own loop, where the timer then fires.
    QTimer::singleShot(30, [&] { form.SetModalResult(mrOk); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());

    bool allow = false;
    form.OnCloseQuery = [&](TForm*, bool& canClose) { canClose = allow; };
    // At 20 ms the close is refused; at 50 ms the query agrees and the same call ends the loop
    // with mrCancel, not with the mrOk of the first run.
    QTimer::singleShot(20, [&] { form.Close(); });
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(form.Modal()) << "refused close keeps the modal loop";
        allow = true;
        form.Close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormWindowTest, ShowAndHideRunTheirEvents)
{
    TForm form;
    std::vector<const char*> events;
    form.OnShow = [&](TForm*) { events.push_back("show"); };
    form.OnHide = [&](TForm*) { events.push_back("hide"); };
    form.Show();
    form.Show();
    form.Hide();
    form.Hide();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_STREQ(events[0], "show");
    EXPECT_STREQ(events[1], "hide");
}

TEST(FormWindowTest, ChildFormFillsItsHostAndScalesItsSurface)
{
    // On the heap because the host has to go first, while the child on the stack still lives.
    auto* host = new TForm();
    host->SetBounds(0, 0, 800, 600);
    host->Show();
    TForm child;
    child.SetBorderStyle(TBorderStyle::bsNone);
    child.SetParent(host);
    child.SetAlign(TAlign::alClient);
    child.Show();
    EXPECT_EQ(host->ChildForms(), std::vector<TForm*> { &child });
    EXPECT_EQ(child.Widget()->parentWidget(), host->Widget());
    EXPECT_EQ(child.Width(), 800);
    EXPECT_EQ(child.Height(), 600);
    EXPECT_EQ(child.ClientWidth(), 640) << "the logical surface stays 640 x 480";
    // At scale 1 the surface is centred: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60.
    EXPECT_EQ(child.Presentation().Target(), QRect(80, 60, 640, 480));

    // 1400 / 640 is about 2.19 and 1000 / 480 about 2.08, but the scale is the whole number 2:
    // 1280 x 960 with margins of 60 and 20.
    host->SetBounds(0, 0, 1400, 1000);
    EXPECT_EQ(child.Width(), 1400);
    EXPECT_EQ(child.Presentation().Target(), QRect(60, 20, 1280, 960));

    // A Qt widget deletes its child widgets, so the child's widget must be detached before the
    // host's goes, or the child would keep a dead one.
    delete host;
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(child.Widget()->parentWidget(), nullptr) << "the child outlives its host's window";
}

TEST(FormWindowTest, ClosingTheMainFormTerminatesTheLoop)
{
    TForm form;
    Application().SetMainForm(&form);
    form.Show();
    QTimer::singleShot(20, [&] { form.Close(); });
    // Turns a loop that does not end into a failed test after five seconds instead of a hang.
    QTimer watchdog;
    bool timedOut = false;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        Application().Terminate();
    });
    watchdog.start(5000);
    Application().Run();
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(Application().Terminated()) << "the terminated state ends with the loop";
    // The application object outlasts this test and must not keep a pointer to the local form.
    Application().SetMainForm(nullptr);
}

TEST(FormWindowTest, ComponentsAreFoundByNameAndClass)
{
    TForm form;
    auto* control = new TGraphicControl(&form);
    control->SetName("TheSpriteControl");
    EXPECT_EQ(form.FindComponent("thespritecontrol"), control);
    EXPECT_EQ(form.FindComponentOfType<TGraphicControl>(), control);
    EXPECT_EQ(form.FindComponent("Other"), nullptr);
    // Deleting a control takes it out of both the form's component list and its control list.
    delete control;
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.ControlCount(), 0);
}

}
