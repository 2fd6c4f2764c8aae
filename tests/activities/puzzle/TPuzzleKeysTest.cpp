// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleKeys.h"

#include "sprites/TKVSpriteForm.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TPuzzleKeysTest : public ::testing::Test {
protected:
    // A choice that writes what the keys do with it into the log.
    TPuzzleKeys::TChoice Choice(int id, QRect area)
    {
        TPuzzleKeys::TChoice choice;
        choice.Id = id;
        choice.Area = area;
        choice.Act = [this, id] { log << QStringLiteral("act %1").arg(id); };
        choice.Enter = [this, id] { log << QStringLiteral("in %1").arg(id); };
        choice.Leave = [this, id] { log << QStringLiteral("out %1").arg(id); };
        return choice;
    }
    // What the keys did since the last call.
    QString Taken() { return std::exchange(log, {}).join(u", "); }

    std::unique_ptr<TKVSpriteForm> form = std::make_unique<TKVSpriteForm>();
    std::vector<TPuzzleKeys::TGroup> groups;
    TPuzzleKeys keys { *form, 5, [this] { return groups; } };
    QStringList log;
};

TEST_F(TPuzzleKeysTest, EnterAndLeaveFollowTheRingAsAPointersHoverWould)
{
    // Two choices side by side, an empty group, one choice below.
    groups = { { Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) }, {}, { Choice(3, { 0, 50, 10, 10 }) } };
    struct Step {
        std::function<bool()> Key;
        const char* Done;
        int Focused;
    };
    const Step steps[] = {
        { [&] { return keys.Space(); }, "in 1", 1 },
        { [&] { return keys.Arrow(TKeyDirection::Right); }, "out 1, in 2", 2 },
        { [&] { return keys.Arrow(TKeyDirection::Right); }, "", 2 },
        { [&] { return keys.Space(); }, "act 2", 2 },
        { [&] { return keys.Tab(false); }, "out 2, in 3", 3 },
        { [&] { return keys.Tab(true); }, "out 3, in 1", 1 },
        { [&] { return keys.Tab(true); }, "out 1, in 3", 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Done);
        EXPECT_TRUE(step.Key());
        EXPECT_EQ(Taken(), QString::fromLatin1(step.Done));
        EXPECT_EQ(keys.FocusedId(), step.Focused);
        EXPECT_TRUE(keys.Visible());
    }
    EXPECT_EQ(keys.Around(), QRect(0, 50, 10, 10));

    // Hidden, the next key shows the ring on the same choice and does nothing else.
    keys.Hide();
    EXPECT_EQ(Taken(), QStringLiteral("out 3"));
    EXPECT_FALSE(keys.Visible());
    EXPECT_TRUE(keys.Arrow(TKeyDirection::Up));
    EXPECT_EQ(Taken(), QStringLiteral("in 3"));
    EXPECT_EQ(keys.FocusedId(), 3);
}

TEST_F(TPuzzleKeysTest, TheRingFollowsABoardThatChangedAndGoesWhenNothingIsLeft)
{
    groups = { { Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) } };
    keys.Refresh();
    EXPECT_FALSE(keys.Visible()) << "a hidden ring stays hidden";
    keys.Focus(2);
    EXPECT_EQ(Taken(), QStringLiteral("in 2"));
    // The choice moved: the ring goes with it and its Enter runs again.
    groups[0][1].Area = QRect(40, 0, 10, 10);
    keys.Refresh();
    EXPECT_EQ(Taken(), QStringLiteral("out 2, in 2"));
    EXPECT_EQ(keys.Around(), QRect(40, 0, 10, 10));
    // The choice went: the ring takes the first of its group.
    groups[0].pop_back();
    keys.Refresh();
    EXPECT_EQ(Taken(), QStringLiteral("out 2, in 1"));
    EXPECT_EQ(keys.FocusedId(), 1);
    groups = { {} };
    keys.Refresh();
    EXPECT_FALSE(keys.Visible());
    EXPECT_EQ(Taken(), QStringLiteral("out 1"));
    EXPECT_FALSE(keys.Arrow(TKeyDirection::Left));
    EXPECT_FALSE(keys.Tab(false));
    EXPECT_FALSE(keys.Space()) << "with nothing to choose the keys are not the ring's";
    // A new exercise starts again from the first choice.
    groups = { { Choice(1, { 0, 0, 10, 10 }), Choice(2, { 20, 0, 10, 10 }) } };
    keys.Focus(2);
    keys.Reset();
    EXPECT_EQ(keys.FocusedId(), 0);
    keys.Arrow(TKeyDirection::Down);
    EXPECT_EQ(keys.FocusedId(), 1);
}

}
