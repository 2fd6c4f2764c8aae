// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state machine that drives every activity through its exercise cycle.
// The form fills the sequencer with items, each naming a game state, a delay
// and a handler; a jump makes the item carrying the state current at once and
// runs its handler after the delay from a one-shot timer on the user-interface
// thread, so a handler never runs inside the code that jumped.

#include "platform/TComponent.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TTimer;
class TKVGameStateSequencer;
class TKVGameStateCollection;

enum TGameState : uint8_t {
    gstNone = 0,
    gstInitialisation = 1,
    gstInitialisationDone = 2,
    gstGenerateExercise = 3,
    gstExerciseGenerated = 4,
    gstExerciseComplete = 5,
    gstExerciseReady = 6,
    gstExcerciseDone = 7,
    gstAllExcerciseDone = 8,
    gstWaitOnInput = 9,
    gstIsSuccess = 10,
    gstIsFailed = 11,
    gstIsWrong = 12,
    gstAnimationShow = 13,
    gstAnimationBusy = 14,
    gstAnimationDone = 15,
    gstShowHelp = 16,
    gstHideHelp = 17,
    gstAnimateHelp = 18,
    gstAnimateHelpDone = 19,
    gstGotoMainscreen = 20,
    gstGotoNextScenario = 21,
    // Ordinals 22 and 23 are reserved and have no name.
    gstShowWaiteMouse = 24,
    gstShowWaiteMouseDone = 25,
    gstUserDef1 = 26,
    gstUserDef2 = 27,
    gstUserDef3 = 28,
    gstUserDef4 = 29,
    gstUserDef5 = 30,
    gstUserDef6 = 31,
    gstUserDef7 = 32,
    gstUserDef8 = 33,
    gstUserDef9 = 34,
    gstUserDef10 = 35,
};

// The enumeration name of a state ("gstExcerciseDone"); empty for ordinals
// without a name.
QString GameStateName(TGameState state);

using TOnGameStateItemActivated = std::function<void(TKVGameStateSequencer* sender, const QString& name)>;
using TOnGameStateSequenceTimer = std::function<void(TKVGameStateSequencer* sender, const QString& gameState)>;

// One step of the cycle: the state it stands for, the delay before its
// handler runs and the handler. Setters only store.
class TKVGameStateItem {
public:
    explicit TKVGameStateItem(TKVGameStateCollection* collection = nullptr);

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    TGameState GameState() const { return m_gameState; }
    void SetGameState(TGameState state) { m_gameState = state; }
    // Milliseconds between the jump and the handler; 0 means 25.
    int GameStateTime() const { return m_gameStateTime; }
    void SetGameStateTime(int milliseconds) { m_gameStateTime = milliseconds; }
    TOnGameStateItemActivated OnActivated;

    TKVGameStateCollection* Collection() const { return m_collection; }
    // The position in the collection, -1 when not in one.
    int Index() const;
    // Name, or the class name when the item has no name.
    QString DisplayName() const;

    void Assign(const TKVGameStateItem& source);

private:
    friend class TKVGameStateCollection;
    TKVGameStateCollection* m_collection;
    QString m_name;
    TGameState m_gameState = gstNone;
    int m_gameStateTime = 0;
};

// The sequencer's ordered items, addressed by index 0 to Count - 1.
class TKVGameStateCollection {
public:
    explicit TKVGameStateCollection(TKVGameStateSequencer* owner = nullptr);
    TKVGameStateCollection(const TKVGameStateCollection&) = delete;
    TKVGameStateCollection& operator=(const TKVGameStateCollection&) = delete;

    TKVGameStateSequencer* Owner() const { return m_owner; }
    int Count() const { return int(m_items.size()); }
    // Raises ERangeError for an index outside 0 to Count - 1.
    TKVGameStateItem& Items(int index) const;
    TKVGameStateItem& operator[](int index) const { return Items(index); }
    TKVGameStateItem& Add();
    // Convenience for building a cycle in code.
    TKVGameStateItem& Add(
        const QString& name, TGameState state, int milliseconds, TOnGameStateItemActivated handler = {});
    void Delete(int index);
    void Clear();
    int IndexOf(const TKVGameStateItem* item) const;
    // The last item carrying State (the one a jump to it makes current), or
    // nullptr when none carries it.
    TKVGameStateItem* FindItem(TGameState state) const;
    // Replaces the items with copies of Source's.
    void Assign(const TKVGameStateCollection& source);

private:
    TKVGameStateSequencer* m_owner;
    std::vector<std::unique_ptr<TKVGameStateItem>> m_items;
};

class TKVGameStateSequencer : public TComponent {
public:
    explicit TKVGameStateSequencer(TComponent* owner = nullptr);
    ~TKVGameStateSequencer() override;

    TKVGameStateCollection& Items() { return m_items; }
    const TKVGameStateCollection& Items() const { return m_items; }
    // Copies the given items into the sequencer's own collection.
    void SetItems(const TKVGameStateCollection& items);
    TOnGameStateSequenceTimer OnGameStateSequenceTimer;

    // Makes the last item carrying State current and schedules its handler;
    // false (and any pending activation cancelled) when no item carries it.
    // A negative delay raises ERangeError after the item became current.
    bool JumpToGameState(TGameState state);
    // The same, matching items by Name (case-sensitive).
    bool JumpToGameStateWithName(const QString& name);
    TGameState JumpToFirstState();
    TGameState JumpToLastState();
    TGameState JumpToNextGameState();
    TGameState JumpToPreviousGameState();

    TGameState GetCurrentGameState() const { return m_currentState; }
    // The current item's Name; empty before the first successful jump.
    QString GetCurrentGameStateName() const;
    QString GetCurrentGameStateAsString() const { return GameStateName(m_currentState); }
    int GetNumberOfGameStateItems() const { return m_items.Count(); }
    int CurrentIndex() const { return m_currentIndex; }
    // Whether an activation is waiting for its tick.
    bool Pending() const;

private:
    template <class Match> bool Jump(Match matches);
    void Activate(TTimer* timer);
    const TKVGameStateItem* CurrentItem() const;

    TKVGameStateCollection m_items;
    TTimer* m_timer;
    int m_currentIndex = -1;
    TGameState m_currentState = gstNone;
};
