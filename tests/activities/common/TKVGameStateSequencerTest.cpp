// SPDX-License-Identifier: GPL-3.0-or-later
// The game state sequencer on the real event loop: which item a jump makes
// current, when its handler runs, and what cancels a pending activation.
#include "activities/common/TKVGameStateSequencer.h"

#include "platform/Exception.h"
#include "tests/common/EventLoopWait.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives a sequencer through jumps and reads the outcome from two sides: the current item, which
// changes during the jump itself, and the log, which the handlers fill later from the event loop.
// Tests that expect a handler wait for the log to fill; tests that expect none let the loop run
// well past the delay and then find the log empty. The same pattern covers replaced, failed and
// cancelled activations, deleted items and a sequencer destroyed before or during its handler. A
// parameterised test beside them checks the spelling of the state names.
class SequencerTest : public ::testing::Test {
protected:
    // An item whose handler records its name.
    TKVGameStateItem& AddLogged(const QString& name, TGameState state, int delay)
    {
        return sequencer.Items().Add(
            name, state, delay, [this](TKVGameStateSequencer*, const QString& itemName) { log << itemName; });
    }

    TKVGameStateSequencer sequencer;
    QStringList log;
};

struct NamedState {
    int Ordinal;
    const char* Name;
};

class GameStateNameTest : public ::testing::TestWithParam<NamedState> { };

TEST_P(GameStateNameTest, NamesAreSpelledAsTheProgramKnowsThem)
{
    EXPECT_EQ(GameStateName(TGameState(GetParam().Ordinal)), QString::fromLatin1(GetParam().Name));
}

// The user states are checked at both ends of their run: 26 is gstUserDef1 and 35, nine further
// on, is gstUserDef10. Ordinals without a name, such as the gap at 22 and 23 or anything from 36
// up to the 255 tried here, give an empty string instead of an error.
INSTANTIATE_TEST_SUITE_P(Ordinals, GameStateNameTest,
    ::testing::Values(NamedState { 0, "gstNone" }, NamedState { 3, "gstGenerateExercise" },
        NamedState { 7, "gstExcerciseDone" }, NamedState { 8, "gstAllExcerciseDone" },
        NamedState { 9, "gstWaitOnInput" }, NamedState { 21, "gstGotoNextScenario" }, NamedState { 22, "" },
        NamedState { 23, "" }, NamedState { 24, "gstShowWaiteMouse" }, NamedState { 25, "gstShowWaiteMouseDone" },
        NamedState { 26, "gstUserDef1" }, NamedState { 35, "gstUserDef10" }, NamedState { 36, "" },
        NamedState { 255, "" }));

TEST_F(SequencerTest, StartsIdleWithoutCurrentItem)
{
    AddLogged("GenerateExercise", gstGenerateExercise, 0);
    // Index -1 means that no item is current, although the collection already holds one. The state
    // then reads as gstNone with its own spelling, while the item name is empty.
    EXPECT_EQ(sequencer.CurrentIndex(), -1);
    EXPECT_EQ(sequencer.GetCurrentGameState(), gstNone);
    EXPECT_EQ(sequencer.GetCurrentGameStateName(), QString());
    EXPECT_EQ(sequencer.GetCurrentGameStateAsString(), "gstNone");
    EXPECT_FALSE(sequencer.Pending());
    // Adding an item must not schedule it; 60 ms would be ample for its delay of 0 to run out.
    RunLoopFor(60);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SequencerTest, StateChangesAtTheJumpAndTheHandlerRunsLaterFromTheLoop)
{
    AddLogged("GenerateExercise", gstGenerateExercise, 0);
    AddLogged("ExcerciseDone", gstExcerciseDone, 0);

    // Started before the jump, so the measured time covers the whole delay.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(sequencer.JumpToGameState(gstExcerciseDone));
    EXPECT_EQ(sequencer.GetCurrentGameState(), gstExcerciseDone);
    EXPECT_EQ(sequencer.GetCurrentGameStateAsString(), "gstExcerciseDone");
    EXPECT_EQ(sequencer.GetCurrentGameStateName(), "ExcerciseDone");
    EXPECT_TRUE(log.isEmpty()) << "a delay of 0 must not run the handler inside the jump";

    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }));
    // A delay of 0 stands for 25 ms; timers may be a little early or late.
    EXPECT_GE(clock.elapsed(), 20);
    EXPECT_EQ(log, QStringList { "ExcerciseDone" });
    EXPECT_FALSE(sequencer.Pending()) << "activations are one-shot";
    // More than three times the 25 ms delay, so a repeating timer would have logged a second
    // entry.
    RunLoopFor(80);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(SequencerTest, LaterItemWithTheSameStateWinsWithItsDelayAndHandler)
{
    AddLogged("Early", gstWaitOnInput, 5);
    AddLogged("Other", gstIsSuccess, 5);
    AddLogged("Late", gstWaitOnInput, 150);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(sequencer.JumpToGameState(gstWaitOnInput));
    EXPECT_EQ(sequencer.CurrentIndex(), 2);
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }));
    // Early's delay of 5 ms would fail this bound, so it proves that the delay is taken from the
    // same item as the handler. The bound lies 20 ms under Late's 150 to allow for timers that
    // fire early.
    EXPECT_GE(clock.elapsed(), 130);
    RunLoopFor(50);
    EXPECT_EQ(log, QStringList { "Late" });
}

