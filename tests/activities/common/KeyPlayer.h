// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Playing a colouring activity with the keys alone, as a child without a
// mouse does: every key goes to the form's window as the window system
// delivers it, and no pointer event is ever sent. The way to a choice is
// found over the rectangles the focus goes through, and each key is checked
// to take the focus where the way says.

#include "activities/common/TColouringForm.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKeyNavigation.h"
#include "data/TQuiloFiles.h"
#include "sprites/TKVSprite.h"

#include <QTest>
#include <QWidget>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <queue>
#include <utility>
#include <vector>

class KeyPlayer {
public:
    explicit KeyPlayer(TColouringForm& form)
        : m_form(form)
    {
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_form.Widget(), key, modifiers);
    }

    const TKeyGroups& Keys() const { return m_form.Keys(); }

    // Tab until the focus stands in Group (the first Tab only shows it).
    bool GoToGroup(TColouringForm::TKeyGroup group)
    {
        for (int tabs = 0; tabs < 5; ++tabs) {
            if (Keys().Shown() && Keys().Group() == group)
                return true;
            Press(Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab never reached group " << group;
        return false;
    }

    // Arrow keys that take the focus to choice Target of its group.
    bool MoveTo(int target)
    {
        const std::vector<QRect> choices = Keys().Choices();
        const std::vector<std::pair<Qt::Key, int>> way = Way(
            [&](int at, TKeyDirection direction) { return Keys().Step(at, direction); }, Keys().Current(), target);
        if (way.empty() && Keys().Current() != target) {
            ADD_FAILURE() << "no arrow keys lead to choice " << target;
            return false;
        }
        for (const auto& [key, expected] : way) {
            Press(key);
            if (Keys().Current() != expected) {
                ADD_FAILURE() << "an arrow key took the focus to " << Keys().Current() << ", not " << expected;
                return false;
            }
        }
        return Keys().Around() == choices[size_t(target)];
    }

    bool ChoosePot(int pot)
    {
        if (!GoToGroup(TColouringForm::kgPots) || !MoveTo(pot - 1))
            return false;
        Press(Qt::Key_Space);
        return m_form.Pots().Current() == pot;
    }

    // The region of the keys that holds Point of Picture's image, -1 for none.
    int RegionOf(const TKVSprite& picture, QPoint point) const
    {
        const TFloodRegion region = TScenPicture::RegionAt(picture, point.x(), point.y());
        const std::vector<TChoosableRegion>& regions = m_form.Regions();
        for (size_t i = 0; i < regions.size(); ++i)
            if (regions[i].Picture == &picture && region.Contains(regions[i].Point.x(), regions[i].Point.y()))
                return int(i);
        return -1;
    }

    // Focuses the region at Point of Picture's image and presses Space.
    bool PaintAt(const TKVSprite& picture, QPoint point)
    {
        const int region = RegionOf(picture, point);
        if (region < 0) {
            ADD_FAILURE() << "no region to choose at " << point.x() << "," << point.y();
            return false;
        }
        if (!GoToGroup(TColouringForm::kgPictures) || !MoveTo(region))
            return false;
        Press(Qt::Key_Space);
        return true;
    }

    // Colours Work's region of every colour point in the colour Wanted gives
    // it, choosing each pot and region by keys; ImagePoint is where the point
    // lies on Work's image.
    bool ColourByKeys(const TKVSprite& work, const std::function<QPoint(const TQuiloPoint&)>& imagePoint,
        const std::function<TColor(const TQuiloPoint&)>& wanted)
    {
        for (int i = 0; i < m_form.ColorPointCount; ++i) {
            const TQuiloPoint point = m_form.ColorPoints[size_t(i)];
            const QPoint at = imagePoint(point);
            if (TScenPicture::PixelAt(work, at.x(), at.y()) == wanted(point))
                continue;
            const int pot = m_form.PotOfColor(wanted(point));
            if (pot <= 0 || !ChoosePot(pot) || !PaintAt(work, at))
                return false;
            if (TScenPicture::PixelAt(work, at.x(), at.y()) != wanted(point)) {
                ADD_FAILURE() << "Space did not paint the region of colour point " << i;
                return false;
            }
        }
        return true;
    }

    // The arrow keys, each with the choice it leads to, from From to Target:
    // the shortest way over the steps the focus takes.
    static std::vector<std::pair<Qt::Key, int>> Way(
        const std::function<int(int, TKeyDirection)>& step, int from, int target)
    {
        constexpr std::array<std::pair<Qt::Key, TKeyDirection>, 4> arrows { {
            { Qt::Key_Left, TKeyDirection::Left },
            { Qt::Key_Right, TKeyDirection::Right },
            { Qt::Key_Up, TKeyDirection::Up },
            { Qt::Key_Down, TKeyDirection::Down },
        } };
        std::map<int, std::pair<int, Qt::Key>> cameFrom { { from, { from, Qt::Key_unknown } } };
        std::queue<int> open;
        open.push(from);
        while (!open.empty() && !cameFrom.count(target)) {
            const int at = open.front();
            open.pop();
            for (const auto& [key, direction] : arrows) {
                const int next = step(at, direction);
                if (cameFrom.emplace(next, std::make_pair(at, key)).second)
                    open.push(next);
            }
        }
        std::vector<std::pair<Qt::Key, int>> way;
        if (!cameFrom.count(target))
            return way;
        for (int at = target; at != from; at = cameFrom[at].first)
            way.insert(way.begin(), { cameFrom[at].second, at });
        return way;
    }

private:
    TColouringForm& m_form;
};
