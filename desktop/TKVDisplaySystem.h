// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program changes on the user's desktop: the screen saver (held
// back while the program runs when the settings ask for it), the taskbar, the
// display mode and the visibility of the pointer. The desktop's state is
// recorded at creation and given back at destruction. This platform never
// switches the display mode: full screen scales the logical surface instead,
// so SetDisplayMode always answers 0 and RestoreDisplayMode is harmless.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKVScreenSaverInhibitor;

struct TKVDisplayMode {
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint16_t BitsPerPixel = 0;
    QString Name; // at most 20 characters
};

// The table of display modes the system offers. Entry 0 is always the current
// desktop ("Default"); the others are distinct modes the system accepts.
class TKVDisplayModeTable {
public:
    static constexpr int MaxModes = 200;
    // Whether the system would accept a mode (a test only).
    using TAcceptsMode = std::function<bool(int width, int height, int depth)>;

    // Builds the table from the current desktop, the modes the system lists
    // and, when the system does not accept an impossible mode, the standard
    // low-resolution modes it accepts.
    void Build(const TKVDisplayMode& current, const std::vector<TKVDisplayMode>& listed, const TAcceptsMode& accepts);
    // Adds the mode unless it is there already or refused; false when not added.
    bool AddMode(int width, int height, int depth, const TAcceptsMode& accepts);
    // The last entry from 1 on with that size and depth; 0 when none.
    int FindMode(int width, int height, int depth) const;

    int Count() const { return int(m_modes.size()); }
    const TKVDisplayMode& Mode(int index) const { return m_modes.at(size_t(index)); }
    static QString ModeName(int width, int height, int depth);

private:
    std::vector<TKVDisplayMode> m_modes;
};

class TKVDisplaySystem {
public:
    // Records the screen size and depth of the primary screen and the screen
    // saver state. The inhibitor defaults to the freedesktop service.
    explicit TKVDisplaySystem(std::unique_ptr<TKVScreenSaverInhibitor> inhibitor = nullptr);
    // Shows the taskbar and gives back the screen saver state of the start.
    ~TKVDisplaySystem();
    TKVDisplaySystem(const TKVDisplaySystem&) = delete;
    TKVDisplaySystem& operator=(const TKVDisplaySystem&) = delete;

    // The one process-wide instance: created at start-up before any form,
    // freed at the very end. Instance is nullptr while none exists.
    static TKVDisplaySystem& Create();
    static void Free();
    static TKVDisplaySystem* Instance();

    // Whether the screen saver may start: true unless this program holds it back.
    bool IsScreenSaverActive() const;
    // False holds the desktop's screen saver back while the program runs; true
    // lets it start again.
    void SetScreenSaverActive(bool active);
    bool SavedScreenSaverActive() const { return m_savedScreenSaverActive; }

    // The desktop's taskbar belongs to the desktop here: nothing to do.
    void ShowTaskbar(bool visible);
    // The display mode is never changed, so there is nothing to restore: 0.
    int RestoreDisplayMode();
    // Rebuilds the mode table and looks the mode up, but never switches the
    // display: always 0, "nothing was changed".
    int SetDisplayMode(int width, int height, int depth);
    const TKVDisplayModeTable& ModeTable() const { return m_modeTable; }
    void BuildModeTable();

    // The primary screen at creation, in the logical pixels windows are placed in.
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    int ColorDepth() const { return m_colorDepth; }

private:
    std::unique_ptr<TKVScreenSaverInhibitor> m_inhibitor;
    bool m_savedScreenSaverActive = true;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_colorDepth = 0;
    TKVDisplayModeTable m_modeTable;
};

// Hides the system pointer whatever its display count was, and shows it
// again; used in pairs.
void HidePointer();
void ShowPointer();
