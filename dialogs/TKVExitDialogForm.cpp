// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVExitDialogForm.h"

#include "dialogs/TKVDialogStyle.h"
#include "settings/TFormTranslator.h"
#include "settings/TProgramDictionaries.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// Builds a borderless question out of a picture label and two buttons laid over it. The
// constructor styles, places and translates them at the designed size, and SetPicture may then fit
// the window to its picture. That has to happen before the dialog is shown, because the scaler
// records the design at that moment. FormShow fetches the cursors anew on each show.
TKVExitDialogForm::TKVExitDialogForm(QWidget* parent)
    : TKVDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The caption is never shown, but names the window for the window system.
    setWindowTitle(QStringLiteral("Settings"));
    TKVDialogStyle::Apply(*this);
    setFixedSize(DesignWidth, DesignHeight);

    // Created before the buttons, so that they, as later siblings, are stacked above the picture.
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, DesignWidth, DesignHeight);

    const auto makeButton = [this](const QString& text, TKVDialogStyle::TGlyph glyph, int left) {
        auto* button = new QPushButton(TKVDialogStyle::ButtonGlyph(glyph), text, this);
        button->setGeometry(left, 163, 121, 41);
        button->setIconSize(QSize(26, 26));
        // Otherwise Cancel would become the default button on getting the focus, and Enter would
        // no longer answer OK.
        button->setAutoDefault(false);
        return button;
    };
    ButtonOK = makeButton(QStringLiteral("OK"), TKVDialogStyle::TGlyph::OK, 16);
    ButtonOK->setDefault(true);
    ButtonCancel = makeButton(QStringLiteral("Cancel"), TKVDialogStyle::TGlyph::Cancel, 153);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_translator = new TFormTranslator(this, TranslateDialogText);
    m_translator->Translate();
}

TKVExitDialogForm::~TKVExitDialogForm() = default;

void TKVExitDialogForm::SetPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    Image1->setPixmap(QPixmap::fromImage(picture));
    // The buttons stay where they are, so a picture has to leave room for them at their fixed
    // places.
    Image1->setGeometry(0, 0, picture.width(), picture.height());
    setFixedSize(picture.size());
}

void TKVExitDialogForm::FormShow()
{
    setCursor(TKVDialogStyle::PointerCursor());
    ButtonOK->setCursor(TKVDialogStyle::HandCursor());
    ButtonCancel->setCursor(TKVDialogStyle::HandCursor());
}
