// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildPicker.h"

#include "controls/TKVSpeedButton.h"
#include "data/TKVProjectId.h"
#include "platform/TMessages.h"
#include "records/TLoginChild.h"
#include "shell/TChildSymbols.h"
#include "tests/common/EventLoopWait.h"
#include "tests/common/TFakeRecordStore.h"
#include "tests/common/TouchScreen.h"
#include "tests/platform/FormTestSupport.h"
#include "tests/shell/TestSession.h"

#include <QDir>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString ProgramFolder = QDir(QStringLiteral(QUILO_BUILD_DIR "/bin")).absolutePath() + u'/';

class TChildPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKVProjectId::SetStartFolder(ProgramFolder);
        menu = std::make_unique<TForm>();
        menu->SetBorderStyle(TBorderStyle::bsNone);
        menu->SetClientSize(640, 480);
        // Shown twice as large, as a full screen would, so that device and
        // logical points differ.
        menu->Show();
        menu->SetBounds(0, 0, 1280, 960);
        session = NewTestSession(ProgramFolder);
        session->RecordStore = &store;
        for (const char* name : { "Noor", "Lucas", "Emma", "Daan", "Sara" })
            store.AddChild(QString::fromLatin1(name), int(store.Children().size()));
    }
    void TearDown() override
    {
        picker.clear();
        session.reset();
        menu.reset();
    }

    // Start as the menu runs it, counting how often the session starts.
    void PressStart(bool ask)
    {
        picker = TChildPicker::ShowOrStart(*session, menu.get(), ask, [this] { ++starts; });
    }
    // Where a child's button lies on the menu's window.
    QPoint DeviceCentre(int child) const
    {
        const QRect bounds = picker->ChildButtons()[size_t(child)]->BoundsRect();
        return picker->Presentation().LogicalToDevice(bounds.center());
    }
    // The picker frees itself; its window goes once deletions pending from
    // inside the touch's own event handling have run.
    bool PickerGone()
    {
        return WaitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return picker.isNull();
        });
    }

    std::unique_ptr<TForm> menu;
    std::unique_ptr<TSession> session;
    TFakeRecordStore store;
    int starts = 0;
    // Guarded: the picker frees itself.
    struct TGuardedPicker {
        TChildPicker* Form = nullptr;
        QPointer<QWidget> Window;
        TGuardedPicker& operator=(TChildPicker* form)
        {
            Form = form;
            Window = form ? form->Widget() : nullptr;
            return *this;
        }
        bool isNull() const { return Window.isNull(); }
        void clear() { Form = nullptr; }
        TChildPicker* operator->() const { return Form; }
    } picker;
};

