// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher options dialog: which paint colours the activities offer, the
// picture's own colours, mirror, zoom, score, the strictness of activity 3
// and the puzzle sizes, with Save, Save as and Open of options files. It edits
// a working copy of the session options; only Save and Save as hand them to
// the session, so OK and Cancel both drop what was not saved. On a page of its
// own the teacher adds drawings of their own as pictures, and removes them;
// these take effect at once, whatever button closes the form.

#include "data/TDrawingImport.h"
#include "dialogs/TKVDialog.h"
#include "platform/TForm.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TChildrenPage;
class TSessionParams;

class TSession;

class TSetupProgForm : public TKVDialog {
public:
    // fdSave and fdOpen ask for an options file, fdDrawing for a drawing to add.
    enum class TFileDialogKind { fdSave, fdOpen, fdDrawing };
    // Asks the teacher for a file, starting in Folder with FileName proposed;
    // returns the chosen full path, or an empty text when cancelled. The
    // default shows the platform's file dialogs; tests install their own.
    using TFileChooser = std::function<QString(TFileDialogKind kind, const QString& folder, const QString& fileName)>;
    // Turns the drawing file at Path into a picture; TDrawingImport::FromFile
    // unless tests install their own.
    using TDrawingImporter = std::function<TDrawingImport::TResult(const QString& path)>;

    static constexpr int FormClientWidth = 623;
    static constexpr int FormClientHeight = 427;

    // Made once by the host for the session it edits (TSession::OptionsForm);
    // the host's window (if any) is the Qt parent.
    explicit TSetupProgForm(TSession& session, QWidget* parent = nullptr);
    ~TSetupProgForm() override;

    // Shows the form modally, centred on the host, editing a copy of the
    // session options; returns mrOk or mrCancel.
    TModalResult ShowModal();
    // The form's caption in the current language.
    static QString CaptionText();

    // The options being edited while the form is shown; nullptr otherwise.
    TSessionParams* WorkingOptions() const { return m_workingOptions.get(); }

    // Two-way sync: the options take the controls' states, then the controls
    // show the options. Runs whenever the application becomes idle while the
    // form is shown.
    void ApplicationEvents1Idle();

    // The page of the children and whether Start asks who is playing.
    TChildrenPage* ChildrenPage() const { return m_childrenPage; }

    // The buttons' actions (also run by clicking them).
    void SaveButtonClick();
    void SaveAsButtonClick();
    void LoadButtonClick();
    // Asks for a drawing, imports it and adds it to the pictures, telling the
    // teacher its name or why it could not be added.
    void AddDrawingButtonClick();
    // Removes the drawing selected in the list, after asking.
    void RemoveDrawingButtonClick();
    // Opens the teacher's report on the session's record of exercises.
    void ReportButtonClick();
    // The picture name of the drawing added last while the form was shown
    // this time; empty when none was added.
    QString LastAddedDrawing() const { return m_lastAddedDrawing; }

    // Save's work on given options: the picture selection goes into them, the
    // session takes them and they are written to OptionsDir + OptionsFileName.
    // Shows a message and returns false when the file could not be written.
    static bool SaveOptions(TSession& session, TSessionParams& options);

    // Replaces the file dialogs (an empty function restores the default).
    void SetFileChooser(TFileChooser chooser);
    // Replaces the drawing import (an empty function restores the default).
    void SetDrawingImporter(TDrawingImporter importer);

    // Options file name rule: the extension (the text after the last "." of
    // the name part) becomes "ksf", or ".ksf" is added when there is none.
    static QString ForceOptionsExtension(const QString& fileName);

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void CreateControls();
    QWidget* CreateGlobalPage();
    QWidget* CreateScenarioPage();
    QWidget* CreateDrawingsPage();
    // The list shows the drawings the teacher added; Selected stays selected.
    void FillDrawingList(const QString& selected = {});
    void UpdateDrawingButtons();
    void CreateButtons();
    void ApplyStyle();
    void ApplyCursors();
    void RetranslateTexts();
    void FitTabs();

    void FormActivate();
    void FormDeactivate();
    void ControlsToOptions();
    void OptionsToControls();
    void RzCheckBox1Click(QCheckBox* clicked);
    void cb3x4Click(QCheckBox* clicked);

    // Save of the working options, with the controls' last clicks.
    bool SaveWorkingOptions();
    QString ChooseFile(TFileDialogKind kind) const;
    QString DefaultFileChooser(TFileDialogKind kind, const QString& folder, const QString& fileName) const;
    QStringList FileDialogFilters(TFileDialogKind kind) const;

    TSession& m_session;
    std::unique_ptr<TSessionParams> m_workingOptions;
    TFileChooser m_fileChooser;
    TDrawingImporter m_drawingImporter;
    // Where the drawing dialog starts: the folder of the last drawing chosen.
    QString m_drawingFolder;
    QString m_lastAddedDrawing;
    int m_languageListener = 0;
    bool m_idleConnected = false;

    QTabWidget* m_pages = nullptr;
    QWidget* m_globalPage = nullptr;
    QWidget* m_scenarioPage = nullptr;
    QGroupBox* m_colourGroup = nullptr;
    QGroupBox* m_useColoursGroup = nullptr;
    QGroupBox* m_mirrorGroup = nullptr;
    QGroupBox* m_toolsGroup = nullptr;
    QGroupBox* m_puzzleGroup = nullptr;
    QGroupBox* m_scenario3Group = nullptr;
    QWidget* m_drawingsPage = nullptr;
    QGroupBox* m_drawingsGroup = nullptr;
    QListWidget* DrawingList = nullptr;
    QPushButton* AddDrawingButton = nullptr;
    QPushButton* RemoveDrawingButton = nullptr;
    QLabel* DrawingsHint = nullptr;
    TChildrenPage* m_childrenPage = nullptr;
    // Index 0 unused: RzCheckBox1 .. RzCheckBox10 and the colour frames above them.
    std::array<QCheckBox*, 11> m_colourBoxes {};
    std::array<QFrame*, 11> m_colourFrames {};
    QRadioButton* RzRadioButton6 = nullptr;
    QRadioButton* RzRadioButton7 = nullptr;
    QCheckBox* RzCheckBox11 = nullptr;
    QCheckBox* RzCheckBox12 = nullptr;
    QCheckBox* Rz_score = nullptr;
    QCheckBox* cb3x4 = nullptr;
    QCheckBox* cb4x4 = nullptr;
    QCheckBox* cb4x5 = nullptr;
    QCheckBox* cb5x5 = nullptr;
    QRadioButton* rb_tolerant = nullptr;
    QRadioButton* rb_strict = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* SaveAsButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* ReportButton = nullptr;
};
