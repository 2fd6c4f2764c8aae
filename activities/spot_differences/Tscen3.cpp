// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/spot_differences/Tscen3.h"

#include "activities/common/TPictureLoader.h"
#include "activities/common/TScenPicture.h"
#include "activities/spot_differences/TDifferenceChoice.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TColorTable.h"
#include "data/TKVResourceHelper.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "platform/TMouse.h"
#include "platform/TTimer.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

namespace {

// Prepares two copies of one picture that differ in a few regions and lets clicks even them out
// until none differs. LoadPicture does the preparing in a fixed order: settle the colour codes,
// fill the left picture, alter some codes, fill the right picture. After that the differences
// exist only in the pixels and in the count m_differences, which the clicks, the judgement, the
// label and the help markers share. The help display is a countdown: ShowHelp starts it, timer
// ticks lower it, and a click sets it to zero so that the next tick hides the markers.
constexpr int PictureWidth = 300;
constexpr int MarkerGap = 3;
constexpr int MarkerDrop = 5;
// The highest colour code a difference may take (11 is grey).
constexpr int LastPaintCode = 11;

}

Tscen3::Tscen3(TSession& session, TComponent* owner)
    : TColouringForm(session, ScenarioNumber,
        { QStringLiteral("P1scen3.krf"), QStringLiteral("scen30ResourceHelper"), QStringLiteral("scen3de.bmp") }, owner)
{
    // The order matters: the markers are made from masterverflogo and stand below KVFrame1, so the
    // components come first. An exercise needs the pictures, the label and the markers, so it
    // starts last.
    CreateComponents();
    CreateMarkers();
    StartFirstExercise();
}

Tscen3::~Tscen3()
{
    // Nothing of the help display may run while the form goes.
    if (hulpknoptimer)
        hulpknoptimer->SetEnabled(false);
}

void Tscen3::CreateComponents()
{
    KVFrame1 = NewFrame(QStringLiteral("KVFrame1"), QRect(10, 10, 306, 286));
    KVFrame2 = NewFrame(QStringLiteral("KVFrame2"), QRect(324, 10, 306, 286));
    werksprite1 = NewPaintedPicture(QStringLiteral("werksprite1"), *KVFrame1, 6);
    werksprite2 = NewPaintedPicture(QStringLiteral("werksprite2"), *KVFrame2, 7);

    // The template CreateMarkers works from, not a marker itself: its sprite is disabled and sits
    // at x 900, past the right frame, which ends at 630.
    masterverflogo = new TKVSpriteCreator(this);
    masterverflogo->SetName(QStringLiteral("masterverflogo"));
    masterverflogo->SetResourceHelper(ScenResourceHelper);
    masterverflogo->SetResourceName(QStringLiteral("verflogo.bmp"));
    masterverflogo->SetBounds(900, 304, 0, 0);
    masterverflogo->SetLevel(11);
    masterverflogo->SetSpriteEnabled(false);

    hulpknop->SetResourceHelper(ActivityResourceHelper);
    hulpknop->SetBounds(8, 432, 60, 40);
    hulpknop->SetResourceName(QStringLiteral("hulp.bmp"));
    hulpknop->SetVisible(true);
    hulpknop->OnClick = [this](TGraphicControl*) { hulpknopClick(); };

    CreateConfirmButton(ActivityResourceHelper);
    // Everything above the pictures' lower edge is magnified.
    CreateZoom(QPoint(523, 351), Above(*KVFrame2));
    aantalkleurpunten_label = NewCountLabel(QStringLiteral("aantalkleurpunten_label"), QPoint(251, 302));

    hulpknoptimer = new TTimer(this);
    hulpknoptimer->SetName(QStringLiteral("hulpknoptimer"));
    hulpknoptimer->SetEnabled(false);
    hulpknoptimer->SetInterval(HelpInterval);
    hulpknoptimer->SetOnTimer([this](TTimer*) { hulpknoptimerTimer(); });

    // There are no pots here: a brush showing a colour would promise a choice
    // the child does not have.
    borstel->SetSpriteVisible(false);
    beertje->SetSpriteVisible(false);
}