TEST_F(SequencerTest, SecondJumpBeforeTheTickReplacesThePendingActivation)
{
    AddLogged("First", gstGenerateExercise, 40);
    AddLogged("Second", gstExerciseGenerated, 40);

    ASSERT_TRUE(sequencer.JumpToGameState(gstGenerateExercise));
    ASSERT_TRUE(sequencer.JumpToGameState(gstExerciseGenerated));
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }));
    // Both items wait 40 ms, so an activation of First that had survived the second jump would
    // have shown up in the log by now.
    RunLoopFor(120);
    EXPECT_EQ(log, QStringList { "Second" });
}

TEST_F(SequencerTest, JumpToMissingStateFailsKeepsStateAndCancelsThePendingHandler)
{
    AddLogged("WaitOnInput", gstWaitOnInput, 30);
    ASSERT_TRUE(sequencer.JumpToGameState(gstWaitOnInput));

    // A failed jump still cancels what was pending. WaitOnInput stays the current item, but its
    // handler will not run unless something jumps to it again.
    EXPECT_FALSE(sequencer.JumpToGameState(gstIsWrong));
    EXPECT_FALSE(sequencer.JumpToGameStateWithName("waitoninput")) << "names compare with letter case";
    EXPECT_EQ(sequencer.GetCurrentGameState(), gstWaitOnInput);
    EXPECT_EQ(sequencer.GetCurrentGameStateName(), "WaitOnInput");
    EXPECT_FALSE(sequencer.Pending());
    RunLoopFor(150);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SequencerTest, JumpByNameUsesTheNamedItem)
{
    AddLogged("ShowWaiteMouse", gstShowWaiteMouse, 0);
    AddLogged("Custom", gstUserDef1, 0);
    // Picks the second item, so taking the first item regardless of the name would show up in both
    // the state and the log.
    ASSERT_TRUE(sequencer.JumpToGameStateWithName("Custom"));
    EXPECT_EQ(sequencer.GetCurrentGameState(), gstUserDef1);
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }));
    EXPECT_EQ(log, QStringList { "Custom" });
}

TEST_F(SequencerTest, RelativeJumpsOnEmptyCollectionDoNothing)
{
    // For the relative jumps gstNone is the answer for not having moved; it comes with an
    // unchanged index and nothing scheduled.
    EXPECT_EQ(sequencer.JumpToFirstState(), gstNone);
    EXPECT_EQ(sequencer.JumpToLastState(), gstNone);
    EXPECT_EQ(sequencer.JumpToNextGameState(), gstNone);
    EXPECT_EQ(sequencer.JumpToPreviousGameState(), gstNone);
    EXPECT_EQ(sequencer.CurrentIndex(), -1);
    EXPECT_FALSE(sequencer.Pending());
}

