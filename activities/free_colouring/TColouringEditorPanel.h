// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colouring editor's own buttons and picture label, and what the buttons
// do with the picture: bring its own colours back, make it white, print it,
// and keep or remove the user's own colouring. In free colouring the panel
// stays hidden.

#include <QPoint>
#include <QString>

class TKVLabel;
class TKVSpeedButton;
class Tscen2;

class TColouringEditorPanel {
public:
    TColouringEditorPanel(Tscen2& form, bool editor);

    TKVSpeedButton* ButtonApplyPci = nullptr;
    TKVSpeedButton* kleurwit_knop = nullptr;
    TKVSpeedButton* ButtonPrint = nullptr;
    TKVSpeedButton* ButtonSave = nullptr;
    TKVSpeedButton* ButtonReset = nullptr;
    TKVLabel* prentnummerlabel = nullptr;

    // The picture label's line for a picture Name with Points colour points,
    // the name shortened where it would not fit inside Label.
    static QString PictureLabelCaption(const QString& name, int points, const TKVLabel& label);
    void ShowPictureName();

    void ButtonApplyPciClick();
    void kleurwit_knopClick();
    void ButtonPrintClick();
    void ButtonSaveClick();
    void ButtonResetClick();
    // Shows the buttons that apply now: Reset only for the user's own colouring.
    void ShowButtons();

private:
    TKVSpeedButton* NewButton(const QString& name, QPoint place, const QString& glyph, const char* hint);
    QString PictureName() const;
    // Whether the current picture is a colouring the user saved.
    bool CurrentPictureIsUsers() const;
    static void ShowError(const QString& text, const QString& detail);

    Tscen2& m_form;
    const bool m_editor;
};