void Tscen3::CreateMarkers()
{
    TKVSprite& master = *masterverflogo->Sprite();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const int top = KVFrame1->Top() + KVFrame1->Height() + MarkerDrop;
    for (int i = 1; i <= MaxDifferences; ++i) {
        auto* marker = new TKVSprite(&master, 0, 0);
        marker->SetVisible(false);
        marker->SetEnabled(true);
        marker->SetChildDrag(false);
        marker->SetAutoMouse(false);
        marker->SetAutoTransparent(true);
        marker->Tag = i;
        // With a marker 20 pixels wide, the third one stands (20 + 3) * 2 = 46 pixels right of the
        // frame's left edge.
        marker->MoveTo(KVFrame1->Left() + (marker->Width() + MarkerGap) * (i - 1), top);
        m_markers.push_back(marker);
    }
}

TKVSprite* Tscen3::LeftPicture() const { return werksprite1->Sprite(); }
TKVSprite* Tscen3::RightPicture() const { return werksprite2->Sprite(); }

QPoint Tscen3::LeftPicturePoint(int x, int y) const { return TScenPicture::FormPoint(*LeftPicture(), x, y, false); }

QPoint Tscen3::RightPicturePoint(int x, int y) const
{
    return TScenPicture::FormPoint(*RightPicture(), x, y, MirrorOn());
}

// Without session parameters judging is not strict; FixCodes then falls back to the picture's own
// colours.
bool Tscen3::StrictOn() const { return Session().SessionParams && Session().SessionParams->opt3_strict; }

int Tscen3::DifferenceCount(int pointCount, TKVRandom& random)
{
    if (pointCount <= 0)
        return 0;
    if (pointCount <= 4)
        return 1;
    if (pointCount <= 10)
        return random.Below(3) + 1;
    // For 12 points Below(5) gives 0 to 4, so one to five differences. ChangeCodes lowers the
    // number when fewer regions qualify.
    return random.Below(MaxDifferences) + 1;
}

TColor Tscen3::CodeColor(int code)
{
    return code >= 1 && code <= LastPaintCode ? TableColor(code) : ColorTable[ColorTableSize];
}

void Tscen3::SetInputEnabled(bool enabled)
{
    TColouringForm::SetInputEnabled(enabled);
    // While the markers show, the help button waits for them to go.
    hulpknop->SetEnabled(enabled && !hulpknoptimer->Enabled());
}

bool Tscen3::GenerateExercise()
{
    PrepareExercise();
    antwoordknop->SetVisible(true);
    HideMarkers();
    return ChooseLoadablePicture([this](const QString& name) { return LoadPicture(name); });
}

bool Tscen3::LoadPicture(const QString& name)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    int count = 0;
    TQuiloFile::TPoints points {};
    // Count and points are read into locals, so a picture rejected here or for lack of points
    // leaves ColorPoints untouched. One rejected later, for lack of a usable region, has already
    // replaced them.
    if (!TPictureLoader::Load(Session().QuiloFiles(), name, { LeftPicture(), RightPicture() }, count, points))
        return false;
    // A picture without colour points has nothing to find: the child gets
    // the next picture that has, never an exercise without a difference.
    if (count <= 0)
        return false;
    ColorPointCount = std::min(count, TQuiloFile::MaxPoints);
    ColorPoints = points;
    FixCodes();
    ColourFromCodes(*LeftPicture());
    std::vector<int> deciding = RegionDecidingPoints();
    if (deciding.empty())
        return false;
    ChangeCodes(DifferenceCount(ColorPointCount, SessionRandom()), deciding);
    // ColorPoints now holds the altered codes, which the left picture never receives. Mirroring
    // has to wait until after this fill, because the points are given in unmirrored coordinates.
    ColourFromCodes(*RightPicture());
    if (MirrorOn())
        RightPicture()->Mirror(true);
    return true;
}

