// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeyGroups.h"

#include "platform/TMessages.h"
#include "platform/TMouse.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Feeds keys and pointer messages straight to the key groups and reads back where the ring went
// and which actions ran. The board is the groups member: a test edits it, and the keys fetch it
// through the function they were built with. Choices made by Choice write their Act, Enter and
// Leave into the log, which Taken returns and empties, so each check sees only what happened since
// the last one. Plain choices have no actions and are told apart by index and rectangle.
class TKeyGroupsTest : public ::testing::Test {
protected:
    // A choice that writes what the keys do with it into the log.
    TKeyGroups::TChoice Choice(int id, QRect area)
    {
        TKeyGroups::TChoice choice;
        choice.Id = id;
        choice.Area = area;
        choice.Act = [this, id] { log << QStringLiteral("act %1").arg(id); };
        choice.Enter = [this, id] { log << QStringLiteral("in %1").arg(id); };
        choice.Leave = [this, id] { log << QStringLiteral("out %1").arg(id); };
        return choice;
    }
    // A choice known by its place only, as the pots and regions are.
    static TKeyGroups::TChoice Plain(QRect area) { return { 0, area, {}, {}, {} }; }
    // With keepsPlace off, coming back to the group starts at its first choice again; with it on,
    // the focus returns to where it left.
    static TKeyGroups::TGroup Group(std::vector<TKeyGroups::TChoice> choices, bool keepsPlace = true)
    {
        TKeyGroups::TGroup group;
        group.Choices = std::move(choices);
        group.KeepsPlace = keepsPlace;
        return group;
    }
    // What the keys did since the last call.
    QString Taken() { return std::exchange(log, {}).join(u", "); }
    // True if the move hid the ring.
    bool Move(QPoint at) { return keys.PointerUsed({ WM_MOUSEMOVE, 0, MakeLParam(at.x(), at.y()), 0 }); }

    std::unique_ptr<TKVSpriteForm> form = std::make_unique<TKVSpriteForm>();
    std::vector<TKeyGroups::TGroup> groups;
    // The function returns a copy of groups as they stand at the call, so a change made by a test
    // is seen the next time the keys ask.
    TKeyGroups keys { *form, 5, [this] { return groups; } };
    QStringList log;
};

TEST_F(TKeyGroupsTest, EnterAndLeaveFollowTheRingAsAPointersHoverWould)
{
    // Two choices side by side, an empty group, one choice below.
    groups = { Group({ Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) }, false), Group({}, false),
        Group({ Choice(3, { 0, 50, 10, 10 }) }, false) };
    struct Step {
        int Key;
        bool Backwards;
        const char* Done;
        int Focused;
    };
    // The first key only shows the ring, so Space gives "in 1" and no act. Right at the last
    // choice is taken but changes nothing, not even a Leave and Enter. Tab passes over the empty
    // group; going back lands on choice 1 although the focus left from 2, because the group does
    // not keep its place, and a further step back wraps round to the last group.
    const Step steps[] = {
        { VK_SPACE, false, "in 1", 1 },
        { VK_RIGHT, false, "out 1, in 2", 2 },
        { VK_RIGHT, false, "", 2 },
        { VK_SPACE, false, "act 2", 2 },
        { VK_TAB, false, "out 2, in 3", 3 },
        { VK_TAB, true, "out 3, in 1", 1 },
        { VK_TAB, true, "out 1, in 3", 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Done);
        EXPECT_TRUE(keys.Key(step.Key, step.Backwards));
        EXPECT_EQ(Taken(), QString::fromLatin1(step.Done));
        EXPECT_EQ(keys.Id(), step.Focused);
        EXPECT_TRUE(keys.Shown());
    }
    EXPECT_EQ(keys.Around(), QRect(0, 50, 10, 10));

    // Hidden, the next key shows the ring on the same choice and does nothing else.
    keys.Hide();
    // Hiding runs Leave, so a choice is not left looking entered while no ring is shown.
    EXPECT_EQ(Taken(), QStringLiteral("out 3"));
    EXPECT_FALSE(keys.Shown());
    EXPECT_TRUE(keys.Key(VK_UP));
    EXPECT_EQ(Taken(), QStringLiteral("in 3"));
    EXPECT_EQ(keys.Id(), 3);
    EXPECT_FALSE(keys.Key(VK_RETURN)) << "only the arrows, Tab and Space are the ring's";
}

