// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteBackground.h"

#include "platform/TGraphicControl.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"
#include "tests/platform/FormTestSupport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A picture with a see-through pattern: diagonal stripes and a hole, so
// every row has opaque and transparent runs of many lengths.
TKVRefPtr<TKVSpriteBitmap> Striped(int width, int height, uint32_t seed)
{
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(width, height, clBlack);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Five of every 23 columns are clear, and the stripe moves two columns left on each
            // row down. For 75 x 70 the hole spans columns 26 to 36 and rows 24 to 34, since both
            // limits are exclusive.
            const bool clear
                = (x + 2 * y) % 23 < 5 || (x > width / 3 && x < width / 2 && y > height / 3 && y < height / 2);
            // The mask leaves the fourth byte at zero, so a colour cannot turn into the
            // transparent word. 977 is larger than the widest picture here, 640, so the opaque
            // pixels of one picture differ and a shifted copy shows up; the seed tells pictures
            // apart.
            bitmap->ScanLine(y)[x]
                = clear ? TransparentPixel : (seed * 0x9E3779B9u + uint32_t(y * 977 + x)) & 0x00FFFFFFu;
        }
    return TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap));
}

// The first element's bitmap takes its size from bounds and the sprite takes its place from it, so
// a negative corner hangs over the form's edge. Surface 0 lies under the form's own painting, and
// higher surfaces lie over it.
struct SpriteLayout {
    int surface;
    QRect bounds;
    uint8_t opacity = 255;
    bool visible = true;
    // A second element beside the first, at an offset, optionally hidden.
    bool secondElement = false;
    bool secondVisible = true;
};

// Blocks are controls painted by the form itself, so they land in the painting layer between
// surface 0 and surface 1. The name also becomes part of the test name and must stay unique after
// its spaces turn into underscores.
struct Scene {
    const char* name;
    std::vector<SpriteLayout> sprites;
    std::vector<QRect> blocks;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Scene;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

// Pictures that cover the whole form, part of it or none of it, that stick
// out on every side, that are blended, hidden or made of several elements.
const Scene Scenes[] = {
    { "full picture under pieces",
        { { 0, { 0, 0, 640, 480 } }, { 1, { 20, 60, 75, 70 } }, { 1, { 580, 430, 75, 70 } },
            { 1, { -30, -20, 75, 70 } } },
        { { 10, 10, 200, 40 } } },
    { "small background picture", { { 0, { 100, 100, 200, 150 } }, { 1, { 150, 150, 75, 70 } } },
        { { 120, 240, 40, 40 } } },
    { "no background picture", { { 1, { 100, 100, 75, 70 } }, { 1, { 130, 120, 75, 70 }, 140 } },
        { { 0, 0, 640, 30 } } },
    { "nothing painted", {}, {} },
    { "partial and blended background",
        { { 0, { -40, 200, 300, 350 } }, { 0, { 400, -50, 300, 200 }, 90 }, { 1, { 250, 250, 40, 40 }, 255, false },
            { 1, { 300, 300, 60, 60 }, 255, true, true, false }, { 2, { 320, 310, 60, 60 }, 200, true, true } },
        { { 500, 400, 120, 60 }, { 150, 220, 30, 30 } } },
    { "blended picture first", { { 0, { 0, 0, 640, 480 }, 128 }, { 1, { 600, 10, 75, 70 } } }, {} },
};

// Builds the scene and paints the form in the constructor, so a test begins with a surface that is
// already composed. Expected then redraws the same scene the slow way, sprite by sprite, for
// comparison.
class Composition : public testing::TestWithParam<Scene> {
protected:
    Composition()
    {
        control = form.SpriteControl();
        control->SetColor(clGreen);
        control->EnsureSurfaces(3);
        uint32_t seed = 1;
        for (const SpriteLayout& layout : GetParam().sprites) {
            auto* sprite = new TKVSprite(control->Surface(layout.surface));
            auto* element = new TKVSpriteElement(sprite);
            element->SetBitmap(Striped(layout.bounds.width(), layout.bounds.height(), seed++));
            element->SetOpacity(layout.opacity);
            if (layout.secondElement) {
                auto* second = new TKVSpriteElement(sprite);
                second->SetBitmap(Striped(layout.bounds.width() / 2, layout.bounds.height() / 2, seed++));
                // The second element starts a third of the width to the right and 7 pixels above
                // the first, so it sticks out at the top: for a 60 x 60 sprite it is 30 x 30 at
                // (20, -7).
                second->MoveBy(layout.bounds.width() / 3, -7);
                second->SetVisible(layout.secondVisible);
            }
            sprite->MoveTo(layout.bounds.left(), layout.bounds.top());
            sprite->SetVisible(layout.visible);
        }
        for (const QRect& block : GetParam().blocks)
            new ColourControl(&form, clNavy, block);
        form.Show();
        form.Invalidate();
        form.Update();
    }

