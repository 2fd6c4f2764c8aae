// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plans the clicks that solve a sliding puzzle, for tests that play it as a
// child would. The tiles are placed a few at a time, farthest from the empty
// corner first, each group by a breadth-first search over where its tiles and
// the empty cell lie, never touching the tiles already placed; the last 2x2
// block solves itself. Cells and tiles are numbered from 1 (cell k holds
// tile k when solved); the board is mirrored inside so that the empty corner
// always comes last at the bottom right.

#include <algorithm>
#include <map>
#include <queue>
#include <vector>

class SlidePlanner {
public:
    // Tiles[k] is the tile in cell k (index 0 unused, 0 for the empty cell).
    // Returns the cells to click in order, or nothing when no plan is found.
    static std::vector<int> Plan(int cols, int rows, std::vector<int> tiles, int emptyGoal)
    {
        SlidePlanner planner(cols, rows, std::move(tiles), emptyGoal);
        return planner.Solve() ? planner.m_clicks : std::vector<int>();
    }

private:
    SlidePlanner(int cols, int rows, std::vector<int> tiles, int emptyGoal)
        : m_cols(cols)
        , m_rows(rows)
        , m_tiles(std::move(tiles))
        , m_locked(m_tiles.size(), false)
    {
        const int goalColumn = (emptyGoal - 1) % cols;
        const int goalRow = (emptyGoal - 1) / cols;
        m_mirrorColumns = goalColumn == 0;
        m_mirrorRows = goalRow == 0;
    }

    // The real cell of the canonical column and row.
    int Cell(int column, int row) const
    {
        const int c = m_mirrorColumns ? m_cols - 1 - column : column;
        const int r = m_mirrorRows ? m_rows - 1 - row : row;
        return 1 + c + r * m_cols;
    }

    std::vector<int> Neighbours(int cell) const
    {
        const int column = (cell - 1) % m_cols;
        std::vector<int> result;
        if (cell > m_cols)
            result.push_back(cell - m_cols);
        if (cell + m_cols <= m_cols * m_rows)
            result.push_back(cell + m_cols);
        if (column > 0)
            result.push_back(cell - 1);
        if (column < m_cols - 1)
            result.push_back(cell + 1);
        return result;
    }

    int CellOf(int tile) const { return int(std::find(m_tiles.begin() + 1, m_tiles.end(), tile) - m_tiles.begin()); }
    int Empty() const { return CellOf(0); }

    bool Solve()
    {
        std::vector<std::vector<int>> groups;
        for (int row = 0; row + 2 < m_rows; ++row) {
            for (int column = 0; column + 2 < m_cols; ++column)
                groups.push_back({ Cell(column, row) });
            groups.push_back({ Cell(m_cols - 2, row), Cell(m_cols - 1, row) });
        }
        for (int column = 0; column + 2 < m_cols; ++column)
            groups.push_back({ Cell(column, m_rows - 2), Cell(column, m_rows - 1) });
        groups.push_back({ Cell(m_cols - 2, m_rows - 2), Cell(m_cols - 1, m_rows - 2), Cell(m_cols - 2, m_rows - 1) });
        for (const auto& group : groups) {
            if (!Place(group))
                return false;
            for (int cell : group)
                m_locked[size_t(cell)] = true;
        }
        return true;
    }

    // Brings the tiles belonging to the Goals cells home; a state is the
    // empty cell followed by where each of those tiles lies.
    bool Place(const std::vector<int>& goals)
    {
        using TState = std::vector<int>;
        TState start { Empty() };
        for (int goal : goals)
            start.push_back(CellOf(goal));
        TState target { 0 };
        target.insert(target.end(), goals.begin(), goals.end());
        const auto done = [&](const TState& s) { return std::equal(s.begin() + 1, s.end(), target.begin() + 1); };
        std::map<TState, std::pair<TState, int>> from;
        std::queue<TState> open;
        open.push(start);
        from[start] = { start, 0 };
        while (!open.empty()) {
            TState state = open.front();
            open.pop();
            if (done(state)) {
                std::vector<int> clicks;
                for (TState s = state; s != start; s = from[s].first)
                    clicks.push_back(from[s].second);
                for (auto it = clicks.rbegin(); it != clicks.rend(); ++it) {
                    const int empty = Empty();
                    std::swap(m_tiles[size_t(*it)], m_tiles[size_t(empty)]);
                    m_clicks.push_back(*it);
                }
                return true;
            }
            for (int next : Neighbours(state[0])) {
                if (m_locked[size_t(next)])
                    continue;
                TState moved = state;
                moved[0] = next;
                for (size_t i = 1; i < moved.size(); ++i)
                    if (moved[i] == next)
                        moved[i] = state[0];
                if (from.emplace(moved, std::make_pair(state, next)).second)
                    open.push(moved);
            }
        }
        return false;
    }

    int m_cols;
    int m_rows;
    std::vector<int> m_tiles;
    std::vector<bool> m_locked;
    bool m_mirrorColumns = false;
    bool m_mirrorRows = false;
    std::vector<int> m_clicks;
};