TEST_F(TKeyGroupsTest, TheRingFollowsABoardThatChangedAndGoesWhenNothingIsLeft)
{
    groups = { Group({ Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) }) };
    keys.Refresh();
    EXPECT_FALSE(keys.Shown()) << "a hidden ring stays hidden";
    // Focus looks the choice up by its Id, not its index, and shows a hidden ring.
    keys.Focus(2);
    EXPECT_EQ(Taken(), QStringLiteral("in 2"));
    // The choice moved: the ring goes with it and its Enter runs again.
    groups[0].Choices[1].Area = QRect(40, 0, 10, 10);
    keys.Refresh();
    EXPECT_EQ(Taken(), QStringLiteral("out 2, in 2"));
    EXPECT_EQ(keys.Around(), QRect(40, 0, 10, 10));
    // The choice went: the ring takes the first of its group.
    groups[0].Choices.pop_back();
    keys.Refresh();
    EXPECT_EQ(Taken(), QStringLiteral("out 2, in 1"));
    EXPECT_EQ(keys.Id(), 1);
    // The choice went to another group: the ring follows it there.
    groups = { Group({}), Group({ Choice(3, { 0, 50, 10, 10 }), Choice(1, { 20, 50, 10, 10 }) }) };
    keys.Refresh();
    EXPECT_EQ(keys.Group(), 1);
    EXPECT_EQ(keys.Around(), QRect(20, 50, 10, 10));
    // Empties the log of the move to the other group, so that the next check sees only what the
    // empty board causes.
    Taken();
    groups = { Group({}) };
    keys.Refresh();
    EXPECT_FALSE(keys.Shown());
    EXPECT_EQ(Taken(), QStringLiteral("out 1"));
    for (const int key : { VK_LEFT, VK_TAB, VK_SPACE })
        EXPECT_FALSE(keys.Key(key)) << "with nothing to choose the keys are not the ring's";
    // A new exercise starts again from the first choice.
    groups = { Group({ Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) }) };
    keys.Focus(2);
    keys.Hide();
    keys.Restart();
    // Id 0 stands for no focused choice; the next key then shows choice 1, although the focus was
    // on 2 before the restart.
    EXPECT_EQ(keys.Id(), 0);
    keys.Key(VK_DOWN);
    EXPECT_EQ(keys.Id(), 1);
}

TEST_F(TKeyGroupsTest, EachGroupKeepsItsPlaceStartsWhereItSaysAndStepsItsOwnWay)
{
    TKeyGroups::TGroup pots = Group({ Plain({ 0, 0, 10, 10 }), Plain({ 20, 0, 10, 10 }), Plain({ 40, 0, 10, 10 }) });
    // Start gives an index within the group, so 2 is the third pot.
    pots.Start = [] { return 2; };
    // Its arrows go round backwards, whatever the key.
    TKeyGroups::TGroup ring = Group({ Plain({ 0, 50, 10, 10 }), Plain({ 20, 50, 10, 10 }), Plain({ 40, 50, 10, 10 }) });
    // Adding 2 modulo 3 is one step back: 0 goes to 2, 2 to 1 and 1 to 0.
    ring.Step = [](int current, TKeyDirection) { return (current + 2) % 3; };
    groups = { pots, Group({}), ring };

    keys.Key(VK_TAB);
    EXPECT_EQ(keys.Current(), 2) << "the first key shows the group's start";
    keys.Key(VK_LEFT);
    EXPECT_EQ(keys.Current(), 1);
    keys.Key(VK_TAB);
    EXPECT_EQ(keys.Group(), 2) << "Tab passes over a group with nothing to choose";
    EXPECT_EQ(keys.Current(), 0) << "without a start, the first in reading order";
    keys.Key(VK_RIGHT);
    EXPECT_EQ(keys.Current(), 2);
    // Step only answers where an arrow would lead, here (2 + 2) % 3 = 1. The focus stays on 2, as
    // the return to this group further down confirms.
    EXPECT_EQ(keys.Step(2, TKeyDirection::Up), 1);
    keys.Key(VK_TAB, true);
    EXPECT_EQ(keys.Group(), 0);
    EXPECT_EQ(keys.Around(), QRect(20, 0, 10, 10)) << "back where the focus left the group";
    keys.Key(VK_TAB);
    EXPECT_EQ(keys.Current(), 2);

    // Restart forgets the kept places. The pots begin at 2 again, not at 1 where the focus left
    // them, and the other group begins at 0, not at 2.
    keys.Restart();
    EXPECT_EQ(keys.Group(), 0);
    EXPECT_EQ(keys.Current(), 2) << "a new exercise: the first group from its start";
    keys.Key(VK_TAB);
    EXPECT_EQ(keys.Current(), 0);
}

