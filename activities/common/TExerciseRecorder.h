// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the row of the exercise in play and writes it to the session's
// record exactly once, when the exercise ends: solved, left, or with the form
// closed. An exercise that was never handed to the child leaves no row. The
// record's failures are the teacher's to read (TRecordStore::Problem); the
// child's play never stops on them.

#include "records/TExerciseRecord.h"

#include <cstdint>

class TSession;

class TExerciseRecorder {
public:
    explicit TExerciseRecorder(TSession& session);

    // The child now has an exercise: Row holds what is known at its start
    // (activity, picture, puzzle size, mirror, zoom); the counts start afresh.
    void Begin(const TExerciseRecord& row);
    void CountWrongTry();
    // Writes the row of the exercise in play, if any, and forgets it.
    void Finish(bool solved, int64_t milliseconds, int helpUsed);

    bool InPlay() const { return m_inPlay; }

private:
    TSession& m_session;
    TExerciseRecord m_row;
    bool m_inPlay = false;
};
