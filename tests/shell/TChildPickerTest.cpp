// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildPicker.h"

#include "controls/TKVSpeedButton.h"
#include "data/TKVProjectId.h"
#include "platform/TMessages.h"
#include "records/TLoginChild.h"
#include "shell/TChildSymbols.h"
#include "tests/common/EventLoopWait.h"
#include "tests/common/TFakeRecordStore.h"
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
    QPointingDevice* touchscreen = QTest::createTouchDevice();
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

TEST_F(TChildPickerTest, AWholeClassGetsSmallerButtonsThatAllFitOnTheSurface)
{
    for (int i = int(store.Children().size()); i < TChildPicker::MaxChildren; ++i)
        store.AddChild(QStringLiteral("Child %1").arg(i + 1), i % TChildSymbols::Count);
    PressStart(true);
    ASSERT_EQ(picker->ChildButtons().size(), size_t(TChildPicker::MaxChildren));
    const QRect surface(0, 0, 640, 480);
    const QRect back = picker->BackButton()->BoundsRect();
    for (size_t i = 0; i < picker->ChildButtons().size(); ++i) {
        const QRect rect = picker->ChildButtons()[i]->BoundsRect();
        EXPECT_TRUE(surface.contains(rect)) << i;
        EXPECT_FALSE(rect.intersects(back)) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(rect.intersects(picker->ChildButtons()[j]->BoundsRect())) << i << " " << j;
    }
    EXPECT_LT(picker->ChildButtons()[0]->Glyph().Image().width(), 64) << "the small symbols";
    // The last child is reached from the first by the keys alone.
    for (int step = 0; step < 10; ++step) {
        SendKey(*picker.Form, Qt::Key_Down, Qt::NoModifier, {});
        SendKey(*picker.Form, Qt::Key_Right, Qt::NoModifier, {});
    }
    EXPECT_EQ(picker->FocusIndex(), TChildPicker::MaxChildren - 1);
    SendKey(*picker.Form, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(session->Child.Name, QStringLiteral("Child 30"));
}

} // namespace