TEST_F(SequencerTest, RelativeJumpsMoveByStateNotByIndex)
{
    // The long delays keep handlers from running while the jumps are checked; only the index and
    // the returned state matter here.
    AddLogged("A", gstGenerateExercise, 1000);
    AddLogged("B", gstWaitOnInput, 1000);
    AddLogged("C", gstIsSuccess, 1000);
    AddLogged("D", gstWaitOnInput, 1000);

    EXPECT_EQ(sequencer.JumpToPreviousGameState(), gstNone) << "no previous item before any jump";
    EXPECT_FALSE(sequencer.Pending());

    EXPECT_EQ(sequencer.JumpToNextGameState(), gstGenerateExercise) << "before any jump Next goes to item 0";
    EXPECT_EQ(sequencer.CurrentIndex(), 0);
    // At item 0 there is nothing before it, so the jump reports gstNone and the index stays at 0.
    EXPECT_EQ(sequencer.JumpToPreviousGameState(), gstNone);
    EXPECT_EQ(sequencer.CurrentIndex(), 0);

    // Item 1 carries the same state as item 3, which therefore becomes current.
    EXPECT_EQ(sequencer.JumpToNextGameState(), gstWaitOnInput);
    EXPECT_EQ(sequencer.CurrentIndex(), 3);
    EXPECT_EQ(sequencer.JumpToNextGameState(), gstNone) << "already at the last item";
    EXPECT_EQ(sequencer.CurrentIndex(), 3);
    // Going back from 3 asks for the state of item 2, which no other item carries, so this time
    // index and state agree.
    EXPECT_EQ(sequencer.JumpToPreviousGameState(), gstIsSuccess);
    EXPECT_EQ(sequencer.CurrentIndex(), 2);

    EXPECT_EQ(sequencer.JumpToFirstState(), gstGenerateExercise);
    EXPECT_EQ(sequencer.CurrentIndex(), 0);
    // The last item's state is also carried by item 1, but the later of the two wins, so the index
    // is 3.
    EXPECT_EQ(sequencer.JumpToLastState(), gstWaitOnInput);
    EXPECT_EQ(sequencer.CurrentIndex(), 3);
    EXPECT_TRUE(sequencer.Pending());
}

TEST_F(SequencerTest, HandlersChainThroughTheCycleAndTheNotificationSeesTheNewItem)
{
    QStringList notified;
    sequencer.Items().Add(
        "GenerateExercise", gstGenerateExercise, 0, [&](TKVGameStateSequencer* sender, const QString& name) {
            log << name;
            // A jump from inside a handler changes the current item at once and schedules the next
            // activation. That activation has to survive the end of the tick that is still
            // running.
            sender->JumpToGameState(gstWaitOnInput);
        });
    sequencer.Items().Add("WaitOnInput", gstWaitOnInput, 10, [&](TKVGameStateSequencer* sender, const QString& name) {
        log << name;
        EXPECT_EQ(sender->GetCurrentGameState(), gstWaitOnInput);
    });
    // Called after the item's own handler and given the name of the item that is current by then,
    // not of the one that ran.
    sequencer.OnGameStateSequenceTimer = [&](TKVGameStateSequencer* sender, const QString& name) {
        EXPECT_EQ(sender, &sequencer);
        notified << name;
    };

    ASSERT_TRUE(sequencer.JumpToGameState(gstGenerateExercise));
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (QStringList { "GenerateExercise", "WaitOnInput" }));
    // After the first handler jumped, the current item is already the next one.
    EXPECT_EQ(notified, (QStringList { "WaitOnInput", "WaitOnInput" }));
    EXPECT_FALSE(sequencer.Pending());
}

