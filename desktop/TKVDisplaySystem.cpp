// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TKVDisplaySystem.h"

#include "desktop/TKVScreenSaverInhibitor.h"
#include "platform/TMouse.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace {

// Records the primary screen's measurements and the screen saver state when created, and puts the
// screen saver state back when destroyed. The mode table is filled from Qt's screens, with every
// entry after the first passing one shared check for duplicates and acceptance. Asking for a mode
// only refreshes that table. The two pointer functions at the end need no instance and work on
// TMouse's count alone.
std::unique_ptr<TKVDisplaySystem>& TheInstance()
{
    static std::unique_ptr<TKVDisplaySystem> instance;
    return instance;
}

// Low-resolution modes that the system's own list may leave out.
struct TStandardSize {
    int Width;
    int Height;
};
constexpr std::array<TStandardSize, 11> StandardSizes { {
    { 320, 200 },
    { 320, 240 },
    { 320, 350 },
    { 320, 400 },
    { 320, 480 },
    { 360, 200 },
    { 360, 240 },
    { 360, 350 },
    { 360, 400 },
    { 360, 480 },
    { 400, 300 },
} };
constexpr std::array<int, 5> StandardDepths { 8, 15, 16, 24, 32 };

// The screens in native pixels, the unit display modes are counted in.
TKVDisplayMode ScreenMode(const QScreen& screen)
{
    // Qt reports logical pixels: 1280 x 720 at a ratio of 1.5 becomes 1920 x 1080.
    const QSize size = screen.size() * screen.devicePixelRatio();
    TKVDisplayMode mode;
    // Clamped before narrowing, as a larger value would otherwise wrap round to a small one.
    mode.Width = uint16_t(std::clamp(size.width(), 0, 0xFFFF));
    mode.Height = uint16_t(std::clamp(size.height(), 0, 0xFFFF));
    mode.BitsPerPixel = uint16_t(std::clamp(screen.depth(), 0, 0xFFFF));
    return mode;
}

} // namespace

QString TKVDisplayModeTable::ModeName(int width, int height, int depth)
{
    // "1920 x 1080, 32 bpp" has 19 characters and fits; with two five-digit sides the end of "bpp"
    // is cut off.
    return QStringLiteral("%1 x %2, %3 bpp").arg(width).arg(height).arg(depth).left(20);
}

void TKVDisplayModeTable::Build(
    const TKVDisplayMode& current, const std::vector<TKVDisplayMode>& listed, const TAcceptsMode& accepts)
{
    m_modes.clear();
    TKVDisplayMode desktop = current;
    desktop.Name = QStringLiteral("Default");
    // Added directly, without the duplicate check. FindMode skips this entry, so the desktop's own
    // mode can appear a second time under its measured name and be found there.
    m_modes.push_back(desktop);
    for (const TKVDisplayMode& mode : listed) {
        // The count includes the desktop entry, so at most 199 others fit. AddMode has no limit of
        // its own; its callers must check first.
        if (Count() >= MaxModes)
            break;
        AddMode(mode.Width, mode.Height, mode.BitsPerPixel, accepts);
    }
    // A system that accepts a mode no screen can show would accept anything,
    // so its answers say nothing about the standard modes.
    if (accepts(42, 37, 8))
        return;
    for (const TStandardSize& size : StandardSizes)
        for (const int depth : StandardDepths)
            if (Count() < MaxModes)
                AddMode(size.Width, size.Height, depth, accepts);
    for (const int depth : { 8, 15, 16, 24 })
        if (Count() < MaxModes)
            AddMode(512, 384, depth, accepts);
}

bool TKVDisplayModeTable::AddMode(int width, int height, int depth, const TAcceptsMode& accepts)
{
    // 0 can mean "not there" because index 0 is reserved for the desktop. The duplicate test comes
    // first, so the system is not asked about a mode already held.
    if (FindMode(width, height, depth) != 0 || !accepts(width, height, depth))
        return false;
    TKVDisplayMode mode;
    mode.Width = uint16_t(width);
    mode.Height = uint16_t(height);
    mode.BitsPerPixel = uint16_t(depth);
    mode.Name = ModeName(mode.Width, mode.Height, mode.BitsPerPixel);
    m_modes.push_back(mode);
    return true;
}

