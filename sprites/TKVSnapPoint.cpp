// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSnapPoint.h"

#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSprite.h"

// Keeps one catch area in step with its snap manager and answers the geometry questions about it:
// which sprites it catches, where a sprite goes, and what marker to paint. Catches, PlacementFor
// and Paint read their settings through the Effective methods, which fall back first to the
// manager and then to a fixed default. A new point joins the manager found on its owner, and the
// destructor leaves it again. It starts with an empty rectangle, so it catches nothing until it is
// given a size.
TKVSnapPoint::TKVSnapPoint(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(0, 0, 0, 0);
    if (owner)
        if (auto* manager = owner->FindComponentOfType<TKVSnapManager>())
            SetManager(manager);
}

TKVSnapPoint::~TKVSnapPoint() { SetManager(nullptr); }

// RemovePoint runs while m_manager still names the old manager, and AddPoint runs once it names
// the new one. Passing the current manager changes nothing, so a point is not added twice.
void TKVSnapPoint::SetManager(TKVSnapManager* manager)
{
    if (manager == m_manager)
        return;
    if (m_manager)
        m_manager->RemovePoint(this);
    m_manager = manager;
    if (m_manager)
        m_manager->AddPoint(this);
}

// Null empties the point. A sprite that was held before is only forgotten, neither moved nor
// deleted. Setting the same sprite again returns early, so it is not pulled back into place if it
// has moved since.
void TKVSnapPoint::SetSprite(TKVSprite* sprite)
{
    if (sprite == m_sprite)
        return;
    m_sprite = sprite;
    if (!sprite)
        return;
    const QPoint place = PlacementFor(sprite->Width(), sprite->Height());
    sprite->MoveTo(place.x(), place.y());
}

void TKVSnapPoint::SetSnapAlignment(TKVSnapAlignment value)
{
    // Only the marker is repainted; a sprite already held stays where the old alignment put it.
    m_alignment = value;
    Invalidate();
}

void TKVSnapPoint::SetSnapStyle(TKVSnapStyle value)
{
    m_style = value;
    Invalidate();
}

void TKVSnapPoint::SetSnapDetect(TKVSnapDetect value)
{
    m_detect = value;
    Invalidate();
}

TKVSnapAlignment TKVSnapPoint::EffectiveAlignment() const
{
    if (m_alignment != snapAlignManager)
        return m_alignment;
    return m_manager ? m_manager->SnapAlignment() : snapAlignCentered;
}

TKVSnapStyle TKVSnapPoint::EffectiveStyle() const
{
    if (m_style != snapStyleManager)
        return m_style;
    return m_manager ? m_manager->SnapStyle() : snapStyleEllipse;
}

TKVSnapDetect TKVSnapPoint::EffectiveDetect() const
{
    if (m_detect != snapDetectManager)
        return m_detect;
    return m_manager ? m_manager->SnapDetect() : snapDetectCentered;
}

QPoint TKVSnapPoint::PlacementFor(int width, int height) const
{
    const int left = Left();
    const int top = Top();
    const int centreX = left + Width() / 2;
    const int centreY = top + Height() / 2;
    // Places the sprite's left edge so that the right edges meet. With Left 100, Width 60 and a
    // sprite 40 wide this gives 120, while centring gives 130 - 20 = 110. A sprite wider than the
    // area hangs over its left side.
    const int right = left + Width() - width;
    const int bottom = top + Height() - height;
    switch (EffectiveAlignment()) {
    case snapAlignCenteredTop:
        return { centreX - width / 2, top };
    case snapAlignCenteredBottom:
        return { centreX - width / 2, bottom };
    case snapAlignCenteredLeft:
        return { left, centreY - height / 2 };
    case snapAlignCenteredRight:
        return { right, centreY - height / 2 };
    case snapAlignTopLeft:
        return { left, top };
    case snapAlignTopRight:
        return { right, top };
    case snapAlignBottomLeft:
        return { left, bottom };
    case snapAlignBottomRight:
        return { right, bottom };
    case snapAlignManager:
    case snapAlignCentered:
        break;
    }
    return { centreX - width / 2, centreY - height / 2 };
}

