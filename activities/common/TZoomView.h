#pragma once

// The magnifier of the colouring activities: every 25 ms it shows the 25 x 13
// screen pixels round the pointer four times enlarged, with a black cross
// through the middle, while the pointer is where the activity wants it
// magnified (over its pictures); elsewhere the view is grey. It makes its frame and view sprite on the form
// and runs on the form's DelayTimer.

#include "platform/TColor.h"

#include <QPoint>
#include <functional>

class TKVFrame;
class TKVSpriteBitmap;
class TKVSpriteCreator;
class TScenFormQuilo;

class TZoomView {
public:
    static constexpr int Interval = 25;
    static constexpr int Width = 100;
    static constexpr int Height = 52;
    static constexpr TColor IdleColor = TColor(0x8F8F8F);

    // Frame at (Left, Top), sized round the view; the view sprite at Level.
    TZoomView(TScenFormQuilo& form, int left, int top, int level);

    TKVFrame* Frame() const { return m_frame; }
    TKVSpriteCreator* View() const { return m_view; }
    // Which client points are magnified; none until it is set.
    void SetMagnifyWhere(std::function<bool(QPoint)> where) { m_magnifyWhere = std::move(where); }

    // Shows frame and view and starts the timer when On, else hides them.
    void Show(bool on);
    // Hides frame and view and stops the timer.
    void Hide() { Show(false); }
    // Holds the timer while a click paints, and lets it run again after.
    void Pause();
    void Resume();
    bool On() const { return m_on; }

    // One refresh of the view (the timer's handler).
    void Refresh();

private:
    void Magnify(QPoint pointer, TKVSpriteBitmap& image) const;

    TScenFormQuilo& m_form;
    TKVFrame* m_frame = nullptr;
    TKVSpriteCreator* m_view = nullptr;
    std::function<bool(QPoint)> m_magnifyWhere;
    bool m_on = false;
};