void Tscen3::FixCodes()
{
    const bool pictureColours = !Session().SessionParams || Session().SessionParams->opt_picturecolors;
    for (int i = 0; i < ColorPointCount; ++i) {
        int16_t& code = ColorPoints[size_t(i)].Color;
        // Codes outside 1 to 11 are kept, and CodeColor paints them white.
        if (code < 1 || code > LastPaintCode)
            continue;
        if (pictureColours) {
            // Among the picture's own colours only grey is redrawn, as one of 1 to 10.
            if (code == LastPaintCode)
                code = int16_t(SessionRandom().Below(10) + 1);
        } else if (Pots().Count() > 0) {
            code = int16_t(Pots().ColourNumber(SessionRandom().Below(Pots().Count()) + 1));
        }
    }
}

void Tscen3::ColourFromCodes(TKVSprite& picture) const
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (int i = 0; i < ColorPointCount; ++i) {
        const TQuiloPoint& point = ColorPoints[size_t(i)];
        TScenPicture::FillAt(picture, point.X, point.Y, CodeColor(point.Color));
    }
}

std::vector<int> Tscen3::RegionDecidingPoints() const
{
    // A changed point only makes a difference when no later point paints
    // over its region, and two changed points in one region would make one
    // difference counted twice: so differences go to distinct regions, each
    // through the point painted last in it.
    std::vector<int> deciding;
    std::vector<int64_t> sizes;
    std::vector<TFloodRegion> regions;
    // Going backwards meets the deciding point of a region first. If points 0 and 3 share a
    // region, 3 is entered and 0 is then skipped as seen.
    for (int i = ColorPointCount - 1; i >= 0; --i) {
        const TQuiloPoint& point = ColorPoints[size_t(i)];
        TFloodRegion region = TScenPicture::RegionAt(*LeftPicture(), point.X, point.Y);
        if (region.Empty())
            continue;
        const bool seen = std::any_of(
            regions.begin(), regions.end(), [&](const TFloodRegion& r) { return r.Contains(point.X, point.Y); });
        if (seen)
            continue;
        // The size is read before the region is moved away. The sizes and deciding lists must grow
        // together, since SimilarInSize returns the candidates unfiltered when their lengths
        // differ.
        sizes.push_back(region.PixelCount());
        regions.push_back(std::move(region));
        deciding.push_back(i);
    }
    // Sizes 100, 150 and 5000 have the median 150, so regions of 50 to 450 pixels stay and the one
    // of 5000 is dropped.
    return TDifferenceChoice::SimilarInSize(deciding, sizes);
}

void Tscen3::ChangeCodes(int count, std::vector<int>& candidates)
{
    count = std::min(count, int(candidates.size()));
    for (int n = 0; n < count; ++n) {
        // Entries before n are already used, so the draw covers the rest: with 4 candidates and n
        // = 1, Below(3) gives 0 to 2 and pick is 1 to 3. The swap keeps a point from being drawn
        // twice, and reorders the caller's list.
        const int pick = n + SessionRandom().Below(int(candidates.size()) - n);
        std::swap(candidates[size_t(n)], candidates[size_t(pick)]);
        int16_t& code = ColorPoints[size_t(candidates[size_t(n)])].Color;
        // Starting from the old code makes the loop draw at least once, and it repeats until the
        // code really differs; otherwise a counted difference could be invisible.
        int changed = code;
        while (changed == code)
            changed = SessionRandom().Below(LastPaintCode) + 1;
        code = int16_t(changed);
    }
    SetDifferences(count);
}

void Tscen3::SetDifferences(int count)
{
    // The upper limit keeps ShowHelp within m_markers, which holds MaxDifferences sprites.
    m_differences = std::clamp(count, 0, MaxDifferences);
    aantalkleurpunten_label->SetCaption(QString::number(m_differences));
}

void Tscen3::PictureClicked(TKVSprite& picture, QPoint point)
{
    TKVSprite& other = &picture == LeftPicture() ? *RightPicture() : *LeftPicture();
    ClickPicture(picture, other, point.x(), point.y());
}

