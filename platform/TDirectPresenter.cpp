// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TDirectPresenter.h"

#include "platform/TPresentation.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Window images that an opaque 32-bit pixel can be written into as it is.
bool TakesOpaquePixels(QImage::Format format)
{
    // At full alpha the premultiplied and plain forms of a pixel are the same word, so one copy
    // serves all three formats.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// True when part of Rect, given in Widget's coordinates, may not show on the
// window: a visible widget that Qt draws after this one (a child, or a
// sibling of it or of one of its parents stacked above) overlaps it, or a
// parent cuts it off.
bool MightBeHidden(const QWidget& widget, const QRect& rect)
{
    // Only bounding rectangles are compared, so a masked or transparent widget counts as covering.
    // The answer errs towards true, which merely costs a normal repaint.
    for (const QObject* child : widget.children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (other && other->isVisible() && !other->isWindow() && other->geometry().intersects(rect))
            return true;
    }
    const QWidget* level = &widget;
    QRect area = rect;
    while (!level->isWindow()) {
        const QWidget* parent = level->parentWidget();
        if (!parent)
            return true;
        // Moves the rectangle into the parent's coordinates: 5,5 in a widget placed at 20,10
        // becomes 25,15. The siblings checked next are those later in the child list, which Qt
        // stacks higher.
        area.translate(level->pos());
        if (!parent->rect().contains(area))
            return true;
        const QObjectList& siblings = parent->children();
        const auto self = std::find(siblings.begin(), siblings.end(), level);
        for (auto it = self == siblings.end() ? siblings.end() : self + 1; it != siblings.end(); ++it) {
            const auto* other = qobject_cast<const QWidget*>(*it);
            if (other && other->isVisible() && !other->isWindow() && other->geometry().intersects(area))
                return true;
        }
        level = parent;
    }
    return false;
}

}

bool TDirectPresenter::Present(
    QWidget& widget, const QImage& surface, const TPresentation& presentation, const QRect& logical)
{
    const QRect shown = logical.intersected(surface.rect());
    if (shown.isEmpty() || !widget.isVisible() || !widget.updatesEnabled() || surface.format() != QImage::Format_RGB32)
        return false;
    // A scale of 1.5 truncates to 1 and fails the comparison, and 0.5 truncates to 0, so only
    // whole factors from 1 up pass.
    const int factor = int(presentation.Scale());
    if (factor < 1 || double(factor) != presentation.Scale())
        return false;
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store || handle->devicePixelRatio() != 1.0)
        return false;

    // A logical 10 x 4 at factor 3 has to give exactly 30 x 12 here, because WriteEnlarged works
    // out its extent from the factor alone and checks no bounds.
    const QRect device = presentation.LogicalToDevice(shown);
    if (device.size() != shown.size() * factor || !widget.rect().contains(device) || MightBeHidden(widget, device))
        return false;
    const QRect inWindow = device.translated(widget.mapTo(top, QPoint()));
    if (!QRect(QPoint(), store->size()).contains(inWindow))
        return false;

    const QRegion region(inWindow);
    store->beginPaint(region);
    QPaintDevice* paintDevice = store->paintDevice();
    auto* image
        = paintDevice && paintDevice->devType() == QInternal::Image ? static_cast<QImage*>(paintDevice) : nullptr;
    const bool fits = image && TakesOpaquePixels(image->format()) && image->devicePixelRatio() == 1.0
        && image->rect().contains(inWindow);
    if (fits)
        WriteEnlarged(*image, surface, shown, factor, inWindow.topLeft());
    // Has to pair with beginPaint even when the image didn't fit, so it comes before the early
    // return.
    store->endPaint();
    if (!fits)
        return false;
    store->flush(region, handle);
    return true;
}

void TDirectPresenter::WriteEnlarged(
    QImage& window, const QImage& surface, const QRect& logical, int factor, QPoint place)
{
    const size_t width = size_t(logical.width()) * size_t(factor);
    // One writable access: every scanLine() call checks whether to detach.
    uchar* bits = window.bits();
    const qsizetype bytesPerLine = window.bytesPerLine();
    const auto windowRow = [&](int row) { return reinterpret_cast<uint32_t*>(bits + row * bytesPerLine) + place.x(); };
    const uchar* surfaceBits = surface.constBits();
    const qsizetype surfaceBytesPerLine = surface.bytesPerLine();
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(surfaceBits + y * surfaceBytesPerLine) + logical.left();
        // With factor 3, a rectangle starting at row 10 and place.y() at 40, surface row 12 fills
        // window rows 46 to 48.
        const int firstRow = place.y() + (y - logical.top()) * factor;
        uint32_t* first = windowRow(firstRow);
        if (factor == 1) {
            std::memcpy(first, from, width * sizeof(uint32_t));
            continue;
        }
        for (int x = 0; x < logical.width(); ++x)
            std::fill_n(first + x * factor, factor, from[x]);
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(windowRow(firstRow + copy), first, width * sizeof(uint32_t));
    }
}