TEST_F(SequencerTest, NegativeDelayRaisesAfterTheItemBecameCurrent)
{
    AddLogged("Before", gstGenerateExercise, 0);
    AddLogged("Broken", gstIsWrong, -1);
    ASSERT_TRUE(sequencer.JumpToGameState(gstGenerateExercise));

    // The item becomes current before its delay is checked, so the exception leaves index 1 in
    // place. The activation of Before is already cancelled by then, which is why the log stays
    // empty.
    EXPECT_THROW(sequencer.JumpToGameState(gstIsWrong), ERangeError);
    EXPECT_EQ(sequencer.CurrentIndex(), 1);
    EXPECT_EQ(sequencer.GetCurrentGameState(), gstIsWrong);
    EXPECT_FALSE(sequencer.Pending());
    RunLoopFor(100);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SequencerTest, ItemsRemovedWhileAnActivationIsPendingRunNothing)
{
    AddLogged("A", gstGenerateExercise, 0);
    AddLogged("B", gstWaitOnInput, 0);
    ASSERT_TRUE(sequencer.JumpToGameState(gstWaitOnInput));
    // Deletes the current item itself. Index 1 no longer names an item in a collection of one, so
    // the tick finds no handler and the current name reads as empty.
    sequencer.Items().Delete(1);
    RunLoopFor(100);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(sequencer.GetCurrentGameStateName(), QString());
}

TEST_F(SequencerTest, AssigningItemsCopiesThem)
{
    TKVGameStateCollection other;
    other.Add("X", gstIsFailed, 7);
    other.Add("Y", gstAnimationDone, 9);
    AddLogged("Old", gstNone, 0);

    sequencer.SetItems(other);
    // Renames the source after the assignment; the sequencer still has X, so it holds items of its
    // own. The count of 2 shows that Old was replaced and not added to.
    other.Items(0).SetName("Changed");
    ASSERT_EQ(sequencer.GetNumberOfGameStateItems(), 2);
    EXPECT_EQ(sequencer.Items()[0].Name(), "X");
    EXPECT_EQ(sequencer.Items()[1].GameStateTime(), 9);
    EXPECT_EQ(sequencer.Items()[1].Index(), 1);
    EXPECT_EQ(sequencer.Items().Owner(), &sequencer);
    // With two items the valid indexes are 0 and 1; the first one past the end raises.
    EXPECT_THROW(sequencer.Items().Items(2), ERangeError);
}

TEST(SequencerItemTest, DisplayNameFallsBackToTheClassName)
{
    TKVGameStateItem item;
    EXPECT_EQ(item.DisplayName(), "TKVGameStateItem");
    item.SetName("WaitOnInput");
    EXPECT_EQ(item.DisplayName(), "WaitOnInput");
    // An item that belongs to no collection has index -1.
    EXPECT_EQ(item.Index(), -1);
}

TEST(SequencerLifetimeTest, DestroyingTheSequencerCancelsThePendingHandler)
{
    int runs = 0;
    auto sequencer = std::make_unique<TKVGameStateSequencer>();
    sequencer->Items().Add("A", gstGenerateExercise, 0, [&](TKVGameStateSequencer*, const QString&) { ++runs; });
    sequencer->JumpToGameState(gstGenerateExercise);
    // The handler is still waiting for its 25 ms here. Were the activation to outlive the
    // sequencer, it would run during the loop below and raise the count.
    sequencer.reset();
    RunLoopFor(100);
    EXPECT_EQ(runs, 0);
}

TEST(SequencerLifetimeTest, HandlerMayDestroyItsSequencer)
{
    bool notified = false;
    bool ran = false;
    auto* sequencer = new TKVGameStateSequencer();
    sequencer->Items().Add("A", gstGenerateExercise, 0, [&](TKVGameStateSequencer* sender, const QString&) {
        // Set before the delete, because the captured references may go together with the item
        // that holds this handler.
        ran = true;
        delete sender;
    });
    sequencer->OnGameStateSequenceTimer = [&](TKVGameStateSequencer*, const QString&) { notified = true; };
    sequencer->JumpToGameState(gstGenerateExercise);
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    RunLoopFor(50);
    // Once the handler returns, the sequencer has to notice that it is gone and touch none of its
    // members, the notification included.
    EXPECT_FALSE(notified);
}

}
