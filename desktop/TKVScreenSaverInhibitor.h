// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the desktop's screen saver from starting while the program runs, by
// the freedesktop screen-saver service on the session bus. Where there is no
// session bus or no such service (headless runs, some desktops) it does nothing.

#include <cstdint>

class TKVScreenSaverInhibitor {
public:
    virtual ~TKVScreenSaverInhibitor() = default;

    // Asks the desktop to hold the screen saver back; false when nobody listens.
    virtual bool Inhibit() = 0;
    virtual void UnInhibit() = 0;
    virtual bool IsInhibited() const = 0;
};

// The freedesktop implementation (org.freedesktop.ScreenSaver Inhibit/UnInhibit).
class TKVDBusScreenSaverInhibitor : public TKVScreenSaverInhibitor {
public:
    ~TKVDBusScreenSaverInhibitor() override;

    bool Inhibit() override;
    void UnInhibit() override;
    bool IsInhibited() const override { return m_inhibited; }

private:
    uint32_t m_cookie = 0;
    bool m_inhibited = false;
};
