// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Follows the pointer over one form from the motion events its window
// receives anyway, so that whoever wants the pointer's place is told when it
// changes instead of asking the window system again and again. The handler
// gets the logical client point, or nothing when the pointer left the form's
// surface (out of the window, or into the margin round the surface).

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class TForm;

class TPointerWatch {
public:
    using THandler = std::function<void(std::optional<QPoint> client)>;

    TPointerWatch(TForm& form, THandler moved);
    ~TPointerWatch();
    TPointerWatch(const TPointerWatch&) = delete;
    TPointerWatch& operator=(const TPointerWatch&) = delete;

    // Where the pointer is now, asked once of the window system (for a
    // start, before any motion arrived); nothing when it is off the surface.
    static std::optional<QPoint> PointerOn(const TForm& form);

private:
    class TFilter;
    std::unique_ptr<TFilter> m_filter;
};
