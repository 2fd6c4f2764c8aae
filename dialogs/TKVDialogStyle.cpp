// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVDialogStyle.h"

#include "data/TKVResourceHelper.h"
#include "desktop/TKVCursors.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TBitmap.h"
#include "platform/TForm.h"

#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <cstdlib>

namespace {

// Every length is in pixels, fonts included, so that the dialogs enlarge as a
// whole with their style sheet.
const char* const StyleSheet = R"(
* { font-family: Arial; font-size: 13px; }
QDialog { background: #fff4d6; }
QGroupBox {
    background: #fffbef; border: 2px solid #f0a030; border-radius: 8px;
    margin-top: 7px; font-weight: bold; color: #a04800;
}
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QPushButton, QToolButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dcebff);
    border: 2px solid #3d78d8; border-radius: 10px; color: #123a80;
    font-size: 13px; font-weight: bold; padding: 2px 2px;
}
QPushButton:hover, QToolButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #bfdcff);
}
QPushButton:pressed, QToolButton:pressed, QToolButton:checked {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #a8cbff, stop:1 #e4efff);
}
QPushButton:default { border: 3px solid #1f5fc8; }
QPushButton:disabled, QToolButton:disabled { color: #9a9a9a; border-color: #b8b8b8; background: #eeeeee; }
QComboBox { background: #ffffff; border: 2px solid #9ab8e0; border-radius: 5px; padding: 1px 4px; min-height: 18px; }
QComboBox:disabled { background: #f0f0f0; color: #8a8a8a; }
QComboBox QAbstractItemView {
    background: #ffffff; color: #202020; border: 2px solid #9ab8e0; outline: 0;
    selection-background-color: #3d78d8; selection-color: #ffffff;
}
QComboBox QAbstractItemView::item { min-height: 22px; padding: 0 4px; color: #202020; }
QComboBox QAbstractItemView::item:hover { background: #bfdcff; color: #123a80; }
QComboBox QAbstractItemView::item:selected { background: #3d78d8; color: #ffffff; }
QCheckBox { color: #202020; spacing: 6px; }
QCheckBox::indicator { width: 15px; height: 15px; }
QLabel#SoundLabel { font-size: 15px; font-weight: bold; }
QLabel { color: #202020; }
)";

// The largest whole factor a dialog is enlarged by on today's screens.
constexpr int SharpFactor = 3;

// Paints one glyph in the 26 x 26 design space that ButtonGlyph asks for. The painter arrives
// already scaled, so coordinates and pen widths are in design pixels.
void DrawGlyph(QPainter& painter, TKVDialogStyle::TGlyph glyph)
{
    switch (glyph) {
    case TKVDialogStyle::TGlyph::OK: {
        QPainterPath tick;
        tick.moveTo(4, 14);
        tick.lineTo(10, 20);
        tick.lineTo(22, 5);
        // The same path is stroked twice, dark and 7 wide, then bright and 4 wide on top, which
        // leaves a dark edge of (7 - 4) / 2 = 1.5 on either side. In the other order the dark
        // stroke would hide the bright one.
        painter.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.setPen(QPen(QColor(0x3c, 0xc8, 0x3c), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        break;
    }
    case TKVDialogStyle::TGlyph::Cancel: {
        // Both strokes of the cross are drawn in the dark colour before either is drawn in the
        // bright one, so the bright strokes join in the middle with no dark edge across them.
        for (const auto& [width, color] :
            { std::pair { 7, QColor(0x8b, 0x10, 0x10) }, { 4, QColor(0xf0, 0x40, 0x30) } }) {
            painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(6, 6), QPointF(20, 20));
            painter.drawLine(QPointF(20, 6), QPointF(6, 20));
        }
        break;
    }
    case TKVDialogStyle::TGlyph::Save: {
        // A floppy disk: still the sign for "keep this" in most programs.
        painter.setPen(QPen(QColor(0x10, 0x2a, 0x60), 1.5));
        // Later shapes cover earlier ones, so the body comes first. The dark rectangle, x from 14
        // to 17, lies within the white one, x from 7 to 19, and has to follow it.
        painter.setBrush(QColor(0x3d, 0x78, 0xd8));
        painter.drawRoundedRect(QRectF(3, 3, 20, 20), 3, 3);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(7, 3.5, 12, 7));
        painter.setBrush(QColor(0x10, 0x2a, 0x60));
        painter.drawRect(QRectF(14, 5, 3, 4));
        painter.setBrush(QColor(0xe8, 0xf0, 0xff));
        painter.drawRect(QRectF(7, 14, 12, 8));
        break;
    }
    }
}

} // namespace

void TKVDialogStyle::Apply(QDialog& dialog)
{
    // Setting the font on the dialog as well as in the style sheet marks it as the dialog's own,
    // so TKVDialogScaler records and enlarges it. It is given in pixels to agree with the 13px of
    // the sheet.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    dialog.setFont(font);
    // A style sheet set on the dialog also reaches its children, including those created after
    // this call, so a form can call Apply before it builds its controls.
    dialog.setStyleSheet(QString::fromLatin1(StyleSheet));
}

QIcon TKVDialogStyle::ButtonGlyph(TGlyph glyph)
{
    // The icon holds 78 x 78 pixels for a 26 x 26 design; a button showing it at 26, or at 52 in a
    // dialog of factor 2, shrinks it.
    return QIcon(SharpPixmap(QSize(26, 26), [glyph](QPainter& painter) { DrawGlyph(painter, glyph); }));
}

QPixmap TKVDialogStyle::SharpPixmap(QSize design, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(design * SharpFactor);
    // A new pixmap has undefined contents, so without the fill the places the drawing leaves free
    // would show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here the drawing uses design coordinates: with factor 3 the point (20, 20) lands on
    // pixel (60, 60).
    painter.scale(SharpFactor, SharpFactor);
    draw(painter);
    return pixmap;
}

// A combo box does not take ownership of its delegate; making the list the parent is what frees
// it.
void TKVDialogStyle::StyleList(QComboBox& list) { list.setItemDelegate(new QStyledItemDelegate(&list)); }

QCursor TKVDialogStyle::PointerCursor()
{
    // TKVCursors supplies the number of the cursor and the application's table the cursor itself.
    // Both are asked on each call, so a form that calls this when shown gets the pointer current
    // at that moment.
    if (TKVCursors* cursors = TKVCursors::Instance())
        return Application().Cursors().Cursor(cursors->CurrentCursor());
    return QCursor(Qt::ArrowCursor);
}

QCursor TKVDialogStyle::HandCursor()
{
    if (TKVCursors* cursors = TKVCursors::Instance())
        return Application().Cursors().Cursor(cursors->HandCursor());
    return QCursor(Qt::PointingHandCursor);
}

QWidget* TKVDialogStyle::HostWidget()
{
    TForm* host = Application().MainForm();
    // Null while there is no main form. A dialog built on it then has no parent, and CentreOnHost
    // leaves its place alone.
    return host ? host->Widget() : nullptr;
}

QImage TKVDialogStyle::LoadPicture(TKVResourceHelper* helper, const QString& name)
{
    if (!helper || name.isEmpty())
        return {};
    // A missing bitmap and a failed read both end as a null image, which SetPicture of either form
    // accepts.
    try {
        std::unique_ptr<TBitmap> bitmap = helper->CreateResourceObject(name);
        return bitmap ? bitmap->Image() : QImage();
    } catch (const std::exception&) {
        // The helper has reported what it could not read; the dialog is
        // still useful without its picture.
        return {};
    }
}

QImage TKVDialogStyle::TransparentByTopLeft(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // Gives one 32-bit value per pixel whatever the source's format, which the cast of the scan
    // lines below depends on. The caller's picture is not changed.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is set to opaque on both sides of the comparison, so that colour alone decides:
    // 0x00FF00FF and 0xFFFF00FF count as equal.
    const QRgb key = image.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Matching pixels are cleared wherever they lie, also inside the drawing and not just
        // around it, so the corner's colour must not be used within the picture.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return image;
}

QString TKVDialogStyle::OnTwoLines(const QString& text)
{
    int best = -1;
    // "window on hidden desktop" has 24 characters and spaces at 6, 9 and 16; 9 is nearest to the
    // middle at 12, so it breaks after "window on". At equal distance the earlier space stays, as
    // the comparison is strict.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' ')
            && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    }
    // The line break takes the place of the space, so the second line does not start with a blank.
    return best < 0 ? text : text.left(best) + QLatin1Char('\n') + text.mid(best + 1);
}
