// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's report: one child or the whole class over a period, as a
// table per activity and two charts, with printing, a spreadsheet file of
// the rows, and deleting a child's record or all of it after a question
// that names what goes. When the record cannot be read it says so in the
// record's own words instead of showing empty figures.

#include "dialogs/TKVDialog.h"
#include "report/TReportFigures.h"
#include "report/TReportPeriod.h"

#include <QString>
#include <functional>
#include <optional>

class QChartView;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class TRecordStore;

class TReportDialog : public TKVDialog {
public:
    static constexpr int FormClientWidth = 632;
    static constexpr int FormClientHeight = 468;

    // Asks where to save the spreadsheet file, Proposed being a full path;
    // returns the chosen path, or an empty text when cancelled.
    using TFileChooser = std::function<QString(const QString& proposed)>;

    explicit TReportDialog(TRecordStore& store, QWidget* parent = nullptr);
    ~TReportDialog() override;

    // Shows the child's report (the whole class for none) and the period's.
    void SelectChild(const std::optional<QString>& childId);
    void SelectPeriod(TReportPeriod::TPreset preset);
    // The chosen days, both included.
    void SelectDays(QDate first, QDate last);

    // What the report shows now.
    std::optional<QString> ChildId() const;
    TReportPeriod Period() const;
    const TReportFigures& Figures() const { return m_figures; }
    // "Report: <child or the whole class>".
    QString Title() const;

    // The buttons' actions (also run by clicking them).
    void PrintButtonClick();
    void ExportButtonClick();
    void DeleteButtonClick();

    // Sets a file dialog up to save the spreadsheet file at Proposed.
    static void SetUpSaveDialog(QFileDialog& dialog, const QString& proposed);
    // Replaces the file dialog (an empty function restores the default).
    void SetFileChooser(TFileChooser chooser) { m_fileChooser = std::move(chooser); }

protected:
    void FormScaled() override;
    void FormHide() override;

private:
    void CreateControls();
    // Sizes the table's columns and rows and the charts for Scale, unless
    // they already are.
    void ApplyScale(int scale);
    void ShowCharts();
    void FillChildren();
    void RetranslateTexts();
    // Reads the record again and shows what it holds for the choices.
    void Refresh();
    void ShowFigures();
    void ShowProblem(const QString& problem);
    QString ChildName() const;
    QString DefaultFileChooser(const QString& proposed);

    TRecordStore& m_store;
    TReportFigures m_figures;
    TFileChooser m_fileChooser;
    int m_languageListener = 0;
    int m_scale = 1;
    bool m_filling = false;

    QLabel* m_childLabel = nullptr;
    QComboBox* m_child = nullptr;
    QLabel* m_periodLabel = nullptr;
    QComboBox* m_period = nullptr;
    QDateEdit* m_first = nullptr;
    QDateEdit* m_last = nullptr;
    QTableWidget* m_table = nullptr;
    QChartView* m_dayChart = nullptr;
    QChartView* m_timeChart = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
