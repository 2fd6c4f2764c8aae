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

private:
    TSender* Sender() { return static_cast<TSender*>(this); }
};
