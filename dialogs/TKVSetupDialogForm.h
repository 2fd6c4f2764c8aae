// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings form: language, screen mode, background colour, screen saver,
// mouse speed and child drag mode of the program. It edits the caller's
// settings; language and mouse speed change live and are put back to the
// settings' values whenever the form closes, so Cancel undoes them.

#include "dialogs/TKVDialog.h"

#include <QImage>
#include <QSize>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class TFormTranslator;
class TKVProgramSettings;

class TKVSetupDialogForm : public TKVDialog {
public:
    static constexpr int DesignWidth = 489;
    static constexpr int DesignHeight = 390;

    explicit TKVSetupDialogForm(TKVProgramSettings& settings, QWidget* parent = nullptr);
    ~TKVSetupDialogForm() override;

    TKVProgramSettings& Settings() const { return m_settings; }
    // Whether OK or at least one Save was pressed.
    bool Confirmed() const { return m_confirmed; }

    // The picture beside the settings; its top-left pixel's colour is shown
    // transparent. A null image leaves the place empty.
    void SetPicture(const QImage& picture);
    // The desktop size that decides which screen modes are offered; by default
    // the size the display system recorded at start-up.
    void SetDesktopSize(const QSize& size) { m_desktopSize = size; }

    // Sets the system's pointer speed at once while the speed bar moves; by
    // default the system's mouse-speed service, when there is one.
    std::function<void(int)> ApplyMouseSpeed;

    // Copies the settings into the controls, and back.
    void SettingsToControls();
    void ControlsToSettings();

    QLabel* Image1 = nullptr;
    QGroupBox* GroupBoxLanguage = nullptr;
    QComboBox* ComboBoxLanguage = nullptr;
    QGroupBox* GroupBoxDisplay = nullptr;
    QComboBox* ComboBoxScreenMode = nullptr;
    QComboBox* ColorComboBox = nullptr;
    QLabel* LabelDesktopColor = nullptr;
    QCheckBox* CheckBoxDeacScreenSaver = nullptr;
    QGroupBox* GroupBoxMouse = nullptr;
    QLabel* LabelSlow = nullptr;
    QLabel* LabelFast = nullptr;
    QScrollBar* ScrollBarMouseSpeed = nullptr;
    QCheckBox* CheckBoxChildDrag = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void CreateControls();
    void FormActivate();
    void FillLanguageList();
    void FillScreenModeList();
    void TranslateSystemLanguageItem();
    void ComboBoxLanguageChange(int index);
    void ScrollBarMouseSpeedChange(int value);
    void ButtonOKClick();
    void ButtonSaveClick();

    TKVProgramSettings& m_settings;
    TFormTranslator* m_translator = nullptr;
    QImage m_picture;
    QSize m_desktopSize;
    bool m_confirmed = false;
    bool m_activated = false;
    bool m_fillingLists = false;
    bool m_mouseSpeedChanged = false;
};