TEST_F(TChildPickerTest, APointerClickATapOrTheKeysChooseOneChildAndStartOnce)
{
    enum class TWay { Click, Tap, Keys };
    struct WayCase {
        const char* Name;
        TWay Way;
        // The child the way reaches: the keys go right, down and then choose.
        int Child;
    };
    const WayCase cases[] = {
        { "click", TWay::Click, 2 },
        { "tap", TWay::Tap, 3 },
        { "keys", TWay::Keys, 4 },
    };
    QPointingDevice* touchscreen = TestTouchScreen();
    const auto children = store.Children();
    for (const WayCase& c : cases) {
        SCOPED_TRACE(c.Name);
        starts = 0;
        PressStart(true);
        ASSERT_FALSE(picker.isNull()) << "children are there: the picker asks";
        EXPECT_EQ(starts, 0) << "nothing starts before a child is chosen";
        ASSERT_EQ(picker->ChildButtons().size(), children.size());
        EXPECT_EQ(picker->ChildButtons()[0]->Caption(), QStringLiteral("Noor"));
        EXPECT_FALSE(picker->ChildButtons()[0]->Glyph().Image().isNull()) << "each child has their symbol";
        EXPECT_EQ(picker->FocusIndex(), 0);
        switch (c.Way) {
        case TWay::Click:
            Click(*picker.Form, DeviceCentre(c.Child));
            break;
        case TWay::Tap:
            // Touches go to the window the picker lies in, as the window system sends them.
            QTest::touchEvent(picker->Widget()->window(), touchscreen)
                .press(0, DeviceCentre(c.Child), picker->Widget());
            QTest::touchEvent(picker->Widget()->window(), touchscreen)
                .release(0, DeviceCentre(c.Child), picker->Widget());
            break;
        case TWay::Keys:
            // Five children stand four and one: right goes to Lucas, down to
            // the one below, and Tab back and forth lands there again.
            SendKey(*picker.Form, Qt::Key_Right, Qt::NoModifier, {});
            EXPECT_EQ(picker->FocusIndex(), 1);
            SendKey(*picker.Form, Qt::Key_Down, Qt::NoModifier, {});
            EXPECT_EQ(picker->FocusIndex(), 4);
            SendKey(*picker.Form, Qt::Key_Tab, Qt::NoModifier, {});
            SendKey(*picker.Form, Qt::Key_Backtab, Qt::ShiftModifier, {});
            EXPECT_EQ(picker->FocusIndex(), 4);
            SendKey(*picker.Form, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            break;
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(session->Child, children[size_t(c.Child)]);
        EXPECT_EQ(session->PlayingChildId(), children[size_t(c.Child)].Id);
        EXPECT_TRUE(PickerGone());
    }
}

TEST_F(TChildPickerTest, EscOrBackLeavesWithoutAChildAndStartsNothing)
{
    for (bool esc : { true, false }) {
        PressStart(true);
        ASSERT_FALSE(picker.isNull());
        if (esc)
            SendKey(*picker.Form, Qt::Key_Escape, Qt::NoModifier, {});
        else
            Click(*picker.Form, picker->Presentation().LogicalToDevice(picker->BackButton()->BoundsRect().center()));
        EXPECT_TRUE(PickerGone());
        EXPECT_EQ(starts, 0);
        EXPECT_TRUE(session->Child.Id.isEmpty());
    }
}

// Without the question, or with nobody to choose, play starts at once and is
// recorded under the user the program runs as.
TEST_F(TChildPickerTest, WithoutTheQuestionOrWithoutChildrenStartGoesStraightOn)
{
    session->Child = store.Children().front();
    PressStart(false);
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(session->Child.Id.isEmpty()) << "the child of the last session does not stay";
    const QString userChild = session->PlayingChildId();
    ASSERT_FALSE(userChild.isEmpty());
    const auto children = store.Children();
    EXPECT_TRUE(std::any_of(children.begin(), children.end(),
        [&](const TChild& c) { return c.Id == userChild && c.Name == TLoginChild::LoginName(); }));

    for (const TChild& child : store.Children())
        store.RemoveChild(child.Id);
    PressStart(true);
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(starts, 2);

    store.AddChild(QStringLiteral("Noor"), 0);
    store.FailWith = QStringLiteral("The record cannot be read.");
    session->RecordStore = nullptr;
    PressStart(true);
    EXPECT_TRUE(picker.isNull()) << "no record: nothing to ask";
    EXPECT_EQ(starts, 3);
}

// A whole class fits on a page with smaller symbols; a school's longer list
// goes on behind the arrows.
TEST_F(TChildPickerTest, AWholeClassFitsOnAPageAndMoreChildrenBehindTheArrows)
{
    const int total = TChildPicker::PageChildren + 10;
    for (int i = int(store.Children().size()); i < total; ++i)
        store.AddChild(QStringLiteral("Child %1").arg(i + 1, 2, 10, QLatin1Char('0')), i % TChildSymbols::Count);
    PressStart(true);
    ASSERT_EQ(picker->ChildButtons().size(), size_t(total));
    EXPECT_EQ(picker->PageCount(), 2);
    EXPECT_FALSE(picker->PreviousPageButton()->Enabled());
    const auto& buttons = picker->ChildButtons();
    const QRect surface(0, 0, 640, 480);
    const QRect foot = picker->BackButton()->BoundsRect().united(picker->NextPageButton()->BoundsRect());
    for (int i = 0; i < TChildPicker::PageChildren; ++i) {
        const QRect rect = buttons[size_t(i)]->BoundsRect();
        EXPECT_TRUE(buttons[size_t(i)]->Visible()) << i;
        EXPECT_TRUE(surface.contains(rect)) << i;
        EXPECT_FALSE(rect.intersects(foot)) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(rect.intersects(buttons[size_t(j)]->BoundsRect())) << i << " " << j;
    }
    EXPECT_FALSE(buttons[size_t(TChildPicker::PageChildren)]->Visible()) << "the next page waits";
    EXPECT_LT(buttons[0]->Glyph().Image().width(), 64) << "the small symbols";

    // The last child of the page is reached from the first by the keys alone.
    for (int step = 0; step < 10; ++step) {
        SendKey(*picker.Form, Qt::Key_Down, Qt::NoModifier, {});
        SendKey(*picker.Form, Qt::Key_Right, Qt::NoModifier, {});
    }
    EXPECT_EQ(picker->FocusIndex(), TChildPicker::PageChildren - 1);
    // Page Down turns the page and Page Up back; the arrow's tap does too.
    SendKey(*picker.Form, Qt::Key_PageDown, Qt::NoModifier, {});
    EXPECT_EQ(picker->Page(), 1);
    EXPECT_EQ(picker->FocusIndex(), TChildPicker::PageChildren);
    SendKey(*picker.Form, Qt::Key_PageUp, Qt::NoModifier, {});
    EXPECT_EQ(picker->Page(), 0);
    Click(*picker.Form, picker->Presentation().LogicalToDevice(picker->NextPageButton()->BoundsRect().center()));
    ASSERT_EQ(picker->Page(), 1);
    EXPECT_FALSE(buttons[0]->Visible());
    EXPECT_FALSE(picker->NextPageButton()->Enabled());
    Click(*picker.Form, DeviceCentre(total - 1));
    EXPECT_EQ(session->Child.Name, QStringLiteral("Child 40"));
    EXPECT_EQ(starts, 1);
}

} // namespace
