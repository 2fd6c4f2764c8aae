// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TKVDisplaySystem.h"

#include "desktop/TKVScreenSaverInhibitor.h"
#include "platform/TMouse.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The fields are 16 bits wide, so values above 65535 would wrap in the casts.
TKVDisplayMode Mode(int width, int height, int depth)
{
    TKVDisplayMode mode;
    mode.Width = uint16_t(width);
    mode.Height = uint16_t(height);
    mode.BitsPerPixel = uint16_t(depth);
    return mode;
}

// Records what the display system asks of the desktop's screen saver.
class TFakeInhibitor : public TKVScreenSaverInhibitor {
public:
    // The counter belongs to the test and is held by reference, because the display system owns
    // this object and destroys it before the test reads the count.
    explicit TFakeInhibitor(int& unInhibits)
        : m_unInhibits(unInhibits)
    {
    }
    // The single = is intended: it sets the flag and returns true, which reports success.
    bool Inhibit() override { return m_inhibited = true; }
    void UnInhibit() override
    {
        ++m_unInhibits;
        m_inhibited = false;
    }
    bool IsInhibited() const override { return m_inhibited; }

private:
    int& m_unInhibits;
    bool m_inhibited = false;
};

} // namespace

TEST(TKVDisplayModeTableTest, DesktopFirstListedModesOnceThenAcceptedStandardModes)
{
    // Takes width 1920 and 512 at any depth, but 320 at 16 bpp only. The listed 1024 x 768 is
    // therefore refused.
    const auto accepts
        = [](int width, int, int depth) { return width == 1920 || (width == 320 && depth == 16) || width == 512; };
    TKVDisplayModeTable table;
    table.Build(Mode(1920, 1080, 24), { Mode(1920, 1080, 24), Mode(1024, 768, 24), Mode(1920, 1080, 24) }, accepts);

    // Entry 0 is the desktop's mode, entry 1 the listed 1920 x 1080 with its repeat dropped,
    // entries 2 to 6 the five sizes 320 wide, and 7 to 10 the size 512 x 384 from 8 to 24 bpp. The
    // assertion guards the indexed reads below.
    ASSERT_EQ(table.Count(), 1 + 1 + 5 + 4);
    EXPECT_EQ(table.Mode(0).Name, "Default");
    EXPECT_EQ(table.Mode(1).Name, "1920 x 1080, 24 bpp");
    EXPECT_EQ(table.Mode(2).Name, "320 x 200, 16 bpp") << "standard modes come size by size";
    EXPECT_EQ(table.Mode(6).Name, "320 x 480, 16 bpp");
    EXPECT_EQ(table.Mode(7).Name, "512 x 384, 8 bpp");
    EXPECT_EQ(table.Mode(10).Name, "512 x 384, 24 bpp");

    EXPECT_EQ(table.FindMode(1920, 1080, 24), 1) << "entry 0 is never chosen";
    // 0 means not found. That is unambiguous because a search for the desktop's own mode gives
    // entry 1.
    EXPECT_EQ(table.FindMode(640, 480, 16), 0);
    // Names are cut to 20 characters; the full text would have 21, so the last p is lost.
    EXPECT_EQ(TKVDisplayModeTable::ModeName(65535, 65535, 32), "65535 x 65535, 32 bp");
}

TEST(TKVDisplayModeTableTest, ASystemThatAcceptsAnythingGetsNoStandardModesAndAtMost200)
{
    std::vector<TKVDisplayMode> listed;
    // The widths run from 640 to 939, so none is dropped as a repeat and the limit alone shortens
    // the list.
    for (int i = 0; i < 300; ++i)
        listed.push_back(Mode(640 + i, 480, 32));
    TKVDisplayModeTable table;
    table.Build(Mode(800, 600, 32), listed, [](int, int, int) { return true; });
    EXPECT_EQ(table.Count(), TKVDisplayModeTable::MaxModes);
    // 320 x 200 is not in the table, although the callback would accept it.
    EXPECT_EQ(table.FindMode(320, 200, 8), 0);
}

