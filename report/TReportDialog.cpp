// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/TReportDialog.h"

#include "dialogs/TKVDialogStyle.h"
#include "platform/TDialogs.h"
#include "platform/TPicturePrinter.h"
#include "records/TRecordStore.h"
#include "report/TReportCharts.h"
#include "report/TReportCsv.h"
#include "report/TReportLocale.h"
#include "report/TReportPrinter.h"
#include "report/TReportTable.h"
#include "settings/TProgramDictionaries.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <algorithm>

namespace {

// The period list: the presets in this order, then the chosen days.
constexpr TReportPeriod::TPreset Presets[] = { TReportPeriod::TPreset::rpToday, TReportPeriod::TPreset::rpThisWeek,
    TReportPeriod::TPreset::rpThisMonth, TReportPeriod::TPreset::rpEverything };
// The index after the last preset: 4 with the four above. The period list therefore has five
// entries, 0 to 4, and Period() looks up every index below this one in Presets.
constexpr int ChosenDays = int(std::size(Presets));
// An index into Presets, here rpThisMonth, the same preset CreateControls takes for the first
// dates.
constexpr int PeriodPresetShown = 2;

// Positions and sizes are in pixels at scale 1. The charts end at 256 + 164 = 420, which leaves 4
// above the buttons.
constexpr int ButtonTop = 424;
constexpr int HeaderHeight = 32;
constexpr int NumberColumnWidth = 80;
constexpr int RowHeight = 19;
constexpr int ButtonHeight = 38;

// The look of the teacher options, whose part this dialog is.
QString StyleSheet()
{
    return QStringLiteral(R"(
QDialog#ReportDialog { background: #FFF8E1; }
QWidget { font-family: "Verdana", "DejaVu Sans", sans-serif; font-size: 13px; color: #263238; }
QLabel#ReportProblem { font-size: 15px; background: #FFFFFF; border: 2px solid #EF5350; border-radius: 10px;
                       padding: 12px; }
QTableWidget { background: #FFFFFF; border: 2px solid #64B5F6; border-radius: 6px; font-size: 12px;
               gridline-color: #E0E0E0; }
QHeaderView { font-weight: bold; font-size: 11px; }
QHeaderView::section { background: #BBDEFB; border: none; padding: 1px; }
QDateEdit, QComboBox { font-size: 12px; }
QChartView { background: transparent; border: none; }
QDialog#ReportDialog > QPushButton, QMessageBox QPushButton { font-size: 14px; font-weight: bold; color: #FFFFFF; background: #42A5F5;
              border: 2px solid #1E88E5; border-radius: 12px; }
QDialog#ReportDialog > QPushButton:hover, QMessageBox QPushButton:hover { background: #64B5F6; }
QDialog#ReportDialog > QPushButton:pressed, QMessageBox QPushButton:pressed { background: #1E88E5; }
QDialog#ReportDialog > QPushButton:default, QMessageBox QPushButton:default { background: #66BB6A; border-color: #43A047; }
QDialog#ReportDialog > QPushButton#DeleteButton { background: #EF5350; border-color: #E53935; }
QDialog#ReportDialog > QPushButton#DeleteButton:hover { background: #E57373; }
QDialog#ReportDialog > QPushButton:disabled, QMessageBox QPushButton:disabled { background: #B0BEC5; border-color: #90A4AE; }
QMessageBox { background: #FFF8E1; }
QMessageBox QPushButton { min-width: 90px; min-height: 34px; padding: 0 14px; }
)");
}

// A file name without the characters file systems refuse.
QString SafeFileName(QString name)
{
    // Control characters are replaced too, and simplified() then joins the blanks this leaves:
    // "Report: Anna" becomes "Report Anna".
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = u' ';
    return name.simplified();
}

}

// The order matters. The controls must exist before they get texts, the style must be set before
// RetranslateTexts measures the headings in its font, and the list of children must be filled
// before the first Refresh reads the choice. The store is kept by reference and must outlive the
// dialog.
TReportDialog::TReportDialog(TRecordStore& store, QWidget* parent)
    : TKVDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(FormClientWidth, FormClientHeight);
    CreateControls();
    setStyleSheet(StyleSheet());
    RetranslateTexts();
    FillChildren();
    Refresh();
    // The figures are shown again as well, because the charts take their titles and labels in the
    // current language when they are built.
    m_languageListener = TProgramDictionaries::Instance().AddLanguageListener([this] {
        RetranslateTexts();
        Refresh();
    });
}

// The listener holds a pointer to this dialog, so it must be gone before the dialog is.
TReportDialog::~TReportDialog() { TProgramDictionaries::Instance().RemoveLanguageListener(m_languageListener); }

// Builds everything without texts, which RetranslateTexts fills in. The signals are connected
// last, so that setting the first period and dates does not call Refresh before the dialog is
// complete.
void TReportDialog::CreateControls()
{
    m_childLabel = new QLabel(this);
    m_childLabel->setGeometry(8, 8, 62, 28);
    m_child = new QComboBox(this);
    m_child->setObjectName(QStringLiteral("ReportChild"));
    m_child->setGeometry(70, 8, 136, 28);
    m_periodLabel = new QLabel(this);
    m_periodLabel->setGeometry(212, 8, 68, 28);
    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("ReportPeriod"));
    m_period->setGeometry(280, 8, 140, 28);
    // Empty entries for the presets and the chosen days; RetranslateTexts names them by index.
    for (int i = 0; i <= ChosenDays; ++i)
        m_period->addItem(QString());
    m_period->setCurrentIndex(PeriodPresetShown);
    const TReportPeriod month = TReportPeriod::Preset(TReportPeriod::TPreset::rpThisMonth, QDate::currentDate());
    const auto makeDate = [this](QDate date, int x) {
        auto* edit = new QDateEdit(date, this);
        edit->setCalendarPopup(true);
        edit->setGeometry(x, 8, 100, 28);
        return edit;
    };
    m_first = makeDate(month.First, 424);
    m_last = makeDate(month.Last, 526);

    // One row for each activity and one for the total. The first column holds names and the other
    // five hold numbers.
    m_table = new QTableWidget(TActivityNames::Count + 1, 6, this);
    m_table->setObjectName(QStringLiteral("ReportTable"));
    // The height holds the heading, nine rows and 4 pixels for the frame: 32 + 171 + 4 = 207. The
    // table thus ends at 251, just above the charts at 256. The scroll bars are switched off
    // below, so a row beyond that height could not be reached.
    m_table->setGeometry(8, 44, 616, HeaderHeight + 9 * RowHeight + 4);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_table->horizontalHeader()->setFixedHeight(HeaderHeight);
    // The first column takes what the five fixed ones leave: 616 - 5 * 80 = 216 pixels, less the
    // frame.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 6; ++column) {
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        m_table->setColumnWidth(column, NumberColumnWidth);
    }
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const auto makeChart = [this](int x) {
        auto* view = new QChartView(this);
        view->setRenderHint(QPainter::Antialiasing);
        view->setGeometry(x, 256, 306, 164);
        return view;
    };
    m_dayChart = makeChart(8);
    m_timeChart = makeChart(318);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ReportProblem"));
    // Covers the place of the table and the charts, from 44 to 420; ShowProblem and ShowFigures
    // show either this label or those.
    m_problem->setGeometry(8, 44, 616, 376);
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->hide();