int TKVDisplayModeTable::FindMode(int width, int height, int depth) const
{
    int found = 0;
    // Runs to the end without stopping at a match, which makes the last one win. An empty table
    // gives 0.
    for (int i = 1; i < Count(); ++i) {
        const TKVDisplayMode& mode = m_modes[size_t(i)];
        if (mode.Width == uint16_t(width) && mode.Height == uint16_t(height) && mode.BitsPerPixel == uint16_t(depth))
            found = i;
    }
    return found;
}

// A null inhibitor is replaced here, so the other methods use m_inhibitor without checking it.
TKVDisplaySystem::TKVDisplaySystem(std::unique_ptr<TKVScreenSaverInhibitor> inhibitor)
    : m_inhibitor(inhibitor ? std::move(inhibitor) : std::make_unique<TKVDBusScreenSaverInhibitor>())
{
    // Must come before any change to the screen saver, since the destructor restores this value.
    // An inhibitor passed in already holding it back is recorded as false.
    m_savedScreenSaverActive = IsScreenSaverActive();
    // Without a primary screen the size and depth stay 0.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_screenWidth = screen->geometry().width();
        m_screenHeight = screen->geometry().height();
        m_colorDepth = screen->depth();
    }
}

TKVDisplaySystem::~TKVDisplaySystem()
{
    ShowTaskbar(true);
    SetScreenSaverActive(m_savedScreenSaverActive);
}

TKVDisplaySystem& TKVDisplaySystem::Create()
{
    // The old instance gives the desktop back before the new one records it.
    TheInstance().reset();
    TheInstance() = std::make_unique<TKVDisplaySystem>();
    return *TheInstance();
}

void TKVDisplaySystem::Free() { TheInstance().reset(); }

TKVDisplaySystem* TKVDisplaySystem::Instance() { return TheInstance().get(); }

bool TKVDisplaySystem::IsScreenSaverActive() const { return !m_inhibitor->IsInhibited(); }

void TKVDisplaySystem::SetScreenSaverActive(bool active)
{
    // A refused request is not reported. With the D-Bus inhibitor, IsScreenSaverActive then still
    // answers true, which is how a caller can tell.
    if (active)
        m_inhibitor->UnInhibit();
    else
        (void)m_inhibitor->Inhibit();
}

void TKVDisplaySystem::ShowTaskbar(bool) { }

int TKVDisplaySystem::RestoreDisplayMode() { return 0; }

void TKVDisplaySystem::BuildModeTable()
{
    std::vector<TKVDisplayMode> listed;
    TKVDisplayMode current;
    // Without a primary screen the "Default" entry is still made, as 0 x 0 with depth 0.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        current = ScreenMode(*primary);
    for (const QScreen* screen : QGuiApplication::screens())
        listed.push_back(ScreenMode(*screen));
    // The system offers exactly the modes its screens are in now.
    const auto accepts = [&listed](int width, int height, int depth) {
        for (const TKVDisplayMode& mode : listed)
            if (mode.Width == width && mode.Height == height && mode.BitsPerPixel == depth)
                return true;
        return false;
    };
    // The same list supplies the modes and answers for them, so the standard sizes add nothing
    // new: one that is accepted has already been offered from the list.
    m_modeTable.Build(current, listed, accepts);
}

int TKVDisplaySystem::SetDisplayMode(int width, int height, int depth)
{
    // Clears and refills the table, so references obtained earlier from ModeTable().Mode() must
    // not be kept across this call.
    BuildModeTable();
    // Even a mode in the table is not switched to: full screen scales the
    // logical surface to the screen instead, which needs no mode change.
    (void)width;
    (void)height;
    (void)depth;
    return 0;
}

void HidePointer()
{
    // The call in the condition does the work and is made at least once. If it returns 1, 0 and
    // then -1, the third call ends the loop.
    while (TMouse::ShowCursor(false) >= 0) { }
}

void ShowPointer()
{
    // Stops at the first count of 0 or more, so starting from -3 with steps of one it takes three
    // calls.
    while (TMouse::ShowCursor(true) < 0) { }
}
