// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A place on a form that can hold one sprite, such as a puzzle slot. Its
// rectangle is the catch area; the snap manager it belongs to settles a
// released sprite on the first free point that catches it, placed by the
// point's alignment.

#include "platform/TGraphicControl.h"

class TKVSprite;
class TKVSnapManager;

// The first value of the first three types means "use the manager's setting".
enum TKVSnapAlignment {
    snapAlignManager,
    snapAlignCentered,
    snapAlignCenteredTop,
    snapAlignCenteredBottom,
    snapAlignCenteredLeft,
    snapAlignCenteredRight,
    snapAlignTopLeft,
    snapAlignTopRight,
    snapAlignBottomLeft,
    snapAlignBottomRight
};
enum TKVSnapDetect {
    snapDetectManager,
    snapDetectCentered,
    snapDetectdTopLeft,
    snapDetectTopRight,
    snapDetectBottomLeft,
    snapDetectBottomRight
};
enum TKVSnapStyle { snapStyleManager, snapStyleEllipse, snapStyleRectangle };
enum TKVSnapShow { snapShowNever, snapShowDesign, snapShowAlways };

class TKVSnapPoint : public TGraphicControl {
public:
    // Joins the owner's snap manager when it has one.
    explicit TKVSnapPoint(TComponent* owner = nullptr);
    ~TKVSnapPoint() override;

    TKVSnapManager* Manager() const { return m_manager; }
    void SetManager(TKVSnapManager* manager);

    TKVSprite* Sprite() const { return m_sprite; }
    // Holds the sprite and moves it to its place by the effective alignment.
    void SetSprite(TKVSprite* sprite);

    TKVSnapAlignment SnapAlignment() const { return m_alignment; }
    void SetSnapAlignment(TKVSnapAlignment value);
    TKVSnapStyle SnapStyle() const { return m_style; }
    void SetSnapStyle(TKVSnapStyle value);
    TKVSnapDetect SnapDetect() const { return m_detect; }
    void SetSnapDetect(TKVSnapDetect value);
    TKVSnapAlignment EffectiveAlignment() const;
    TKVSnapStyle EffectiveStyle() const;
    TKVSnapDetect EffectiveDetect() const;

    // The centre of the catch area.
    int SnapX() const { return Left() + Width() / 2; }
    int SnapY() const { return Top() + Height() / 2; }
    int OffsetX() const { return m_offsetX; }
    void SetOffsetX(int value) { m_offsetX = value; }
    int OffsetY() const { return m_offsetY; }
    void SetOffsetY(int value) { m_offsetY = value; }

    // Where the point would put a sprite of the given size.
    QPoint PlacementFor(int width, int height) const;
    // Whether a dragged sprite at (X, Y) of the given size is over the catch area.
    bool Catches(int x, int y, int width, int height) const;

    void Paint(TCanvas& canvas) override;

    TNotifyEvent OnPickUp;
    TNotifyEvent OnDragTo;
    TNotifyEvent OnDraggedTo;
    TNotifyEvent OnDragFrom;
    TNotifyEvent OnDraggedFrom;

private:
    friend class TKVSnapManager;

    TKVSnapManager* m_manager = nullptr;
    TKVSprite* m_sprite = nullptr;
    TKVSnapAlignment m_alignment = snapAlignManager;
    TKVSnapStyle m_style = snapStyleManager;
    TKVSnapDetect m_detect = snapDetectManager;
    int m_offsetX = 0;
    int m_offsetY = 0;
};