// Nothing switches the display here: the answer is always "nothing changed",
// also for the desktop's own mode.
TEST(TKVDisplaySystemTest, RecordsTheScreenAndNeverSwitchesModes)
{
    TKVDisplaySystem display;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(display.ScreenWidth(), screen->geometry().width());
    EXPECT_EQ(display.ScreenHeight(), screen->geometry().height());
    EXPECT_EQ(display.ColorDepth(), screen->depth());

    EXPECT_EQ(display.SetDisplayMode(640, 480, 16), 0);
    const TKVDisplayMode desktop = display.ModeTable().Mode(0);
    EXPECT_EQ(display.ModeTable().Mode(0).Name, "Default");
    // At least the "Default" entry and one real mode.
    EXPECT_GE(display.ModeTable().Count(), 2);
    EXPECT_EQ(display.SetDisplayMode(desktop.Width, desktop.Height, desktop.BitsPerPixel), 0);
    EXPECT_EQ(display.RestoreDisplayMode(), 0);
    // These calls give no result to compare; the test just runs them in both directions.
    display.ShowTaskbar(false);
    display.ShowTaskbar(true);
}

TEST(TKVDisplaySystemTest, ScreenSaverIsHeldBackAndGivenBackAtTheEnd)
{
    int unInhibits = 0;
    {
        TKVDisplaySystem display(std::make_unique<TFakeInhibitor>(unInhibits));
        EXPECT_TRUE(display.SavedScreenSaverActive());
        display.SetScreenSaverActive(false);
        EXPECT_FALSE(display.IsScreenSaverActive());
        // Cleared so that the count covers only what happens when the display system is destroyed
        // at the end of the block.
        unInhibits = 0;
    }
    EXPECT_EQ(unInhibits, 1);

    // Without a desktop service (headless) asking changes nothing and never fails.
    TKVDisplaySystem display;
    display.SetScreenSaverActive(false);
    display.SetScreenSaverActive(true);
    EXPECT_TRUE(display.IsScreenSaverActive());
}

TEST(TKVDisplaySystemTest, PointerHideAndShowCrossZeroWhateverTheCount)
{
    // The count is shared by the whole process, so the test notes it here and the loops at the end
    // bring it back for later tests.
    const int start = TMouse::CursorCount();
    HidePointer();
    EXPECT_LT(TMouse::CursorCount(), 0);
    // Hiding twice must not need showing twice: the one ShowPointer that follows has to bring the
    // count back to zero or above.
    HidePointer();
    ShowPointer();
    EXPECT_GE(TMouse::CursorCount(), 0);

    TMouse::ShowCursor(true);
    TMouse::ShowCursor(true);
    // The count is now at least 2, so a single step down would not hide the pointer; HidePointer
    // has to go on until the count is below zero.
    HidePointer();
    EXPECT_LT(TMouse::CursorCount(), 0);
    ShowPointer();
    // ShowPointer stops at exactly 0 and does not return to the height the count had before
    // hiding.
    EXPECT_EQ(TMouse::CursorCount(), 0);

    // At most one of the two loops runs, depending on the side of the start value the count is on.
    while (TMouse::CursorCount() < start)
        TMouse::ShowCursor(true);
    while (TMouse::CursorCount() > start)
        TMouse::ShowCursor(false);
}

TEST(TKVDisplaySystemTest, CreateAndFreeTheProcessWideInstance)
{
    // Expects that no instance is left from earlier in the process; the display systems in the
    // other tests are plain locals.
    EXPECT_EQ(TKVDisplaySystem::Instance(), nullptr);
    TKVDisplaySystem& display = TKVDisplaySystem::Create();
    EXPECT_EQ(TKVDisplaySystem::Instance(), &display);
    TKVDisplaySystem::Free();
    EXPECT_EQ(TKVDisplaySystem::Instance(), nullptr);
}
