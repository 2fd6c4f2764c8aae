// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVDialogScaler.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Enlarges a window and its child widgets by a whole factor and can put them back. Apply restores
// first, records the designed values of the whole tree in m_designs with the root in front, and
// then scales from those records, so that factors do not multiply up. Restore replays the records
// through Put and empties the list; m_factor holds the factor in force.
QSize Times(QSize size, int factor)
{
    // QWIDGETSIZE_MAX (16777215) stands for no limit and must stay as it is, as must a length that
    // would reach it: at factor 3 everything from 5592405 up is left alone, while 100 becomes 300.
    const auto times = [factor](int length) { return length >= QWIDGETSIZE_MAX / factor ? length : length * factor; };
    return { times(size.width()), times(size.height()) };
}

QFont ScaledFont(QFont font, int factor)
{
    // Qt reports -1 as the pixel size of a font set in points, so the unit in which the font was
    // given is the one scaled.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * factor);
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace

QString TKVDialogScaler::ScaleStyleSheet(const QString& styleSheet, int factor)
{
    if (factor == 1 || styleSheet.isEmpty())
        return styleSheet;
    // Takes a whole or decimal number directly followed by px: at factor 2 "13px" becomes "26px",
    // while "stop:0" and "#fff4d6" stay as they are. The expression is built once and shared by
    // later calls.
    static const QRegularExpression length(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString scaled;
    qsizetype last = 0;
    for (auto it = length.globalMatch(styleSheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Text between two matches is copied unchanged; last is the end of the previous match.
        scaled += styleSheet.mid(last, match.capturedStart() - last);
        scaled += QString::number(match.captured(1).toDouble() * factor) + QStringLiteral("px");
        last = match.capturedEnd();
    }
    return scaled + styleSheet.mid(last);
}

void TKVDialogScaler::Apply(QWidget& root, int factor)
{
    // Without going back first, a second Apply would record enlarged sizes as the design, and
    // twice factor 2 would give four times the size.
    Restore();
    factor = std::max(1, factor);
    m_factor = factor;
    if (factor == 1)
        return;
    // The whole tree is recorded before the first widget is scaled, because a new font or style
    // sheet on a parent reaches its children and would spoil records taken afterwards.
    m_designs.push_back(Record(root));
    // The search goes down the whole tree; a child that is a window of its own is passed over,
    // since its place is not relative to the dialog.
    for (QWidget* child : root.findChildren<QWidget*>())
        if (!child->isWindow())
            m_designs.push_back(Record(*child));
    // Parents before children, each with its font and style sheet before its
    // place and size, which override the sizes those would give.
    for (size_t i = 0; i < m_designs.size(); ++i)
        Scale(m_designs[i], factor, i == 0);
}

void TKVDialogScaler::Restore()
{
    // The QPointer turns null when its widget is destroyed after Apply, and such an entry is
    // skipped. Index 0 is the root, as in Apply.
    for (size_t i = 0; i < m_designs.size(); ++i)
        if (m_designs[i].Widget)
            Put(m_designs[i], i == 0);
    // With the list empty, a further Restore changes no widget.
    m_designs.clear();
    m_factor = 1;
}

TKVDialogScaler::TDesign TKVDialogScaler::Record(QWidget& widget)
{
    TDesign design;
    design.Widget = &widget;
    design.Geometry = widget.geometry();
    // A fixed-size window's size is its constraint: its own size may still
    // wait for the window system to report the last change.
    if (widget.isWindow() && widget.minimumSize() == widget.maximumSize())
        design.Geometry.setSize(widget.minimumSize());
    design.MinimumSize = widget.minimumSize();
    design.MaximumSize = widget.maximumSize();
    // Tells a font set on this widget from one it inherits. An inherited font follows the parent
    // and would lose that link if it were set here.
    design.OwnFont = widget.testAttribute(Qt::WA_SetFont);
    design.Font = widget.font();
    design.StyleSheet = widget.styleSheet();
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        design.IconSize = button->iconSize();
    else if (auto* combo = qobject_cast<QComboBox*>(&widget))
        design.IconSize = combo->iconSize();
    // A label without a picture leaves Picture null, by which Scale and Put know to leave its text
    // alone.
    if (auto* label = qobject_cast<QLabel*>(&widget))
        design.Picture = label->pixmap();
    return design;
}

void TKVDialogScaler::Scale(const TDesign& design, int factor, bool isRoot)
{
    QWidget& widget = *design.Widget;
    // The font before the style sheet: setting a style sheet works out the
    // fonts below it again from this one.
    if (design.OwnFont)
        widget.setFont(ScaledFont(design.Font, factor));
    if (!design.StyleSheet.isEmpty())
        widget.setStyleSheet(ScaleStyleSheet(design.StyleSheet, factor));
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setIconSize(design.IconSize * factor);
    else if (auto* combo = qobject_cast<QComboBox*>(&widget))
        combo->setIconSize(design.IconSize * factor);
    if (auto* label = qobject_cast<QLabel*>(&widget); label && !design.Picture.isNull())
        // Whole pixels repeated, as the program's own surface is enlarged.
        label->setPixmap(
            design.Picture.scaled(design.Picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The limits go before the size, since resize and setGeometry are held within them: a dialog
    // fixed at 290 x 212 could not become 580 x 424 while its old maximum stood.
    widget.setMinimumSize(Times(design.MinimumSize, factor));
    widget.setMaximumSize(Times(design.MaximumSize, factor));
    // The root keeps its place on the screen and changes just its size. A child's place is
    // relative to its parent and grows too: (16, 163) becomes (32, 326) at factor 2.
    if (isRoot)
        widget.resize(design.Geometry.size() * factor);
    else
        widget.setGeometry(QRect(design.Geometry.topLeft() * factor, design.Geometry.size() * factor));
}

// Keeps the order of Scale for the same reasons: font, style sheet, limits, and the size last.
void TKVDialogScaler::Put(const TDesign& design, bool isRoot)
{
    QWidget& widget = *design.Widget;
    if (design.OwnFont)
        widget.setFont(design.Font);
    if (!design.StyleSheet.isEmpty())
        widget.setStyleSheet(design.StyleSheet);
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setIconSize(design.IconSize);
    else if (auto* combo = qobject_cast<QComboBox*>(&widget))
        combo->setIconSize(design.IconSize);
    if (auto* label = qobject_cast<QLabel*>(&widget); label && !design.Picture.isNull())
        label->setPixmap(design.Picture);
    widget.setMinimumSize(design.MinimumSize);
    widget.setMaximumSize(design.MaximumSize);
    if (isRoot)
        widget.resize(design.Geometry.size());
    else
        widget.setGeometry(design.Geometry);
}
