// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A modal dialog of the program. Each time it is shown it takes the scale at
// which the host shows the program's surface (twice the designed size in a
// full screen of twice the surface) and stands centred on the host, so it
// looks like part of what is behind it in every screen mode.

#include "dialogs/TKVDialogScaler.h"

#include <QDialog>

class TKVDialog : public QDialog {
public:
    explicit TKVDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The whole factor the dialog is shown at; 1 while it is hidden.
    int ScaleFactor() const { return m_scaler.Factor(); }
    // The factor of the dialog a widget belongs to; 1 outside such a dialog.
    static int ScaleFactorOf(const QWidget* widget);
    // The whole factor at which the host shows the program's surface: that
    // of the form shown inside the host, else the host's own; 1 without host.
    static int HostFactor();

protected:
    // Run each time the dialog is shown or hidden by the program (not by the
    // window system restoring it), at the designed size: the dialog is
    // scaled and centred after FormShow and back at its design before
    // FormHide.
    virtual void FormShow() { }
    virtual void FormHide() { }
    // Run once the dialog took its scale, for what the scaler cannot know of
    // (sizes a widget keeps in its own terms, such as a table's columns).
    virtual void FormScaled() { }

    void showEvent(QShowEvent* event) final;
    void hideEvent(QHideEvent* event) final;

private:
    void CentreOnHost();

    TKVDialogScaler m_scaler;
};
