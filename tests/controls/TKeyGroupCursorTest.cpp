// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKeyGroupCursor.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

enum class TKey { Tab, BackTab, Left, Right, Restart };

// Four groups: two choices side by side, none, one, three in a row.
const TKeyGroupCursor::TGroupAreas Groups = {
    { { 10, 10, 40, 40 }, { 100, 10, 40, 40 } },
    {},
    { { 10, 200, 40, 40 } },
    { { 10, 300, 40, 40 }, { 100, 300, 40, 40 }, { 200, 300, 40, 40 } },
};

struct CursorCase {
    std::string Name;
    TKeyGroupCursor::TGroupAreas Groups;
    std::vector<TKey> Keys;
    int Group;
    // The place in each group afterwards.
    std::vector<int> Places;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.Name; }

class TKeyGroupCursorKeys : public testing::TestWithParam<CursorCase> { };

TEST_P(TKeyGroupCursorKeys, KeepsTheGroupAndThePlaceInEach)
{
    const CursorCase& c = GetParam();
    TKeyGroupCursor cursor;
    for (const TKey key : c.Keys) {
        switch (key) {
        case TKey::Tab:
        case TKey::BackTab:
            cursor.Tab(c.Groups, key == TKey::BackTab);
            break;
        case TKey::Left:
        case TKey::Right:
            cursor.Step(c.Groups, key == TKey::Left ? TKeyDirection::Left : TKeyDirection::Right);
            break;
        case TKey::Restart:
            cursor.Restart();
            break;
        }
    }
    EXPECT_EQ(cursor.Group(), c.Group);
    for (size_t group = 0; group < c.Places.size(); ++group)
        EXPECT_EQ(cursor.Place(int(group)).Index, c.Places[group]) << "group " << group;
}

using enum TKey;

INSTANTIATE_TEST_SUITE_P(Keys, TKeyGroupCursorKeys,
    testing::Values(CursorCase { "TabSkipsAnEmptyGroup", Groups, { Tab }, 2, { -1, -1, -1, -1 } },
        CursorCase { "BackTabWrapsToTheLast", Groups, { BackTab }, 3, { -1, -1, -1, -1 } },
        CursorCase { "TabWrapsToTheFirst", Groups, { Tab, Tab, Tab }, 0, { -1, -1, -1, -1 } },
        // The first arrow lands on the first choice, the next ones move on.
        CursorCase { "ArrowsMoveWithinTheGroup", Groups, { Right, Right, Right }, 0, { 1, -1, -1, -1 } },
        CursorCase { "EachGroupKeepsItsPlace", Groups, { Right, Right, Tab, Tab, Right, Right, Right, Tab }, 0,
            { 1, -1, -1, 2 } },
        CursorCase {
            "TabStaysWhenNoOtherGroupHasChoices", { { { 0, 0, 9, 9 } }, {}, {} }, { Tab, BackTab }, 0, { -1, -1, -1 } },
        CursorCase { "NoGroupsAtAll", {}, { Tab, Right }, 0, {} },
        CursorCase {
            "RestartForgetsEveryPlace", Groups, { Right, Right, Tab, Tab, Right, Restart }, 0, { -1, -1, -1, -1 } }),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.Name; });

TEST(TKeyGroupCursorTest, ACustomStepDecidesWhereAnArrowLeads)
{
    TKeyGroupCursor cursor;
    cursor.Tab(Groups, true);
    cursor.SetPlace({ 7, 0 });
    std::vector<std::pair<int, TKeyDirection>> asked;
    const TKeyGroupCursor::TStep toLast = [&asked](int current, TKeyDirection direction) {
        asked.emplace_back(current, direction);
        return 2;
    };
    EXPECT_EQ(cursor.Step(Groups, TKeyDirection::Left, toLast), 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, TKeyDirection>> { { 0, TKeyDirection::Left } }));
    // The step's index is the new place; the old choice's id no longer names it.
    EXPECT_EQ(cursor.Place().Index, 2);
    EXPECT_EQ(cursor.Place().Id, 0);
}

TEST(TKeyGroupCursorTest, APlaceOutlastsItsGroupBeingEmptyForAWhile)
{
    // The choices of the empty group went for now; they may come back.
    TKeyGroupCursor cursor;
    cursor.SetGroup(1);
    cursor.SetPlace({ 5, 1 });
    EXPECT_EQ(cursor.Step(Groups, TKeyDirection::Right), -1);
    EXPECT_EQ(cursor.Place(1).Id, 5);
    EXPECT_EQ(cursor.Place(1).Index, 1);
    // Groups not seen yet, and none at all, have no place.
    EXPECT_EQ(cursor.Place(3).Index, -1);
    EXPECT_EQ(cursor.Place(-1).Index, -1);
}

} // namespace
