// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPresentation.h"

#include <algorithm>
#include <cmath>

TPresentation::TPresentation(QSize logical, QSize device)
    : m_logical(logical)
    , m_device(device)
{
    // With either size empty the scale stays 1 and the surface lies unscaled at the origin, so the
    // mappings back never divide by zero.
    if (logical.isEmpty() || device.isEmpty()) {
        m_target = QRect(QPoint(0, 0), logical);
        return;
    }
    const double fit = std::min(double(device.width()) / logical.width(), double(device.height()) / logical.height());
    // A whole factor keeps every logical pixel the same size on screen; only a
    // window smaller than the surface gets a fractional (shrinking) scale.
    m_scale = fit >= 1.0 ? std::floor(fit) : fit;
    // A 640 x 480 surface in a 1920 x 1000 window: the fit is min(3, 2.08), the scale 2, the
    // target 1280 x 960 at (320, 20).
    const int width = int(std::lround(logical.width() * m_scale));
    const int height = int(std::lround(logical.height() * m_scale));
    m_target = QRect((device.width() - width) / 2, (device.height() - height) / 2, width, height);
}

QPoint TPresentation::LogicalToDevice(QPoint logical) const
{
    return { m_target.left() + int(std::floor(logical.x() * m_scale)),
        m_target.top() + int(std::floor(logical.y() * m_scale)) };
}

QRect TPresentation::LogicalToDevice(const QRect& logical) const
{
    if (logical.isEmpty())
        return {};
    // Left and top round down, right and bottom round up, so device pixels covered only in part
    // are included. At scale 0.5 a rectangle from x 3, 1 wide, spans 1.5 to 2 and becomes 1 to 2.
    // The far edge is left plus width, since QRect's right() is one less.
    const int left = m_target.left() + int(std::floor(logical.left() * m_scale));
    const int top = m_target.top() + int(std::floor(logical.top() * m_scale));
    const int right = m_target.left() + int(std::ceil((logical.left() + logical.width()) * m_scale));
    const int bottom = m_target.top() + int(std::ceil((logical.top() + logical.height()) * m_scale));
    return QRect(left, top, right - left, bottom - top);
}

QPoint TPresentation::DeviceToLogical(QPoint device) const
{
    // Floor, not a cast alone: at scale 2 a point one pixel left of the target gives -0.5 and so
    // -1, outside the surface. Truncation would give 0, a pixel on it.
    return { int(std::floor((device.x() - m_target.left()) / m_scale)),
        int(std::floor((device.y() - m_target.top()) / m_scale)) };
}

QRect TPresentation::DeviceToLogical(const QRect& device) const
{
    if (device.isEmpty())
        return {};
    const int left = int(std::floor((device.left() - m_target.left()) / m_scale));
    const int top = int(std::floor((device.top() - m_target.top()) / m_scale));
    const int right = int(std::ceil((device.left() + device.width() - m_target.left()) / m_scale));
    const int bottom = int(std::ceil((device.top() + device.height() - m_target.top()) / m_scale));
    // Cut to the surface, so a device rectangle that lies wholly in the margin comes back empty.
    return QRect(left, top, right - left, bottom - top).intersected(QRect(QPoint(0, 0), m_logical));
}
