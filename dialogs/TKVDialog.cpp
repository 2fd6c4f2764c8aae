// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVDialog.h"

#include "dialogs/TKVDialogStyle.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QHideEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

// Shows a dialog at the scale of its host and undoes that on hiding. showEvent runs FormShow at
// the designed size, lowers HostFactor until the dialog fits the host, lets m_scaler enlarge it,
// then calls FormScaled and centres; hideEvent restores the design before FormHide. Show and hide
// events that come from the window system skip all of this.
TKVDialog::TKVDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

int TKVDialog::ScaleFactorOf(const QWidget* widget)
{
    // The cast gives null when the widget's top-level window is some other kind of window.
    const auto* dialog = widget ? dynamic_cast<const TKVDialog*>(widget->window()) : nullptr;
    return dialog ? dialog->ScaleFactor() : 1;
}

int TKVDialog::HostFactor()
{
    const TForm* host = Application().MainForm();
    if (!host)
        return 1;
    // The last visible child form wins, as a later one replaces an earlier one.
    const TForm* shown = host;
    for (const TForm* child : host->ChildForms())
        if (child->Visible())
            shown = child;
    // A scale of 1.9 counts as 1, and 0.5 is raised to 1.
    return std::max(1, int(std::floor(shown->Presentation().Scale())));
}

void TKVDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    int factor = HostFactor();
    // A dialog never grows beyond the host that it stands on.
    if (const QWidget* host = TKVDialogStyle::HostWidget(); host && factor > 1)
        while (factor > 1 && (width() * factor > host->width() || height() * factor > host->height()))
            --factor;
    m_scaler.Apply(*this, factor);
    FormScaled();
    // Centring reads width() and height(), so it has to follow the scaling.
    CentreOnHost();
}

void TKVDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    m_scaler.Restore();
    FormHide();
}

void TKVDialog::CentreOnHost()
{
    const QWidget* host = TKVDialogStyle::HostWidget();
    if (!host || host == this)
        return;
    const QPoint centre = host->mapToGlobal(QPoint(host->width() / 2, host->height() / 2));
    // The dialog's own area stands in the middle; the window system adds its
    // title bar above it.
    setGeometry(QRect(centre - QPoint(width() / 2, height() / 2), size()));
}
