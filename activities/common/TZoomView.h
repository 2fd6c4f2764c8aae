// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The magnifier of the colouring activities: it shows the 25 x 13 screen
// pixels round the pointer four times enlarged, with a black cross through
// the middle, while the pointer is where the activity wants it magnified
// (over its pictures); elsewhere frame and view are hidden, so nothing stands
// there that looks like a button. It follows the pointer's motion and the
// form's repaints under the pointer, and brings the view up to date 25 ms
// after either on the form's DelayTimer; at rest it does no work at all.

#include "platform/TColor.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class TPointerWatch;
class TKVFrame;
class TKVRect;
class TKVSpriteBitmap;
class TKVSpriteCreator;
class TScenFormQuilo;

class TZoomView {
public:
    static constexpr int Interval = 25;
    static constexpr int Width = 100;
    static constexpr int Height = 52;
    // What the view shows of the pixels beyond the form's edge.
    static constexpr TColor OutsideColor = TColor(0x8F8F8F);

    // Frame at (Left, Top), sized round the view; the view sprite at Level.
    TZoomView(TScenFormQuilo& form, int left, int top, int level);
    ~TZoomView();
    TZoomView(const TZoomView&) = delete;
    TZoomView& operator=(const TZoomView&) = delete;

    TKVFrame* Frame() const { return m_frame; }
    TKVSpriteCreator* View() const { return m_view; }
    // Which client points are magnified; none until it is set.
    void SetMagnifyWhere(std::function<bool(QPoint)> where) { m_magnifyWhere = std::move(where); }

    // Puts the magnifier in play (On) or out of it. In play, frame and view
    // show while the pointer is over what it magnifies.
    void Show(bool on);
    void Hide() { Show(false); }
    // Holds the updates while a click paints, and lets them go on after.
    void Pause();
    void Resume();
    bool On() const { return m_on; }

    // Brings the view up to date (the timer's handler).
    void Refresh();

private:
    // The pointer is at Client on the form, or off it (nullopt).
    void PointerMoved(std::optional<QPoint> client);
    // The form showed Area anew.
    void AreaPresented(const TKVRect& area);
    void ScheduleRefresh();
    bool MagnifiesAt(std::optional<QPoint> pointer) const;
    void ShowParts(bool visible);
    void Magnify(QPoint pointer, TKVSpriteBitmap& image) const;
    static QRect SourceRect(QPoint pointer);

    TScenFormQuilo& m_form;
    TKVFrame* m_frame = nullptr;
    TKVSpriteCreator* m_view = nullptr;
    std::function<bool(QPoint)> m_magnifyWhere;
    std::function<void(const TKVRect&)> m_otherPresented;
    std::unique_ptr<TPointerWatch> m_pointerFollower;
    std::optional<QPoint> m_pointer;
    bool m_on = false;
    bool m_paused = false;
    // Something changed while the updates were held.
    bool m_stale = false;
};