TEST_F(TKeyGroupsTest, AfterAnActTheRingFollowsItsChoiceUnlessTheActPlacedIt)
{
    groups = { Group({ Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) }) };
    // A chosen pot rises.
    groups[0].Choices[0].Act = [this] { groups[0].Choices[0].Area.translate(0, -5); };
    // The first Space shows the ring and the second one acts. The area rises from y = 0 to -5 and
    // the ring goes along without a call to Refresh from the test.
    keys.Key(VK_SPACE);
    keys.Key(VK_SPACE);
    EXPECT_EQ(keys.Around(), QRect(0, -5, 10, 10));
    // A lifted piece: the act puts the ring on the place it goes to, and
    // the piece, carried over it, lies above the ring.
    auto* piece = new TKVSpriteCreator(form.get());
    piece->SetLevel(5);
    groups[0].Choices[0].Act = [this, piece] {
        TKeyGroups::TChoice place = Choice(7, { 60, 0, 10, 10 });
        place.Enter = [this, piece] {
            log << QStringLiteral("in 7");
            piece->Sprite()->BringToFront();
        };
        groups[0].Choices.push_back(place);
        // Called while the act is still running, so the ring has already moved by the time the
        // keys come to follow the choice.
        keys.Focus(7);
    };
    Taken();
    keys.Key(VK_SPACE);
    EXPECT_EQ(keys.Id(), 7);
    // A single "in 7": placing the ring again after the act would log a second Leave and Enter,
    // and would also lift the ring over the piece.
    EXPECT_EQ(Taken(), QStringLiteral("out 1, in 7"));
    const TKVSpriteSurface& surface = *form->SpriteControl()->Surface(1);
    EXPECT_GT(surface.IndexOf(piece->Sprite()), surface.IndexOf(keys.Ring().Sprite()->Sprite()))
        << "the act's own placing is not redone over the piece";
    // An act that ends the turn leaves the ring hidden.
    groups[0].Choices[2].Act = [this] { keys.SetActive(false); };
    keys.Key(VK_SPACE);
    EXPECT_FALSE(keys.Shown());
}

TEST_F(TKeyGroupsTest, WhileTheChildMayNotAnswerTheRingWaitsAndComesBack)
{
    groups = { Group({ Plain({ 0, 0, 10, 10 }), Plain({ 20, 0, 10, 10 }) }) };
    keys.SetActive(false);
    EXPECT_FALSE(keys.Key(VK_RIGHT));
    EXPECT_FALSE(keys.Shown());
    keys.SetActive(true);
    EXPECT_FALSE(keys.Shown()) << "not before the first key";
    // The first Right shows the ring on choice 0 and the second moves it to choice 1, the one it
    // has to come back to.
    keys.Key(VK_RIGHT);
    keys.Key(VK_RIGHT);
    keys.SetActive(false);
    EXPECT_FALSE(keys.Shown());
    // The offset makes this a real change of place. It still counts as no use by the child, and
    // the waiting ring is not given up for it.
    EXPECT_FALSE(Move(TMouse::GetCursorPos(*form) + QPoint(7, 7))) << "the program moves the pointer meanwhile";
    keys.SetActive(true);
    EXPECT_EQ(keys.Around(), QRect(20, 0, 10, 10));
}

TEST_F(TKeyGroupsTest, OnlyTheChildsUseOfThePointerHidesTheRing)
{
    groups = { Group({ Plain({ 0, 0, 10, 10 }), Plain({ 20, 0, 10, 10 }) }) };
    const QPoint seen(300, 400);
    // Read from the form's cursor, which the messages sent here do not move, so it stays a
    // different place from the one last seen in a message.
    const QPoint atKeys = TMouse::GetCursorPos(*form);
    struct Case {
        const char* Name;
        TMessage Message;
        bool Hides;
    };
    const Case cases[] = {
        { "a move to where the pointer was last seen", { WM_MOUSEMOVE, 0, MakeLParam(seen.x(), seen.y()), 0 }, false },
        { "a move to where it stood as the keys took over", { WM_MOUSEMOVE, 0, MakeLParam(atKeys.x(), atKeys.y()), 0 },
            false },
        { "a move to a new place", { WM_MOUSEMOVE, 0, MakeLParam(seen.x() + 1, seen.y()), 0 }, true },
        { "a press", { WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(seen.x(), seen.y()), 0 }, true },
        { "a right press", { WM_RBUTTONDOWN, 0, MakeLParam(seen.x(), seen.y()), 0 }, true },
        { "a double click", { WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(seen.x(), seen.y()), 0 }, true },
        { "a release", { WM_LBUTTONUP, 0, MakeLParam(seen.x(), seen.y()), 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Has to come before the key: it records the place last seen while the ring is still
        // hidden, so that a later move to the same place is no news.
        Move(seen);
        keys.Key(VK_RIGHT);
        ASSERT_TRUE(keys.Shown());
        EXPECT_EQ(keys.PointerUsed(c.Message), c.Hides);
        EXPECT_EQ(keys.Shown(), !c.Hides);
        // Cases that leave the ring shown need this, so that the next one again starts with a
        // hidden ring.
        keys.Hide();
    }
    EXPECT_FALSE(keys.PointerUsed({ WM_LBUTTONDOWN, MK_LBUTTON, 0, 0 })) << "a hidden ring is not hidden again";
}

}
