// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mouse events a form and a graphic control both offer, with their
// default handlers: each calls its event, if one is set, with the form or
// control as the sender. TSender is the class that derives from it.

#include "platform/TMessages.h"

#include <functional>

template <class TSender> class TMouseHandlers {
public:
    using TNotifyEvent = std::function<void(TSender* sender)>;
    using TMouseEvent = std::function<void(TSender* sender, TMouseButton button, TShiftState shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(TSender* sender, TShiftState shift, int x, int y)>;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    TMouseHandlers() = default;
    TMouseHandlers(const TMouseHandlers&) = delete;
    TMouseHandlers& operator=(const TMouseHandlers&) = delete;
    virtual ~TMouseHandlers() = default;

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y)
    {
        if (OnMouseDown)
            OnMouseDown(Sender(), button, shift, x, y);
    }
    virtual void MouseMove(TShiftState shift, int x, int y)
    {
        if (OnMouseMove)
            OnMouseMove(Sender(), shift, x, y);
    }
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y)
    {
        if (OnMouseUp)
            OnMouseUp(Sender(), button, shift, x, y);
    }
    virtual void Click()
    {
        if (OnClick)
            OnClick(Sender());
    }
    virtual void DblClick()
    {
        if (OnDblClick)
            OnDblClick(Sender());
    }

    // The right and middle buttons, which forms and controls treat alike:
    // presses, double presses (a press with ssDouble) and releases. Other
    // messages are left alone.
    void HandleOtherButtons(uint32_t msg, TShiftState shift, int x, int y)
    {
        switch (msg) {
        case WM_RBUTTONDOWN:
            MouseDown(TMouseButton::mbRight, shift, x, y);
            break;
        case WM_RBUTTONDBLCLK:
            MouseDown(TMouseButton::mbRight, shift | ssDouble, x, y);
            break;
        case WM_RBUTTONUP:
            MouseUp(TMouseButton::mbRight, shift, x, y);
            break;
        case WM_MBUTTONDOWN:
            MouseDown(TMouseButton::mbMiddle, shift, x, y);
            break;
        case WM_MBUTTONDBLCLK:
            MouseDown(TMouseButton::mbMiddle, shift | ssDouble, x, y);
            break;
        case WM_MBUTTONUP:
            MouseUp(TMouseButton::mbMiddle, shift, x, y);
            break;
        default:
            break;
        }
    }

private:
    TSender* Sender() { return static_cast<TSender*>(this); }
};