void Tscen3::ClickPicture(TKVSprite& clicked, TKVSprite& other, int x, int y)
{
    // Any click, even one on a line, ends a running help display at the next timer tick.
    m_helpCountdown = 0;
    const TKVSpriteBitmap* otherImage = TScenPicture::Image(other);
    const int width = otherImage ? otherImage->Width() : PictureWidth;
    // Mirroring is its own inverse, so one formula serves clicks on either picture: with width
    // 300, x = 10 matches 289 on the other side.
    const int otherX = MirrorOn() ? width - 1 - x : x;
    const TColor mine = TScenPicture::PixelAt(clicked, x, y);
    const TColor theirs = TScenPicture::PixelAt(other, otherX, y);
    // Lines and anything outside the pictures are never painted, nor painted with.
    const bool paintable = mine != TScenPicture::BorderColor && mine != clTransparentPixel
        && theirs != TScenPicture::BorderColor && theirs != clTransparentPixel;
    if (paintable) {
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        // Filled in only when DrawPenaltyColor succeeds. That call stands last in the strict test
        // below, so no pot is chosen unless judging is strict and there is room for another
        // difference.
        TColor penalty;
        // The two pixels alone decide whether the region still differs; no list of changed regions
        // is kept. The clicked side takes the other's colour, so either picture can be corrected.
        if (mine != theirs) {
            PlayActionSound(QStringLiteral("keyclik.wav"));
            TScenPicture::FillAt(clicked, x, y, theirs);
            SetDifferences(m_differences - 1);
        } else if (StrictOn() && m_differences < MaxDifferences && DrawPenaltyColor(theirs, penalty)) {
            PlayActionSound(QStringLiteral("keyclik.wav"));
            TScenPicture::FillAt(clicked, x, y, penalty);
            SetDifferences(m_differences + 1);
        }
    }
}

bool Tscen3::DrawPenaltyColor(TColor avoid, TColor& color)
{
    // The draw below repeats until it finds another colour, so it would never end if every pot had
    // the avoided one. This check rules that out, and also the case of no pots.
    bool possible = false;
    for (int pot = 1; pot <= Pots().Count() && !possible; ++pot)
        possible = Pots().Color(pot) != avoid;
    if (!possible)
        return false;
    do {
        // The drawn pot stays the current one after the call.
        Pots().Choose(SessionRandom().Below(Pots().Count()) + 1);
        color = Pots().Color(Pots().Current());
    } while (color == avoid);
    return true;
}

void Tscen3::JudgeExercise()
{
    if (m_differences != 0) {
        // A wrong answer therefore also counts in HelpCount. The timer is already running when the
        // judgement is shown, so SetInputEnabled keeps the help button off meanwhile.
        ShowHelp();
        ShowJudgement(false);
        return;
    }
    m_helpCountdown = 0;
    ShowJudgement(true);
}

void Tscen3::hulpknopClick()
{
    // Stops a direct call from restarting the help while the button is disabled.
    if (!hulpknop->Enabled())
        return;
    ShowHelp();
}

void Tscen3::ShowHelp()
{
    ++HelpCount;
    if (m_differences > 0) {
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        for (int i = 0; i < m_differences; ++i)
            m_markers[size_t(i)]->SetVisible(true);
    } else {
        PlayActionSound(QStringLiteral("ahem1.wav"));
    }
    // 500 in steps of 100 lasts five ticks. Asking again through a wrong answer starts the count
    // afresh.
    m_helpCountdown = HelpFull;
    hulpknop->SetEnabled(false);
    hulpknoptimer->SetEnabled(true);
}

void Tscen3::hulpknoptimerTimer()
{
    // After a click has set the countdown to 0, this gives -100 and the markers go at once.
    m_helpCountdown -= HelpStep;
    if (m_helpCountdown > 0)
        return;
    hulpknoptimer->SetEnabled(false);
    HideMarkers();
    // If the form is not waiting for input now, the button stays off until SetInputEnabled(true),
    // which finds the timer stopped.
    hulpknop->SetEnabled(GameState() == gstWaitOnInput);
}

void Tscen3::HideMarkers()
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // Hides the whole row, not just m_differences markers, because clicks may have changed that
    // count since they were shown.
    for (TKVSprite* marker : m_markers)
        marker->SetVisible(false);
}

void Tscen3::FormKeyDown(int& key, TShiftState shift)
{
    // Esc leaves the activity: the help display stops before the host closes it.
    if (key == VK_ESCAPE) {
        hulpknoptimer->SetEnabled(false);
        HideMarkers();
    }
    TColouringForm::FormKeyDown(key, shift);
}
