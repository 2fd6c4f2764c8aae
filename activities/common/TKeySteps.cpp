// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeySteps.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::array<TKeyDirection, 4> Directions { TKeyDirection::Left, TKeyDirection::Right, TKeyDirection::Up,
    TKeyDirection::Down };

size_t IndexOf(TKeyDirection direction) { return size_t(direction); }

TKeyDirection Opposite(TKeyDirection direction)
{
    switch (direction) {
    case TKeyDirection::Left:
        return TKeyDirection::Right;
    case TKeyDirection::Right:
        return TKeyDirection::Left;
    case TKeyDirection::Up:
        return TKeyDirection::Down;
    case TKeyDirection::Down:
        break;
    }
    return TKeyDirection::Up;
}

int64_t Distance(const QRect& a, const QRect& b)
{
    const int64_t dx = int64_t(a.center().x()) - b.center().x();
    const int64_t dy = int64_t(a.center().y()) - b.center().y();
    return dx * dx + dy * dy;
}

} // namespace

TKeySteps::TKeySteps(const std::vector<QRect>& choices)
    : m_next(choices.size())
{
    if (choices.empty())
        return;
    m_first = TKeyNavigation::Next(choices, -1);
    for (int i = 0; i < int(choices.size()); ++i)
        for (const TKeyDirection direction : Directions)
            m_next[size_t(i)][IndexOf(direction)] = TKeyNavigation::Step(choices, i, direction);
    Mend(choices);
}

int TKeySteps::Step(int current, TKeyDirection direction) const
{
    if (m_next.empty())
        return -1;
    if (current < 0 || current >= int(m_next.size()))
        return m_first;
    return m_next[size_t(current)][IndexOf(direction)];
}

std::vector<bool> TKeySteps::Reached(bool backwards) const
{
    const size_t count = m_next.size();
    std::vector<bool> reached(count, false);
    reached[size_t(m_first)] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t from = 0; from < count; ++from)
            for (const int to : m_next[from]) {
                const size_t known = backwards ? size_t(to) : from;
                const size_t found = backwards ? from : size_t(to);
                if (reached[known] && !reached[found]) {
                    reached[found] = true;
                    grew = true;
                }
            }
    }
    return reached;
}

std::vector<TKeySteps::TLink> TKeySteps::Links(
    const std::vector<QRect>& choices, const std::vector<bool>& fromSide, const std::vector<bool>& toSide)
{
    std::vector<TLink> links;
    for (int from = 0; from < int(choices.size()); ++from)
        for (int to = 0; to < int(choices.size()); ++to) {
            if (!fromSide[size_t(from)] || !toSide[size_t(to)] || from == to)
                continue;
            for (const TKeyDirection direction : Directions)
                if (TKeyNavigation::Step({ choices[size_t(from)], choices[size_t(to)] }, 0, direction) == 1) {
                    links.push_back({ from, to, direction, Distance(choices[size_t(from)], choices[size_t(to)]) });
                    break;
                }
        }
    std::sort(links.begin(), links.end(), [](const TLink& a, const TLink& b) { return a.Distance < b.Distance; });
    return links;
}

// Mends the steps until every choice reaches every other. A choice no key
// reaches is put on the way from the nearest reached one that sees it: that
// key now leads to it, from it on to where the key led before, and the
// opposite key back; its own keys were on no way yet, so nothing reached
// before is lost. A choice from which no way leads back gets a key to the
// nearest one that has a way, unless that key was the only way to another.
// Every round mends one choice.
void TKeySteps::Mend(const std::vector<QRect>& choices)
{
    const auto all = [](const std::vector<bool>& reached) {
        return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
    };
    const auto negated = [](std::vector<bool> reached) {
        reached.flip();
        return reached;
    };
    for (size_t round = 0; round < 2 * m_next.size(); ++round) {
        const std::vector<bool> forward = Reached(false);
        if (!all(forward)) {
            const std::vector<TLink> links = Links(choices, forward, negated(forward));
            if (links.empty())
                return;
            const TLink& link = links.front();
            int& onward = m_next[size_t(link.From)][IndexOf(link.Direction)];
            m_next[size_t(link.To)][IndexOf(link.Direction)] = onward == link.From ? link.To : onward;
            m_next[size_t(link.To)][IndexOf(Opposite(link.Direction))] = link.From;
            onward = link.To;
            continue;
        }
        const std::vector<bool> back = Reached(true);
        if (all(back))
            return;
        bool mended = false;
        for (const TLink& link : Links(choices, negated(back), back)) {
            int& key = m_next[size_t(link.From)][IndexOf(link.Direction)];
            const int before = key;
            key = link.To;
            if (all(Reached(false))) {
                mended = true;
                break;
            }
            key = before;
        }
        if (!mended)
            return;
    }
}
