// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKVGameStateSequencer.h"

#include "platform/Exception.h"
#include "platform/TTimer.h"

namespace {

// A delay of 0 still goes through the timer, so the handler never runs
// inside the jump.
constexpr int ShortestDelay = 25;

// Indexed by the ordinal of TGameState, so the order must follow the enumeration. The two empty
// strings fill places 22 and 23, which keeps gstShowWaiteMouse at 24.
const char* const StateNames[] = {
    "gstNone",
    "gstInitialisation",
    "gstInitialisationDone",
    "gstGenerateExercise",
    "gstExerciseGenerated",
    "gstExerciseComplete",
    "gstExerciseReady",
    "gstExcerciseDone",
    "gstAllExcerciseDone",
    "gstWaitOnInput",
    "gstIsSuccess",
    "gstIsFailed",
    "gstIsWrong",
    "gstAnimationShow",
    "gstAnimationBusy",
    "gstAnimationDone",
    "gstShowHelp",
    "gstHideHelp",
    "gstAnimateHelp",
    "gstAnimateHelpDone",
    "gstGotoMainscreen",
    "gstGotoNextScenario",
    "",
    "",
    "gstShowWaiteMouse",
    "gstShowWaiteMouseDone",
    "gstUserDef1",
    "gstUserDef2",
    "gstUserDef3",
    "gstUserDef4",
    "gstUserDef5",
    "gstUserDef6",
    "gstUserDef7",
    "gstUserDef8",
    "gstUserDef9",
    "gstUserDef10",
};

}

QString GameStateName(TGameState state)
{
    // The enumeration's byte can hold up to 255 while the table ends at 35; from 36 on the result
    // is a null string instead of a read past the end.
    if (size_t(state) >= std::size(StateNames))
        return {};
    return QString::fromLatin1(StateNames[state]);
}

TKVGameStateItem::TKVGameStateItem(TKVGameStateCollection* collection)
    : m_collection(collection)
{
}

int TKVGameStateItem::Index() const { return m_collection ? m_collection->IndexOf(this) : -1; }

QString TKVGameStateItem::DisplayName() const { return m_name.isEmpty() ? QStringLiteral("TKVGameStateItem") : m_name; }

// m_collection is not copied: the target stays with the collection that holds it, whichever one
// the source belongs to.
void TKVGameStateItem::Assign(const TKVGameStateItem& source)
{
    m_name = source.m_name;
    m_gameState = source.m_gameState;
    m_gameStateTime = source.m_gameStateTime;
    OnActivated = source.OnActivated;
}

TKVGameStateCollection::TKVGameStateCollection(TKVGameStateSequencer* owner)
    : m_owner(owner)
{
}

TKVGameStateItem& TKVGameStateCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_items[size_t(index)];
}

TKVGameStateItem& TKVGameStateCollection::Add()
{
    // Items live behind unique_ptr, so a reference returned here stays good when the vector grows;
    // it ends when the item is deleted, cleared or replaced by Assign.
    m_items.push_back(std::make_unique<TKVGameStateItem>(this));
    return *m_items.back();
}

TKVGameStateItem& TKVGameStateCollection::Add(
    const QString& name, TGameState state, int milliseconds, TOnGameStateItemActivated handler)
{
    TKVGameStateItem& item = Add();
    item.SetName(name);
    item.SetGameState(state);
    item.SetGameStateTime(milliseconds);
    item.OnActivated = std::move(handler);
    return item;
}

void TKVGameStateCollection::Delete(int index)
{
    // Called for its bounds check alone: a bad index raises ERangeError before erase could be
    // given an invalid iterator.
    Items(index);
    m_items.erase(m_items.begin() + index);
}

void TKVGameStateCollection::Clear() { m_items.clear(); }

int TKVGameStateCollection::IndexOf(const TKVGameStateItem* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i);
    return -1;
}

TKVGameStateItem* TKVGameStateCollection::FindItem(TGameState state) const
{
    // Searched from the back to agree with Jump, where the last match wins: for states 3, 9, 3 a
    // search for 3 gives the item at index 2.
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item)
        if ((*item)->GameState() == state)
            return item->get();
    return nullptr;
}

void TKVGameStateCollection::Assign(const TKVGameStateCollection& source)
{
    // Without this, assigning a collection to itself would swap every item for a new copy and
    // leave outside pointers to the old ones dangling.
    if (&source == this)
        return;
    std::vector<std::unique_ptr<TKVGameStateItem>> copies;
    copies.reserve(source.m_items.size());
    for (const auto& item : source.m_items) {
        copies.push_back(std::make_unique<TKVGameStateItem>(this));
        copies.back()->Assign(*item);
    }
    // The old items go only once every copy is made, so a copy that throws leaves the collection
    // as it was.
    m_items = std::move(copies);
}

TKVGameStateSequencer::TKVGameStateSequencer(TComponent* owner)
    : TComponent(owner)
    , m_items(this)
    , m_timer(new TTimer(this))
{
    m_timer->SetEnabled(false);
    m_timer->SetInterval(100);
    // No state has the ordinal -1, so this tag marks a timer that stands for no jump.
    m_timer->SetTag(-1);
    m_timer->OnTimer = [this](TTimer* timer) { Activate(timer); };
}