bool TKVSnapPoint::Catches(int x, int y, int width, int height) const
{
    QPoint hot;
    switch (EffectiveDetect()) {
    case snapDetectdTopLeft:
        hot = { x, y };
        break;
    case snapDetectTopRight:
        hot = { x + width, y };
        break;
    case snapDetectBottomLeft:
        hot = { x, y + height };
        break;
    case snapDetectBottomRight:
        hot = { x + width, y + height };
        break;
    case snapDetectManager:
    case snapDetectCentered:
        hot = { x + width / 2, y + height / 2 };
        break;
    }
    // The offsets shift the tested spot, not the area: an offset of 5 makes a sprite count as 5
    // pixels further right.
    hot += QPoint(m_offsetX, m_offsetY);
    if (EffectiveStyle() == snapStyleRectangle)
        return Left() <= hot.x() && hot.x() < Left() + Width() && Top() <= hot.y() && hot.y() < Top() + Height();
    // Strictly inside the ellipse inscribed in the catch area.
    if (Height() == 0)
        return false;
    // This is the ellipse equation multiplied by w * w. With w 60 and h 30 the limit is 900: a
    // spot 14 below the centre gives 196 * 4 = 784 and is caught, one 15 below gives exactly 900
    // and is not. Floating point keeps the products from overflowing int.
    const long double w = Width();
    const long double h = Height();
    const long double dx = hot.x() - SnapX();
    const long double dy = hot.y() - SnapY();
    return dx * dx + dy * dy * w * w / (h * h) < w * w / 4;
}

void TKVSnapPoint::Paint(TCanvas& canvas)
{
    // The program only runs, it is never designed: markers show at run time
    // only when the manager asks for them always.
    if (!m_manager || m_manager->SnapShow() != snapShowAlways)
        return;
    const int w = Width();
    const int h = Height();
    // Marker coordinates are relative to the control, unlike those of PlacementFor. The default
    // QPoint is (0, 0), which is the top left anchor, so that case needs no branch.
    QPoint anchor;
    switch (EffectiveAlignment()) {
    case snapAlignCentered:
        anchor = { w / 2, h / 2 };
        break;
    case snapAlignCenteredTop:
        anchor = { w / 2, 0 };
        break;
    case snapAlignCenteredBottom:
        anchor = { w / 2, h };
        break;
    case snapAlignCenteredLeft:
        anchor = { 0, h / 2 };
        break;
    case snapAlignCenteredRight:
        anchor = { w, h / 2 };
        break;
    case snapAlignTopRight:
        anchor = { w, 0 };
        break;
    case snapAlignBottomLeft:
        anchor = { 0, h };
        break;
    case snapAlignBottomRight:
        anchor = { w, h };
        break;
    default:
        break;
    }
    const int ax = anchor.x();
    const int ay = anchor.y();
    canvas.Pen = TPen { clBlack, 1, TPenStyle::psSolid };
    canvas.Brush = TBrush { clWhite, TBrushStyle::bsSolid };
    canvas.MoveTo(ax - 8, ay);
    canvas.LineTo(ax + 8, ay);
    canvas.MoveTo(ax, ay - 8);
    canvas.LineTo(ax, ay + 8);
    canvas.MoveTo(ax - 6, ay - 6);
    canvas.LineTo(ax + 6, ay + 6);
    canvas.MoveTo(ax - 6, ay + 6);
    canvas.LineTo(ax + 6, ay - 6);
    canvas.Ellipse(ax - 4, ay - 4, ax + 4, ay + 4);
    if (EffectiveStyle() == snapStyleRectangle) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(w - 1, 0);
        canvas.LineTo(w - 1, h - 1);
        canvas.LineTo(0, h - 1);
        canvas.LineTo(0, 0);
    } else {
        // The brush is still solid white from the marker, and a filled ellipse would cover the
        // marker just drawn.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Ellipse(0, 0, w, h);
    }
}
