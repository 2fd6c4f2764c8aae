// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKeyNavigation.h"

#include "platform/TMessages.h"

#include <Qt>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

// How far along the key's direction, and how far off to the side, Target
// lies from Origin (doubled centres, so no rounding).
struct TOffset {
    int64_t Ahead;
    int64_t Aside;
};

TOffset OffsetTowards(const QRect& origin, const QRect& target, TKeyDirection direction)
{
    const int64_t dx = int64_t(target.left()) + target.right() - origin.left() - origin.right();
    const int64_t dy = int64_t(target.top()) + target.bottom() - origin.top() - origin.bottom();
    switch (direction) {
    case TKeyDirection::Left:
        return { -dx, dy < 0 ? -dy : dy };
    case TKeyDirection::Right:
        return { dx, dy < 0 ? -dy : dy };
    case TKeyDirection::Up:
        return { -dy, dx < 0 ? -dx : dx };
    case TKeyDirection::Down:
        break;
    }
    return { dy, dx < 0 ? -dx : dx };
}

// Two choices stand in one row when their vertical middles lie inside each other.
bool SameRow(const QRect& a, const QRect& b)
{
    const int middleA = a.top() + a.height() / 2;
    const int middleB = b.top() + b.height() / 2;
    return (middleA >= b.top() && middleA <= b.bottom()) || (middleB >= a.top() && middleB <= a.bottom());
}

} // namespace

std::optional<TKeyDirection> TKeyNavigation::DirectionOfKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return TKeyDirection::Left;
    case Qt::Key_Right:
        return TKeyDirection::Right;
    case Qt::Key_Up:
        return TKeyDirection::Up;
    case Qt::Key_Down:
        return TKeyDirection::Down;
    default:
        return std::nullopt;
    }
}

std::optional<TKeyDirection> TKeyNavigation::DirectionOfVirtualKey(int key)
{
    switch (key) {
    case VK_LEFT:
        return TKeyDirection::Left;
    case VK_RIGHT:
        return TKeyDirection::Right;
    case VK_UP:
        return TKeyDirection::Up;
    case VK_DOWN:
        return TKeyDirection::Down;
    default:
        return std::nullopt;
    }
}

int TKeyNavigation::Step(const std::vector<QRect>& choices, int current, TKeyDirection direction)
{
    if (choices.empty())
        return -1;
    if (current < 0 || current >= int(choices.size()))
        return ReadingOrder(choices).front();
    const QRect& origin = choices[size_t(current)];
    int best = current;
    int64_t bestCost = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < int(choices.size()); ++i) {
        if (i == current)
            continue;
        const TOffset offset = OffsetTowards(origin, choices[size_t(i)], direction);
        // Only what lies ahead, within 60 degrees either side of straight on.
        if (offset.Ahead <= 0 || offset.Aside > 2 * offset.Ahead)
            continue;
        // Going sideways costs more than going ahead, so a neighbour in line
        // wins over a nearer one off to the side.
        const int64_t cost = offset.Ahead * offset.Ahead + 4 * offset.Aside * offset.Aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    return best;
}

int TKeyNavigation::Next(const std::vector<QRect>& choices, int current, bool backwards)
{
    if (choices.empty())
        return -1;
    const std::vector<int> order = ReadingOrder(choices);
    const auto at = std::find(order.begin(), order.end(), current);
    if (at == order.end())
        return backwards ? order.back() : order.front();
    const int position = int(at - order.begin());
    const int count = int(order.size());
    return order[size_t((position + (backwards ? count - 1 : 1)) % count)];
}

std::vector<int> TKeyNavigation::ReadingOrder(const std::vector<QRect>& choices)
{
    std::vector<int> byTop(choices.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(),
        [&](int a, int b) { return choices[size_t(a)].center().y() < choices[size_t(b)].center().y(); });
    // Rows are runs of choices that stand in one row with the row's first.
    std::vector<int> order;
    order.reserve(choices.size());
    size_t rowStart = 0;
    while (rowStart < byTop.size()) {
        const QRect& first = choices[size_t(byTop[rowStart])];
        size_t rowEnd = rowStart + 1;
        while (rowEnd < byTop.size() && SameRow(first, choices[size_t(byTop[rowEnd])]))
            ++rowEnd;
        std::vector<int> row(byTop.begin() + long(rowStart), byTop.begin() + long(rowEnd));
        std::stable_sort(row.begin(), row.end(),
            [&](int a, int b) { return choices[size_t(a)].center().x() < choices[size_t(b)].center().x(); });
        order.insert(order.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return order;
}