TKVGameStateSequencer::~TKVGameStateSequencer()
{
    // A handler may destroy the sequencer while Activate is still on the stack; Activate sees the
    // expired token and returns without touching members.
    ExpireLifeToken();
    // The timer is an owned component; stop it before it goes so no tick can
    // reach a half-destroyed sequencer.
    m_timer->SetEnabled(false);
}

void TKVGameStateSequencer::SetItems(const TKVGameStateCollection& items) { m_items.Assign(items); }

// Cancels what is pending, makes the matching item current and arms the timer, leaving the handler
// to Activate. With matches at index 1 (delay 0) and index 4 (delay 500), the loop first sets
// index 1 and 25 ms, then overwrites both with index 4 and 500 ms. Without a match the current
// index and state stay as they were and only the timer is stopped.
template <class Match> bool TKVGameStateSequencer::Jump(Match matches)
{
    m_timer->SetEnabled(false);
    m_timer->SetTag(-1);
    bool result = false;
    // The whole list is walked: the last item that matches wins.
    for (int index = 0; index < m_items.Count(); ++index) {
        const TKVGameStateItem& item = m_items.Items(index);
        if (!matches(item))
            continue;
        m_currentIndex = index;
        m_currentState = item.GameState();
        m_timer->SetTag(item.GameState());
        if (item.GameStateTime() < 0)
            throw ERangeError(QStringLiteral("Range check error: game state time %1 of \"%2\" is negative")
                                  .arg(item.GameStateTime())
                                  .arg(item.Name()));
        m_timer->SetInterval(item.GameStateTime() == 0 ? ShortestDelay : item.GameStateTime());
        m_timer->SetEnabled(true);
        result = true;
    }
    return result;
}

bool TKVGameStateSequencer::JumpToGameState(TGameState state)
{
    return Jump([state](const TKVGameStateItem& item) { return item.GameState() == state; });
}

bool TKVGameStateSequencer::JumpToGameStateWithName(const QString& name)
{
    return Jump([&name](const TKVGameStateItem& item) { return item.Name() == name; });
}

TGameState TKVGameStateSequencer::JumpToFirstState()
{
    if (m_items.Count() == 0)
        return gstNone;
    // The jump goes by state, not by position: for states 1, 3, 1 it lands on index 2, because the
    // last item carrying state 1 wins.
    const TGameState state = m_items.Items(0).GameState();
    JumpToGameState(state);
    return state;
}

TGameState TKVGameStateSequencer::JumpToLastState()
{
    if (m_items.Count() == 0)
        return gstNone;
    // The last item is also the last match for its own state, so here the jump lands on that very
    // item.
    const TGameState state = m_items.Items(m_items.Count() - 1).GameState();
    JumpToGameState(state);
    return state;
}

TGameState TKVGameStateSequencer::JumpToNextGameState()
{
    // The index is -1 before the first jump, so next is then 0 and the cycle starts at the first
    // item's state. Past the end gstNone is returned without a jump, and a pending activation
    // stays scheduled.
    const int next = m_currentIndex + 1;
    if (next >= m_items.Count())
        return gstNone;
    JumpToGameState(m_items.Items(next).GameState());
    return m_currentState;
}

TGameState TKVGameStateSequencer::JumpToPreviousGameState()
{
    const int previous = m_currentIndex - 1;
    // The upper bound matters after items were removed: with a current index of 5 and an emptied
    // list, previous is 4 and must be refused.
    if (previous < 0 || previous >= m_items.Count())
        return gstNone;
    JumpToGameState(m_items.Items(previous).GameState());
    return m_currentState;
}

// Gives nullptr before the first jump and when the list has become too short for the stored index,
// so callers have to test the result.
const TKVGameStateItem* TKVGameStateSequencer::CurrentItem() const
{
    if (m_currentIndex < 0 || m_currentIndex >= m_items.Count())
        return nullptr;
    return &m_items.Items(m_currentIndex);
}

QString TKVGameStateSequencer::GetCurrentGameStateName() const
{
    const TKVGameStateItem* item = CurrentItem();
    return item ? item->Name() : QString();
}

bool TKVGameStateSequencer::Pending() const { return m_timer->Enabled(); }

void TKVGameStateSequencer::Activate(TTimer* timer)
{
    // A tick for a state we have since left (a failed jump) is stale.
    if (timer->Tag() != m_currentState)
        return;
    // This makes the timer one-shot. It has to come before the handler, which may jump and arm the
    // timer again; stopping it afterwards would cancel that new jump.
    timer->SetEnabled(false);
    const TKVGameStateItem* item = CurrentItem();
    // Items removed while the activation was pending leave nothing to run.
    if (!item)
        return;
    // Read again from the item, whose state may have been changed between the jump and this tick.
    m_currentState = item->GameState();
    const auto life = LifeToken();
    // Copies: the handler may change the items or jump.
    const TOnGameStateItemActivated handler = item->OnActivated;
    const QString name = item->Name();
    if (handler) {
        handler(this, name);
        if (life.expired())
            return;
    }
    // Runs after the item's own handler and reports the item that is current by then: if the
    // handler jumped on, the listener gets the name of the new item, not of the one just
    // activated.
    if (OnGameStateSequenceTimer) {
        // Called through a copy, so the listener can replace OnGameStateSequenceTimer without
        // destroying the function that is running.
        const TOnGameStateSequenceTimer notify = OnGameStateSequenceTimer;
        notify(this, GetCurrentGameStateName());
    }
}
