// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVLabel.h"

// Puts a single line of text inside the frame that the base class draws. The setters only store a
// value and ask for a repaint when it differs. Each paint derives the text area from the current
// edge width and the Qt flags from the current fields, so nothing has to be kept in step between
// calls.
TKVLabel::TKVLabel(TComponent* owner)
    : TKVFrame(owner)
{
}

void TKVLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

void TKVLabel::SetVerticalAlignment(TVerticalAlignment alignment)
{
    if (alignment == m_verticalAlignment)
        return;
    m_verticalAlignment = alignment;
    Invalidate();
}

void TKVLabel::SetBiDiMode(TBiDiMode mode)
{
    if (mode == m_biDiMode)
        return;
    m_biDiMode = mode;
    Invalidate();
}

void TKVLabel::Assign(const TComponent* source)
{
    // The cast also gives null for a null source or another class; then not even the frame's
    // values are copied.
    const auto* label = dynamic_cast<const TKVLabel*>(source);
    if (!label || label == this)
        return;
    TKVFrame::Assign(source);
    m_alignment = label->m_alignment;
    m_verticalAlignment = label->m_verticalAlignment;
    m_biDiMode = label->m_biDiMode;
    SetCaption(label->Caption());
    // What passes on is the choice to follow the parent, so the copy does not get the source's
    // current font as its own.
    if (label->ParentFont())
        SetParentFont(true);
    else
        SetFont(label->Font());
    Invalidate();
}

int TKVLabel::TextFlags() const
{
    // Right-to-left reading mirrors the horizontal placement.
    TAlignment alignment = m_alignment;
    if (m_biDiMode == TBiDiMode::bdRightToLeft) {
        if (alignment == TAlignment::taLeftJustify)
            alignment = TAlignment::taRightJustify;
        else if (alignment == TAlignment::taRightJustify)
            alignment = TAlignment::taLeftJustify;
    }
    // TextSingleLine makes Qt treat a line break as a space.
    int flags = Qt::TextSingleLine | Qt::TextExpandTabs;
    switch (alignment) {
    case TAlignment::taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case TAlignment::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case TAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    switch (m_verticalAlignment) {
    case TVerticalAlignment::taAlignTop:
        flags |= Qt::AlignTop;
        break;
    case TVerticalAlignment::taAlignBottom:
        flags |= Qt::AlignBottom;
        break;
    case TVerticalAlignment::taVerticalCenter:
        flags |= Qt::AlignVCenter;
        break;
    }
    return flags;
}

void TKVLabel::Paint(TCanvas& canvas)
{
    PaintFrame(canvas);
    if (Caption().isEmpty())
        return;
    const int n = EdgeWidth();
    const QRect area = ClientRect().adjusted(n, n, -n, -n);
    if (area.isEmpty())
        return;
    // The caption never spills over the edge lines.
    const QRect savedClip = canvas.ClipRect();
    // The canvas clip is in image coordinates and area in client coordinates, hence the shift by
    // Origin. Intersecting keeps a narrower clip of the caller in force.
    canvas.SetClipRect(savedClip.intersected(area.translated(canvas.Origin())));
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font = Font();
    const int flags = TextFlags();
    if (!Enabled()) {
        canvas.Font.Color = clBtnHighlight;
        // The light copy goes first, one pixel down and right, so that the shadow-coloured caption
        // lies over it.
        canvas.TextRect(area.translated(1, 1), Caption(), flags);
        canvas.Font.Color = clBtnShadow;
    } else {
        canvas.Font.Color = ControlColorToRGB(Font().Color);
    }
    canvas.TextRect(area, Caption(), flags);
    canvas.SetClipRect(savedClip);
}
