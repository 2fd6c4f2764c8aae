// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TPictureRegions.h"

#include "activities/common/TKeySteps.h"
#include "activities/common/TPictureLoader.h"
#include "activities/common/TScenPicture.h"
#include "data/TRegionMap.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteForm.h"
#include "tests/activities/common/ScenTestSupport.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

// Checks which regions of a picture a child may choose and that the arrow keys lead to all of
// them. One test draws a sheet with known regions, so that the marks found can be compared with
// exact rectangles. The other loads the program's pictures one after another into the same sprite,
// hands the points of the regions to TKeySteps and walks the steps from every start. Both get
// their regions from TPictureRegions::Find and look up pixels or regions through TScenPicture.
class TPictureRegionsTest : public ScenFormTest {
protected:
    // The sprite gets a place but no size, which comes with the image set later. Used without an
    // image it serves as the picture showing nothing.
    TKVSprite& NewPicture(QPoint at)
    {
        auto* creator = new TKVSpriteCreator(spriteForm.get());
        creator->SetBounds(at.x(), at.y(), 0, 0);
        creator->Sprite()->SetAutoTransparent(false);
        return *creator->Sprite();
    }

    std::unique_ptr<TKVSpriteForm> spriteForm = std::make_unique<TKVSpriteForm>();
};

// A 300 x 280 sheet with a box, a speck too small for a child to hit, and
// the paper round them.
TEST_F(TPictureRegionsTest, TinyRegionsAreLeftOutAndThePaperIsMarkedRoundItsDeepestPoint)
{
    QImage drawing(300, 280, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QPainter painter(&drawing);
    painter.setPen(Qt::black);
    // A one pixel pen draws the outline one pixel beyond the given width and height: it runs from
    // x = 40 to 40 + 61 = 101, which leaves 41 to 100, or 60 pixels, inside. The speck's outline
    // runs from 200 to 205 and leaves 4.
    painter.drawRect(40, 50, 61, 41); // inside: 60 x 40 from (41, 51)
    painter.drawRect(200, 200, 5, 5); // inside: 4 x 4, 16 pixels
    painter.end();
    auto image = std::make_unique<TKVSpriteBitmap>();
    image->SetSize(drawing.width(), drawing.height(), clWhite);
    // The sheet is drawn with QPainter and then copied pixel by pixel. The copy starts out white,
    // so the black lines alone have to be carried over.
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            if (qRed(drawing.pixel(x, y)) == 0)
                image->ScanLine(y)[x] = TKVSpriteBitmap::ColorToPixel(clBlack);
    TKVSprite& picture = NewPicture(QPoint(20, 10));
    TScenPicture::SetImage(picture, std::move(image));
    // Marks are in the form's coordinates and points in the picture's own. Adding the origin
    // brings a point to the mark's side, and the expected box is moved in the same way.
    const QPoint origin = TScenPicture::ImageOrigin(picture);

    const std::vector<TChoosableRegion> regions = TPictureRegions::Find(picture);
    ASSERT_EQ(regions.size(), 2u) << "the paper and the box, not the speck";
    // The box is looked up by its mark, so the test does not depend on the order in which Find
    // lists the regions.
    const auto box = std::find_if(regions.begin(), regions.end(),
        [&](const TChoosableRegion& r) { return r.Mark == QRect(41, 51, 60, 40).translated(origin); });
    ASSERT_NE(box, regions.end()) << "the box is marked by its own rectangle";
    // Exactly two regions were asserted above, so the one that is not the box is the paper.
    const TChoosableRegion& paper = regions[box == regions.begin() ? 1 : 0];
    for (const TChoosableRegion& region : regions) {
        EXPECT_EQ(region.Picture, &picture);
        EXPECT_EQ(TScenPicture::PixelAt(picture, region.Point.x(), region.Point.y()), clWhite);
        EXPECT_TRUE(region.Mark.contains(origin + region.Point)) << "the ring goes round where Space paints";
    }
    // The paper runs round the box and out to the edges, so its own rectangle would take in the
    // box as well. It gets a square of fixed size instead.
    EXPECT_EQ(paper.Mark.size(), QSize(TPictureRegions::PointMarkSize, TPictureRegions::PointMarkSize));
    EXPECT_TRUE(QRect(origin, QSize(300, 280)).contains(paper.Mark)) << "the paper's mark stays on the picture";
    EXPECT_TRUE(TPictureRegions::Find(NewPicture(QPoint(0, 0))).empty()) << "a picture showing nothing";
}

// On every picture the program ships a child with the keys alone can go from
// every region there is to choose to every other, and among them are all the
// regions a colour point asks to be painted. The nearest region that way
// alone leaves some regions in the shadow of others.
TEST_F(TPictureRegionsTest, EveryRegionOfEveryPictureCanBeReachedByArrows)
{
    constexpr TKeyDirection directions[]
        = { TKeyDirection::Left, TKeyDirection::Right, TKeyDirection::Up, TKeyDirection::Down };
    TKVSprite& picture = NewPicture(QPoint(327, 12));
    // With no picture files the loop below would pass without checking a thing.
    ASSERT_GT(Files().ItemCount(), 2);
    for (int item = 0; item < Files().ItemCount(); ++item) {
        const QString name = Files().ItemName(item);
        int count = 0;
        TQuiloFile::TPoints points {};
        ASSERT_TRUE(TPictureLoader::Load(Files(), name, { &picture }, count, points)) << name.toStdString();
        const std::vector<TChoosableRegion> regions = TPictureRegions::Find(picture);
        std::vector<QRect> places;
        places.reserve(regions.size());
        // Places are filled in the order of the regions, so an index returned by Step is also an
        // index into regions.
        for (const TChoosableRegion& region : regions)
            places.emplace_back(region.Point, QSize(1, 1));
        ASSERT_FALSE(places.empty()) << name.toStdString();
        const TKeySteps steps(places);

        for (int start = 0; start < int(places.size()); ++start) {
            // A search over the steps: open holds regions reached but not yet tried in the four
            // directions. insert reports true on the first arrival alone, so a region enters open
            // once and the loop ends even where steps lead in circles.
            std::set<int> reached { start };
            std::vector<int> open { start };
            while (!open.empty()) {
                const int at = open.back();
                open.pop_back();
                for (const TKeyDirection direction : directions) {
                    const int next = steps.Step(at, direction);
                    if (reached.insert(next).second)
                        open.push_back(next);
                }
            }
            ASSERT_EQ(reached.size(), places.size()) << name.toStdString() << " from region " << start;
        }

        for (int i = 0; i < count; ++i) {
            // A colour point need not be the very point Find chose for its region. The test
            // therefore takes the whole region under the colour point and asks whether a choosable
            // point lies in it.
            const TFloodRegion region = TScenPicture::RegionAt(picture, points[size_t(i)].X, points[size_t(i)].Y);
            EXPECT_TRUE(std::any_of(regions.begin(), regions.end(),
                [&](const TChoosableRegion& r) { return region.Contains(r.Point.x(), r.Point.y()); }))
                << name.toStdString() << " point " << i;
        }
    }
}

} // namespace