    // The form as the sprites' own drawing shows it: the control's colour,
    // the background layer, the form's painting and the other layers.
    QImage Expected()
    {
        TKVSpriteBackground* background = control->SpriteBackground();
        TKVSpriteBitmap frame;
        frame.SetSize(form.ClientWidth(), form.ClientHeight(), control->Color());
        const auto drawSurface = [&](int index) {
            TKVSpriteSurface* surface = control->Surface(index);
            // Sprites are drawn in index order, later ones over earlier ones. Hidden sprites go
            // through DrawTo as well, so skipping them is left to the sprite.
            for (int i = 0; i < surface->SpriteCount(); ++i)
                surface->Sprite(i)->DrawTo(frame, surface->Sprite(i)->X(), surface->Sprite(i)->Y());
        };
        drawSurface(0);
        // The last argument skips transparent pixels. With a plain copy, the unpainted parts of
        // the form would wipe out surface 0, drawn just before.
        frame.CopyFromBitmap(*background, 0, 0, true);
        for (int i = 1; i < control->SurfaceCount(); ++i)
            drawSurface(i);
        QImage image(frame.Width(), frame.Height(), QImage::Format_RGB32);
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = frame.ScanLine(y)[x] | 0xFF000000u;
        return image;
    }

    TKVSpriteForm form;
    TKVSpriteControl* control = nullptr;
};

TEST_P(Composition, WholeAndPartialAreasMatchTheSpritesOwnDrawing)
{
    const QImage expected = Expected();
    EXPECT_TRUE(form.Surface() == expected) << "whole repaint";

    // Areas that cut pictures and pieces in every way; each is composed over
    // a surface scribbled on, so every pixel in it must be written again.
    const QRect areas[]
        = { { 0, 0, 640, 480 }, { 1, 1, 13, 7 }, { 25, 55, 70, 80 }, { 590, 420, 50, 60 }, { 130, 210, 301, 99 } };
    TKVSpriteBackground* background = control->SpriteBackground();
    for (const QRect& area : areas) {
        form.Surface().fill(0xFFFF00FFu);
        // Changed composes the waiting area straight into the form's surface without a new paint
        // of the form, so the surface can be read right after it.
        background->AddDirty(TKVRect::FromQRect(area));
        background->Changed();
        const QImage surface = form.Surface();
        // QRect's right and bottom name the last pixel inside, so both loops include them: the
        // area at (1, 1) of 13 x 7 covers columns 1 to 13 and rows 1 to 7.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ASSERT_EQ(surface.pixel(x, y), expected.pixel(x, y))
                    << x << "," << y << " in area " << area.x() << "," << area.y();
        // One pixel past each edge, to catch composition that spills out. For the whole-form area
        // these four lie outside the form, hence the check before reading.
        const QPoint beside[] = { { area.left() - 1, area.top() }, { area.right() + 1, area.bottom() },
            { area.left(), area.top() - 1 }, { area.right(), area.bottom() + 1 } };
        for (const QPoint& point : beside) {
            if (form.ClientRect().contains(point)) {
                EXPECT_EQ(surface.pixel(point), 0xFFFF00FFu)
                    << "written outside the area at " << point.x() << "," << point.y();
            }
        }
    }
}

TEST(TKVSpriteBackground, ComposesIntoTheImageItIsGivenAndReturnsWhatChanged)
{
    // Composition knows no form: whoever asks gives the image and shows the
    // rectangle that comes back.
    TKVSpriteForm form;
    TKVSpriteControl* control = form.SpriteControl();
    control->SetColor(clGreen);
    auto* sprite = new TKVSprite(control->Surface(1));
    auto bitmap = std::make_unique<TKVSpriteBitmap>();
    bitmap->SetSize(10, 6, clRed);
    (new TKVSpriteElement(sprite))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
    sprite->MoveTo(30, 40);
    sprite->SetVisible(false);
    form.Show();
    form.Update();
    int waiting = 0;
    // Showing a sprite only reports that something waits. One change may report more than once, so
    // the test asks for at least one call.
    control->OnCompositionWaiting = [&] { ++waiting; };
    const QImage shown = form.Surface().copy();
    sprite->SetVisible(true);
    EXPECT_GE(waiting, 1);
    EXPECT_TRUE(form.Surface() == shown) << "composed without being asked";

    QImage target(form.ClientWidth(), form.ClientHeight(), QImage::Format_RGB32);
    target.fill(0xFFFF00FFu);
    // The sprite is 10 x 6 at (30, 40), so the exclusive corner is (40, 46) and the last written
    // pixel is (39, 45). The call also uses up the waiting area, which is why the second one
    // returns an invalid rectangle.
    EXPECT_EQ(control->Compose(target), TKVRect(30, 40, 40, 46));
    EXPECT_EQ(target.pixel(30, 40), ColorToQRgb(clRed));
    EXPECT_EQ(target.pixel(39, 45), ColorToQRgb(clRed));
    EXPECT_EQ(target.pixel(40, 45), 0xFFFF00FFu) << "written beyond the exclusive right edge";
    EXPECT_EQ(target.pixel(29, 40), 0xFFFF00FFu);
    EXPECT_FALSE(control->Compose(target).IsValid()) << "nothing waits any more";
}

TEST(TKVSpriteBackground, PaintingChangedBetweenCompositionsIsSeenWhicheverWayItWasWritten)
{
    // Composing remembers where the form's painting lies; each way of writing
    // into the painting must make it look again.
    TKVSpriteForm form;
    TKVSpriteControl* control = form.SpriteControl();
    control->SetColor(clGreen);
    new ColourControl(&form, clNavy, { 10, 10, 20, 20 });
    form.Show();
    form.Update();
    TKVSpriteBackground* background = control->SpriteBackground();
    // Composes the whole layer again without a form paint, which would overwrite what the test
    // wrote into the painting.
    const auto compose = [&] {
        background->AddDirty(background->Rect());
        background->Changed();
    };
    compose();
    ASSERT_EQ(form.Surface().pixel(15, 15), ColorToQRgb(clNavy));
    ASSERT_EQ(form.Surface().pixel(100, 100), ColorToQRgb(clGreen));

    background->ScanLine(100)[100] = 0x00FF0000u;
    compose();
    EXPECT_EQ(form.Surface().pixel(100, 100), 0xFFFF0000u) << "a scan line";

    // One canvas stays in use across two compositions, so noticing its creation is not enough;
    // each drawing call must be noticed.
    TCanvas canvas(&background->Image());
    canvas.Brush = TBrush { clYellow, TBrushStyle::bsSolid };
    canvas.FillRect(QRect(200, 50, 3, 3));
    compose();
    EXPECT_EQ(form.Surface().pixel(201, 51), ColorToQRgb(clYellow)) << "a canvas";
    canvas.SetPixel(210, 50, clRed);
    compose();
    EXPECT_EQ(form.Surface().pixel(210, 50), ColorToQRgb(clRed)) << "a canvas pixel";

    reinterpret_cast<uint32_t*>(background->Image().bits())[300] = 0x000000FFu;
    compose();
    EXPECT_EQ(form.Surface().pixel(300, 0), 0xFF0000FFu) << "the image's bits";

    background->Image().fill(Qt::magenta);
    compose();
    EXPECT_EQ(form.Surface().pixel(15, 15), qRgb(255, 0, 255)) << "a fill";
    EXPECT_EQ(form.Surface().pixel(639, 479), qRgb(255, 0, 255));

    // The new image is transparent but for its very last pixel, so the composition must both
    // forget the old painted area and find a new one in the last column of the last row.
    QImage replacement(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(replacement.scanLine(y)), 640, TransparentPixel);
    reinterpret_cast<uint32_t*>(replacement.scanLine(479))[639] = 0x00123456u;
    background->Image() = replacement;
    compose();
    EXPECT_EQ(form.Surface().pixel(639, 479), 0xFF123456u) << "a new image";
    EXPECT_EQ(form.Surface().pixel(15, 15), ColorToQRgb(clGreen));

    // The form's paint starts the layer over: the block returns and the single pixel in the corner
    // is gone, so green shows there again.
    form.Invalidate();
    form.Update();
    EXPECT_EQ(form.Surface().pixel(15, 15), ColorToQRgb(clNavy)) << "the form's own paint";
    EXPECT_EQ(form.Surface().pixel(639, 479), ColorToQRgb(clGreen));
}

TEST(TKVSpriteBackground, BeforeTheFirstPaintNothingCoversTheBackgroundLayer)
{
    // The painting layer starts unpainted, so a background picture changed
    // before the form has ever painted shows rather than a black layer.
    TKVSpriteForm form;
    TKVSpriteControl* control = form.SpriteControl();
    control->SetColor(clGreen);
    control->SetSize(320, 240);
    control->SetSize(640, 480);
    auto* picture = new TKVSprite(control->Surface(0));
    (new TKVSpriteElement(picture))->SetBitmap(Striped(40, 40, 7));
    picture->MoveTo(10, 10);
    // In row 0 of the pattern columns 0 to 4 are clear, so column 10 is opaque and column 1 is
    // not. With the picture at (10, 10) they show up at (20, 10) and (11, 10).
    ASSERT_NE(picture->GetPixel(10, 0), clTransparentPixel);
    ASSERT_EQ(picture->GetPixel(1, 0), clTransparentPixel);
    EXPECT_EQ(form.Surface().pixel(20, 10), ColorToQRgb(picture->GetPixel(10, 0)));
    EXPECT_EQ(form.Surface().pixel(11, 10), ColorToQRgb(clGreen)) << "the control's colour shows through the picture";
}

TEST(TKVSpriteBackground, ASpriteBitmapChangedBetweenCompositionsIsSeenWhicheverWayItWasWritten)
{
    // Composing remembers where each row of a sprite's bitmap is opaque; each
    // way of writing the bitmap must make it look again. The bitmap starts
    // with one opaque pixel, at (9, 5), and every change makes (2, 5) opaque.
    const auto paintAt = [](TKVSpriteBitmap& bitmap, int x, TColor color) {
        bitmap.ScanLine(5)[x] = TKVSpriteBitmap::ColorToPixel(color);
    };
    const auto start = [&](TKVSpriteBitmap& bitmap) {
        bitmap.SetSize(12, 10, clTransparentPixel);
        paintAt(bitmap, 9, clRed);
    };
    struct Change {
        const char* name;
        std::function<void(TKVSpriteBitmap&)> write;
    };
    // Each entry reaches (2, 5) by its own route: index 5 * 12 + 2 is that pixel, and the mirror
    // moves the red one from column 9 to 12 - 1 - 9 = 2.
    const Change changes[] = {
        { "a scan line", [&](TKVSpriteBitmap& bitmap) { paintAt(bitmap, 2, clRed); } },
        { "the pixels", [](TKVSpriteBitmap& bitmap) { bitmap.Pixels()[5 * 12 + 2] = 0x00FF0000u; } },
        { "a colour replaced", [](TKVSpriteBitmap& bitmap) { bitmap.ReplaceColor(clTransparentPixel, clRed); } },
        { "a new size", [](TKVSpriteBitmap& bitmap) { bitmap.SetSize(12, 10, clRed); } },
        { "a mirror", [](TKVSpriteBitmap& bitmap) { bitmap.MirrorX(); } },
        { "another bitmap assigned",
            [&](TKVSpriteBitmap& bitmap) {
                TKVSpriteBitmap other;
                other.SetSize(12, 10, clRed);
                bitmap.Assign(other);
            } },
    };
    for (const Change& change : changes) {
        TKVSpriteForm form;
        TKVSpriteControl* control = form.SpriteControl();
        control->SetColor(clGreen);
        auto* sprite = new TKVSprite(control->Surface(1));
        auto bitmap = std::make_unique<TKVSpriteBitmap>();
        start(*bitmap);
        // Taken before the pointer is moved away; the element's reference keeps the bitmap alive,
        // so the test can go on writing into it.
        TKVSpriteBitmap& pixels = *bitmap;
        (new TKVSpriteElement(sprite))->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(bitmap)));
        sprite->MoveTo(100, 100);
        form.Show();
        form.Update();
        TKVSpriteBackground* background = control->SpriteBackground();
        const auto compose = [&] {
            background->AddDirty(background->Rect());
            background->Changed();
        };
        // This composition must come before the change, since it makes sure that row 5 has a
        // remembered state that could go stale.
        compose();
        ASSERT_EQ(form.Surface().pixel(109, 105), ColorToQRgb(clRed)) << change.name;
        ASSERT_EQ(form.Surface().pixel(102, 105), ColorToQRgb(clGreen)) << change.name;

        change.write(pixels);
        compose();
        EXPECT_EQ(form.Surface().pixel(102, 105), ColorToQRgb(clRed)) << change.name;
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so "nothing painted"
// becomes nothing_painted. The cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Scenes, Composition, testing::ValuesIn(Scenes), [](const testing::TestParamInfo<Scene>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}
