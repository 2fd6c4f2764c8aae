// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TExerciseRecorder.h"

#include "records/TRecordStore.h"
#include "shell/TSession.h"

#include <QUuid>
#include <QtGlobal>
#include <exception>

// Holds one exercise's row from Begin until Finish hands it to the session's store. m_inPlay gates
// both the counting and the writing, so calls outside that span change nothing.
TExerciseRecorder::TExerciseRecorder(TSession& session)
    : m_session(session)
{
}

void TExerciseRecorder::Begin(const TExerciseRecord& row)
{
    m_row = row;
    m_row.WrongTries = 0;
    m_inPlay = true;
}

void TExerciseRecorder::CountWrongTry()
{
    if (m_inPlay)
        ++m_row.WrongTries;
}

void TExerciseRecorder::Finish(bool solved, int64_t milliseconds, int helpUsed)
{
    if (!m_inPlay)
        return;
    // Cleared ahead of the store test and of anything that can throw, so a second Finish for the
    // same exercise does nothing.
    m_inPlay = false;
    TRecordStore* store = m_session.RecordStore;
    if (!store)
        return;
    m_row.Id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_row.Ended = QDateTime::currentDateTimeUtc();
    m_row.Milliseconds = milliseconds;
    m_row.HelpUsed = helpUsed;
    m_row.Solved = solved;
    // The store reports its own failures through Problem(); whatever else
    // goes wrong in it must not end a child's exercise either.
    try {
        // Asked for when the exercise ends, not at Begin, and inside the try, so a throw here is
        // logged like one from Record.
        m_row.ChildId = m_session.PlayingChildId();
        store->Record(m_row);
    } catch (const std::exception& error) {
        qWarning("The exercise could not be recorded: %s", error.what());
    } catch (...) {
        qWarning("The exercise could not be recorded.");
    }
}