    const auto makeButton = [this](const char* name, int x, int width) {
        auto* button = new QPushButton(this);
        // The style sheet finds the delete button by this name to colour it red.
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, ButtonTop, width, ButtonHeight);
        // Buttons in a dialog become the default one when they get the focus, unless this is off.
        // Close so stays the default, and Enter does not start a deletion because that button was
        // used last.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    m_printButton = makeButton("PrintButton", 8, 140);
    m_exportButton = makeButton("ExportButton", 154, 170);
    m_deleteButton = makeButton("DeleteButton", 330, 150);
    m_closeButton = makeButton("CloseButton", 486, 138);
    m_closeButton->setDefault(true);

    connect(m_child, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(m_period, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    // A changed date moves the period list to the chosen days. m_filling keeps the list's own
    // signal from refreshing, so the store is read once and not twice; it also makes this handler
    // ignore dates that the dialog sets itself.
    const auto daysChanged = [this] {
        if (m_filling)
            return;
        m_filling = true;
        m_period->setCurrentIndex(ChosenDays);
        m_filling = false;
        Refresh();
    };
    connect(m_first, &QDateEdit::dateChanged, this, daysChanged);
    connect(m_last, &QDateEdit::dateChanged, this, daysChanged);
    connect(m_printButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the children anew and keeps the choice where it can. Clearing and filling the list changes
// its index and would refresh at each step, so m_filling holds that back; the caller refreshes
// afterwards.
void TReportDialog::FillChildren()
{
    m_filling = true;
    // Asked before clear(), which would lose it.
    const std::optional<QString> chosen = ChildId();
    m_child->clear();
    m_child->addItem(TranslateText(QStringLiteral("The whole class")));
    std::vector<TChild> children = m_store.Children();
    std::sort(children.begin(), children.end(),
        [](const TChild& a, const TChild& b) { return QString::localeAwareCompare(a.Name, b.Name) < 0; });
    for (const TChild& child : children)
        m_child->addItem(child.Name, child.Id);
    // A child no longer in the list gives -1, which becomes 0, the whole class.
    const int index = chosen ? m_child->findData(*chosen) : 0;
    m_child->setCurrentIndex(std::max(index, 0));
    m_filling = false;
}

void TReportDialog::RetranslateTexts()
{
    setWindowTitle(TranslateText(QStringLiteral("Report")));
    m_childLabel->setText(TranslateText(QStringLiteral("Child:")));
    m_periodLabel->setText(TranslateText(QStringLiteral("Period:")));
    // In the order of Presets, with the chosen days last; the loop below needs exactly ChosenDays
    // + 1 texts.
    const char* const periods[]
        = { N_("Today"), N_("This week"), N_("This month"), N_("Everything"), N_("These days") };
    for (int i = 0; i <= ChosenDays; ++i)
        m_period->setItemText(i, TranslateText(QString::fromUtf8(periods[i])));
    // The constructor calls this before FillChildren, while the list is still empty.
    if (m_child->count() > 0)
        m_child->setItemText(0, TranslateText(QStringLiteral("The whole class")));
    const QString dateFormat = TReportLocale::Current().dateFormat(QLocale::ShortFormat);
    m_first->setDisplayFormat(dateFormat);
    m_last->setDisplayFormat(dateFormat);
    // A heading too long for its column goes on two lines.
    QStringList header = TReportTable::Header();
    // The style sheet's font reaches the heading only when it is polished; measured earlier, the
    // widths would be those of another font.
    m_table->horizontalHeader()->ensurePolished();
    const QFontMetrics metrics(m_table->horizontalHeader()->font());
    // Column 0 is left out, since it stretches. At scale 1 a number column is 80 wide, so a
    // heading wider than 76 pixels is split.
    for (qsizetype column = 1; column < header.size(); ++column)
        if (metrics.horizontalAdvance(header[column]) > m_table->columnWidth(int(column)) - 4)
            header[column] = TKVDialogStyle::OnTwoLines(header[column]);
    m_table->setHorizontalHeaderLabels(header);
    m_printButton->setText(TranslateText(QStringLiteral("Print…")));
    m_exportButton->setText(TranslateText(QStringLiteral("Spreadsheet…")));
    m_deleteButton->setText(TranslateText(QStringLiteral("Delete…")));
    m_closeButton->setText(TranslateText(QStringLiteral("Close")));
}

// An id not in the list changes nothing. Refresh follows from the list's signal, which comes only
// when the index really changes.
void TReportDialog::SelectChild(const std::optional<QString>& childId)
{
    const int index = childId ? m_child->findData(*childId) : 0;
    if (index >= 0)
        m_child->setCurrentIndex(index);
}

// Relies on the list having the order of Presets. A preset that is not among them would give
// ChosenDays, the position after the last.
void TReportDialog::SelectPeriod(TReportPeriod::TPreset preset)
{
    m_period->setCurrentIndex(int(std::find(std::begin(Presets), std::end(Presets), preset) - std::begin(Presets)));
}

void TReportDialog::SelectDays(QDate first, QDate last)
{
    // Without this, setting the first date would already refresh, with the old last date.
    m_filling = true;
    m_first->setDate(first);
    m_last->setDate(last);
    m_filling = false;
    // Setting the index the list already has sends no signal, so Refresh must be called here;
    // otherwise the change of index calls it.
    if (m_period->currentIndex() == ChosenDays)
        Refresh();
    else
        m_period->setCurrentIndex(ChosenDays);
}

// Nothing stands for the whole class, which is entry 0, and also for a list still empty, whose
// index is -1. The other entries carry the child's id as their data, so two children of the same
// name stay apart.
std::optional<QString> TReportDialog::ChildId() const
{
    if (m_child->currentIndex() <= 0)
        return std::nullopt;
    return m_child->currentData().toString();
}

TReportPeriod TReportDialog::Period() const
{
    const int index = m_period->currentIndex();
    if (index >= 0 && index < ChosenDays)
        return TReportPeriod::Preset(Presets[index], QDate::currentDate());
    // The two dates may be chosen in either order: the 20th and the 5th give the 5th to the 20th.
    return { std::min(m_first->date(), m_last->date()), std::max(m_first->date(), m_last->date()) };
}

QString TReportDialog::ChildName() const
{
    return ChildId() ? m_child->currentText() : TranslateText(QStringLiteral("The whole class"));
}

QString TReportDialog::Title() const
{
    return TranslateText(QStringLiteral("Report: %s")).replace(QStringLiteral("%s"), ChildName());
}

// The one way from the choices to the screen: it reads the store for the chosen child and period,
// then shows either the figures or the store's problem. While m_filling is set it does nothing, so
// whoever sets the flag must clear it and refresh when needed.
void TReportDialog::Refresh()
{
    if (m_filling)
        return;
    const bool chosenDays = m_period->currentIndex() == ChosenDays;
    m_first->setEnabled(chosenDays);
    m_last->setEnabled(chosenDays);
    const TReportPeriod period = Period();
    // A preset without a valid first day leaves the dates as they were.
    if (!chosenDays && period.First.isValid()) {
        // The days edits show the preset's days, a start for choosing others.
        m_filling = true;
        m_first->setDate(period.First);
        m_last->setDate(period.Last);
        m_filling = false;
    }
    const std::vector<TExerciseRecord> rows = m_store.Exercises(period.Query(ChildId()));
    // Asked after the read, because a store that fails answers with no rows, which alone would
    // look like a period without exercises.
    if (const QString problem = m_store.Problem(); !problem.isEmpty()) {
        // Emptied so that a later ShowCharts, as after a change of scale, does not draw the
        // figures of an earlier choice.
        m_figures = {};
        ShowProblem(problem);
        return;
    }
    m_figures = TReportFigures::Compute(rows, period);
    ShowFigures();
}

void TReportDialog::ShowFigures()
{
    m_problem->hide();
    for (QWidget* widget : std::initializer_list<QWidget*> { m_table, m_dayChart, m_timeChart })
        widget->show();
    for (QPushButton* button : { m_printButton, m_exportButton, m_deleteButton })
        button->setEnabled(true);
    const std::vector<QStringList> rows = TReportTable::Rows(m_figures);
    for (int row = 0; row < int(rows.size()); ++row) {
        // The last row is the total and is set off in bold on a coloured ground.
        const bool total = row + 1 == int(rows.size());
        for (int column = 0; column < rows[size_t(row)].size(); ++column) {
            auto* item = new QTableWidgetItem(rows[size_t(row)][column]);
            item->setTextAlignment(Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignHCenter));
            if (total) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
                item->setBackground(QColor(0xFF, 0xEC, 0xB3));
            }
            // The table owns its items and deletes the one that was in this cell, so nothing piles
            // up from one refresh to the next.
            m_table->setItem(row, column, item);
        }
    }
    ShowCharts();
}

void TReportDialog::ShowCharts()
{
    for (auto [view, chart] : { std::pair { m_dayChart, TReportCharts::ExercisesPerDay(m_figures, m_scale) },
             std::pair { m_timeChart, TReportCharts::TimePerExercise(m_figures, m_scale) } }) {
        // setChart hands the earlier chart back to the caller, so it is fetched before and deleted
        // after; otherwise each refresh would leave two charts behind.
        QChart* previous = view->chart();
        view->setChart(chart);
        delete previous;
    }
}

void TReportDialog::FormScaled() { ApplyScale(ScaleFactor()); }

void TReportDialog::FormHide() { ApplyScale(1); }

void TReportDialog::ApplyScale(int scale)
{
    // The table and the charts are built at one scale; showing or hiding at
    // the same scale leaves them as they are.
    if (scale == m_scale)
        return;
    // Stored before ShowCharts, which builds the new charts at m_scale. They are drawn from
    // m_figures, so a change of scale does not read the store again.
    m_scale = scale;
    m_table->verticalHeader()->setDefaultSectionSize(RowHeight * m_scale);
    for (int column = 1; column < m_table->columnCount(); ++column)
        m_table->setColumnWidth(column, NumberColumnWidth * m_scale);
    ShowCharts();
}

void TReportDialog::ShowProblem(const QString& problem)
{
    for (QWidget* widget : std::initializer_list<QWidget*> { m_table, m_dayChart, m_timeChart })
        widget->hide();
    for (QPushButton* button : { m_printButton, m_exportButton })
        button->setEnabled(false);
    m_problem->setText(problem);
    m_problem->show();
}

void TReportDialog::PrintButtonClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(SafeFileName(Title()));
    // A landscape page gives the table and the charts side by side the most room.
    TPicturePrinter::ChooseOrientation(printer, QSize(297, 210));
    if (!TPicturePrinter::ExecuteDialog(printer, this))
        return;
    // Prints the figures of the last refresh, those on the screen, without asking the store again.
    if (!TReportPrinter::Print(printer, Title(), Period().Text(), m_figures)) {
        QString message = TranslateText(QStringLiteral("The report could not be printed."));
        if (!printer.outputFileName().isEmpty())
            message += QStringLiteral("\n\n") + printer.outputFileName();
        MessageDlg(message, TMsgDlgType::mtError, mbOK);
    }
}

void TReportDialog::ExportButtonClick()
{
    // A home without a documents folder proposes the home itself.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    const QString proposed = QDir(folder).filePath(SafeFileName(Title()) + QStringLiteral(".csv"));
    // A chooser set in m_fileChooser takes the place of the file dialog. Either one answers with
    // an empty path when nothing was chosen, and then nothing is written.
    const QString path = m_fileChooser ? m_fileChooser(proposed) : DefaultFileChooser(proposed);
    if (path.isEmpty())
        return;
    // The file needs the single rows, while the dialog keeps only the figures, so they are read
    // again. The problem is looked at before saving, so that a failed read does not replace a good
    // file with an empty table.
    const std::vector<TExerciseRecord> rows = m_store.Exercises(Period().Query(ChildId()));
    QString error = m_store.Problem();
    if (error.isEmpty())
        error = TReportCsv::Save(path, TReportCsv::Document(rows, m_store.Children()));
    if (!error.isEmpty())
        MessageDlg(
            TranslateText(QStringLiteral("The spreadsheet file was not saved.")) + QStringLiteral("\n\n") + error,
            TMsgDlgType::mtError, mbOK);
}

void TReportDialog::SetUpSaveDialog(QFileDialog& dialog, const QString& proposed)
{
    dialog.setWindowTitle(TranslateText(QStringLiteral("Save as")));
    dialog.setDirectory(QFileInfo(proposed).path());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({ TranslateText(QStringLiteral("spreadsheet files")) + QStringLiteral(" (*.csv)") });
    // Added to a name typed without an ending.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QFileInfo(proposed).fileName());
}

QString TReportDialog::DefaultFileChooser(const QString& proposed)
{
    QFileDialog dialog(this);
    SetUpSaveDialog(dialog, proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TReportDialog::DeleteButtonClick()
{
    // The question follows the same ChildId() that DeleteExercises gets below, where nothing means
    // every child; the two must agree on what is deleted.
    const QString question = ChildId()
        ? TranslateText(QStringLiteral("Do you want to delete every exercise recorded for %s? The name stays on the "
                                       "list of children. This cannot be undone."))
              .replace(QStringLiteral("%s"), ChildName())
        : TranslateText(QStringLiteral(
            "Do you want to delete the whole record, every exercise of every child? This cannot be undone."));
    // Any answer but yes leaves the record alone.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    m_store.DeleteExercises(ChildId());
    if (const QString problem = m_store.Problem(); !problem.isEmpty())
        MessageDlg(TranslateText(QStringLiteral("The record could not be deleted.")) + QStringLiteral("\n\n") + problem,
            TMsgDlgType::mtError, mbOK);
    // Done after a failure too, so that the dialog shows what the store now holds or why it cannot
    // tell.
    Refresh();
}
