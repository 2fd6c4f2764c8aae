// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TSetupProgForm.h"

#include "data/KVUtils.h"
#include "data/TColorTable.h"
#include "data/TDataSettings.h"
#include "data/TKVPersistent.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "dialogs/TKVDialogStyle.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TColor.h"
#include "platform/TDialogs.h"
#include "report/TReportDialog.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TChildrenPage.h"
#include "shell/TSession.h"
#include "shell/TTypedPathFileDialog.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Where the colour frames and the check boxes under them stand in their group.
constexpr std::array<int, 11> ColourFrameX = { 0, 12, 70, 128, 186, 244, 303, 361, 419, 477, 536 };
// Entry 0 is a filler, so that a colour number from 1 to 10 indexes both arrays without a
// subtraction.
constexpr std::array<int, 11> ColourBoxX = { 0, 30, 88, 149, 208, 263, 322, 383, 442, 500, 559 };
// The groups and the controls in them stand inside the page with room to
// spare for the groups' bottom borders, whatever height the tabs take.
constexpr int ColourFrameY = 32;
// The frames are 33 high and end at 65, which leaves 6 pixels above the boxes; boxes of 24 then
// end at 95, inside the group's height of 102.
constexpr int ColourBoxY = 71;

// The tab control above ends at 366, so the row of buttons starts 6 pixels below it.
constexpr int ButtonTop = 372;
// Both a button's equal share and, times the number of buttons, the width LayOutButtonRow may hand
// out: five buttons give 600 pixels.
constexpr int ButtonWidth = 120;
constexpr int ButtonHeight = 41;
constexpr int ButtonFontPixels = 15;
// Room a button keeps around its text for its rounded border.
constexpr int ButtonTextMargin = 14;

// Kept untranslated here. FileDialogFilters translates the whole text before it splits it at the
// bars, so a translation must keep the bars and the patterns between them.
const char* const OptionsFilter = N_("kestrova options files (*.ksf)|*.ksf|all files (*.*)|*.*");
const char* const DrawingFilter
    = N_("drawings (*.png;*.jpg;*.jpeg;*.bmp;*.svg)|*.png;*.jpg;*.jpeg;*.bmp;*.svg|all files (*.*)|*.*");

// The names with a space need their quotation marks, because the text is put into the style sheet
// as it stands. The generic family at the end serves systems that have neither font.
QString FontFamilies() { return QStringLiteral("\"Verdana\", \"DejaVu Sans\", sans-serif"); }

// Bright, rounded and roomy: the program's own windows are made for young
// children, and this dialog, though meant for the teacher, should look like
// part of the same program.
QString StyleSheet()
{
    // The selectors with # depend on the object names given where the controls are made; renaming
    // a control there silently drops its style. %1 and %2 are filled in below with the font
    // families and the button font size.
    return QStringLiteral(R"(
QDialog#SetupProgForm, QWidget#SetupProgPage { background: #FFF8E1; }
QWidget { font-family: %1; font-size: 14px; color: #263238; }
QTabWidget::pane { border: 3px solid #FFB300; border-radius: 8px; top: -3px; background: #FFF8E1; }
QTabBar::tab { font-size: 15px; font-weight: bold; padding: 4px 18px; margin-right: 4px;
               border: 3px solid #FFB300; border-bottom: none;
               border-top-left-radius: 10px; border-top-right-radius: 10px; }
QTabBar::tab:first { background: #81D4FA; }
QTabBar::tab:middle { background: #A5D6A7; }
QTabBar::tab:last { background: #F8BBD0; }
QTabBar::tab:!selected { color: #546E7A; margin-top: 4px; }
QGroupBox { border: 2px solid #64B5F6; border-radius: 10px; margin-top: 10px; background: #FFFFFF;
            font-weight: bold; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 12px; padding: 0 6px;
                   color: #1565C0; background: #FFF8E1; border-radius: 4px; }
QCheckBox, QRadioButton { spacing: 8px; font-weight: normal; }
QPushButton { font-size: %2px; font-weight: bold; color: #FFFFFF; background: #42A5F5;
              border: 2px solid #1E88E5; border-radius: 12px; }
QPushButton:hover { background: #64B5F6; }
QPushButton:pressed { background: #1E88E5; }
QPushButton:default { background: #66BB6A; border-color: #43A047; }
QPushButton:default:hover { background: #81C784; }
QPushButton#CancelButton { background: #EF5350; border-color: #E53935; }
QPushButton#CancelButton:hover { background: #E57373; }
QFrame#ColourFrame { border: 2px solid #546E7A; border-radius: 6px; }
QListWidget { border: 2px solid #546E7A; border-radius: 6px; font-weight: normal; font-size: 15px; }
QListWidget::item { padding: 3px 6px; border: none; }
QListWidget::item:selected { background: #FFB300; color: #263238; }
QPushButton:disabled { background: #B0BEC5; border-color: #90A4AE; }
QLabel#DrawingsHint { font-weight: normal; color: #455A64; }
QMessageBox { background: #FFF8E1; }
QMessageBox QLabel { font-size: 15px; }
QMessageBox QPushButton { min-width: 90px; min-height: 34px; padding: 0 14px; }
)")
        .arg(FontFamilies())
        .arg(ButtonFontPixels);
}

// Large tick boxes and option circles, easy to hit. The platform style draws
// them at this size; a style sheet would draw them empty without pictures.
class TLargeIndicatorStyle : public QProxyStyle {
public:
    static constexpr int IndicatorSize = 22;

    // Check boxes and option circles share one size, so that they line up in the groups; other
    // metrics pass to the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            // The size grows with the scale factor of the dialog the widget stands in: at a factor
            // of 2 an indicator takes 44 pixels.
            return IndicatorSize * TKVDialog::ScaleFactorOf(widget);
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// Finds a cursor by its number in the application's table, with a system shape for the case that
// the table has not been filled.
QCursor CursorOfTable(int number, Qt::CursorShape standIn)
{
    if (TKVCursors::Instance() == nullptr && !Application().Cursors().Contains(number))
        return QCursor(standIn);
    return Application().Cursors().Cursor(number);
}

// The buttons' row: five buttons of the designed width, one after the other
// from the left edge. A translation too long for its button on one line
// takes width from the buttons whose texts are short (the row keeps its
// length); only when the whole row cannot hold the texts does the font get
// smaller, and as a last resort a text goes on two lines.
constexpr int ButtonLeft = 2;
// The gaps come on top of the shared width: five buttons take 600 pixels plus four gaps of 3, so
// from 2 the row reaches 614.
constexpr int ButtonGap = 3;
constexpr int ButtonMinimumFontPixels = 12;

// Measures the widest line, since a text may have been put on two lines; the sum of both lines
// would make its button far too wide.
int TextWidth(const QFont& font, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, QFontMetrics(font).horizontalAdvance(line));
    return width;
}

// Chooses one font size for all the buttons, then divides the row's width among them. The list
// must not be empty, because the first button supplies the font. The texts must be set beforehand,
// as they are measured here and may be written back with a line break.
void LayOutButtonRow(const std::vector<QPushButton*>& buttons)
{
    const int rowWidth = int(buttons.size()) * ButtonWidth;
    QFont font = buttons.front()->font();
    // The style sheet draws button texts bold, so they are measured bold too; normal weight would
    // give widths that are too small.
    font.setBold(true);
    std::vector<QString> texts;
    texts.reserve(buttons.size());
    // Simplifying turns a line break left by an earlier layout into a space, so that each layout
    // starts from one-line texts.
    for (QPushButton* button : buttons)
        texts.push_back(button->text().simplified());
    // Tests the row as a whole, not the single buttons. Texts of 150, 40, 40, 40 and 40 pixels
    // need 164 + 4 * 54 = 380 of the 600, so they fit although the first exceeds its equal share
    // of 120.
    const auto fits = [&] {
        int needed = 0;
        for (const QString& text : texts)
            needed += TextWidth(font, text) + ButtonTextMargin;
        return needed <= rowWidth;
    };
    font.setPixelSize(ButtonFontPixels);
    // Goes down from 15 a pixel at a time and stops at the first size that fits, or at 12.
    while (!fits() && font.pixelSize() > ButtonMinimumFontPixels)
        font.setPixelSize(font.pixelSize() - 1);
    // Reached only at the minimum size. Just the texts wider than 106 pixels, a button's width
    // less its margin, are broken. The height allows (41 - 6) / 2 = 17 pixels a line, so the 12
    // reached here stay as they are.
    if (!fits()) {
        for (QString& text : texts)
            if (TextWidth(font, text) + ButtonTextMargin > ButtonWidth)
                text = TKVDialogStyle::OnTwoLines(text);
        // Two lines must stand inside the button's height.
        font.setPixelSize(std::min(font.pixelSize(), (ButtonHeight - 6) / 2));
    }
    // Each button gets an equal share of the row, except those whose text
    // needs more: they get what they need and the others share the rest.
    std::vector<int> needs;
    // Measured again, because the font size and the line breaks may have changed since the test
    // above.
    needs.reserve(texts.size());
    for (const QString& text : texts)
        needs.push_back(TextWidth(font, text) + ButtonTextMargin);
    // Marks the buttons that need more than an equal share. A mark is never taken back, so the
    // passes below come to an end: each pass that asks for another has marked at least one more
    // button.
    std::vector<bool> grown(needs.size(), false);
    std::vector<int> widths(needs.size(), ButtonWidth);
    // With needs of 164, 54, 54, 54 and 54 the first pass gives each button 120 and marks the
    // first. The second pass takes its 164 from the row and shares the remaining 436 as 109 each.
    // No further mark is set, so the loop ends with a total of 600.
    for (bool changed = true; changed;) {
        changed = false;
        int rest = rowWidth;
        int sharing = 0;
        // The marked needs are taken off before anything is shared, wherever in the row those
        // buttons stand.
        for (size_t i = 0; i < needs.size(); ++i) {
            if (grown[i])
                rest -= needs[i];
            else
                ++sharing;
        }
        for (size_t i = 0; i < needs.size(); ++i) {
            if (grown[i]) {
                widths[i] = needs[i];
            } else {
                // Dividing what is left by the buttons still to come spreads the rounding: 437
                // pixels over four buttons become 109, 109, 109 and 110, and none is lost. The
                // divisor is at least 1, as this button is itself counted in it.
                widths[i] = rest / sharing;
                rest -= widths[i];
                --sharing;
                if (needs[i] > widths[i]) {
                    // The width given in this pass is still too small; the next pass replaces it
                    // by the need and lowers the share of the others.
                    grown[i] = true;
                    changed = true;
                }
            }
        }
    }
    int x = ButtonLeft;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(texts[i]);
        // A style sheet on the button itself goes before the dialog's, which names a fixed size.
        // It sets the font size alone, so colours and borders still come from the dialog.
        buttons[i]->setStyleSheet(QStringLiteral("font-size: %1px;").arg(font.pixelSize()));
        buttons[i]->setGeometry(x, ButtonTop, widths[i], ButtonHeight);
        x += widths[i] + ButtonGap;
    }
}

// What the teacher is told when a drawing cannot become a picture; %s is the file.
QString ImportErrorText(TDrawingImport::TError error)
{
    // The texts are returned with their %s in place; AddDrawingButtonClick fills in the file after
    // the translation, so that the dictionary is searched for the unchanged text.
    switch (error) {
    case TDrawingImport::TError::TooLarge:
        return TranslateText(QStringLiteral("The picture %s is too large. Choose one of at most 40 megapixels."));
    case TDrawingImport::TError::NoRegion:
        return TranslateText(
            QStringLiteral("The drawing %s has no closed area to colour. Draw its lines closed and try again."));
    case TDrawingImport::TError::LooksLikePhoto:
        return TranslateText(
            QStringLiteral("The picture %s looks like a photo, not a drawing. Choose a drawing of black "
                           "lines on white paper, such as a colouring page or a scanned drawing."));
    case TDrawingImport::TError::TooManyRegions:
        return TranslateText(QStringLiteral(
            "The drawing %s has more than 256 areas to colour. Choose a drawing with fewer, larger areas."));
    // The caller asks for a text only after a failure, so None merely shares the general text that
    // follows.
    case TDrawingImport::TError::NotAnImage:
    case TDrawingImport::TError::None:
        break;
    }
    return TranslateText(
        QStringLiteral("The file %s cannot be read as a picture. Choose a PNG, JPEG, BMP or SVG file."));
}

// The exception's own text is not translated, so the callers set it below a translated sentence
// that says what went wrong.
QString ErrorDetail(const std::exception& error) { return QString::fromUtf8(error.what()); }

}

// The order of the steps matters: the controls must exist before ApplyStyle searches for them, and
// RetranslateTexts needs them to fill in texts and fit the tabs and buttons. The options are not
// loaded here but in FormActivate, at each showing.
TSetupProgForm::TSetupProgForm(TSession& session, QWidget* parent)
    : TKVDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("SetupProgForm"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(FormClientWidth, FormClientHeight);
    setWindowTitle(QStringLiteral("Option menu"));
    CreateControls();
    ApplyStyle();
    RetranslateTexts();
    // The listener keeps a pointer to this form, so its number is stored for the destructor to
    // remove it.
    m_languageListener = TProgramDictionaries::Instance().AddLanguageListener([this] { RetranslateTexts(); });

    // The controls and the options are brought in step whenever the
    // application has nothing left to do, like the other forms' idle work.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        // Passing this form as the context ends the connection when the form is destroyed. The
        // test keeps the idle step from running while the form is hidden or has no options to
        // edit.
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (isVisible() && m_workingOptions)
                ApplicationEvents1Idle();
        });
    }
}

// Without the removal a later change of language would call into a form that no longer exists.
TSetupProgForm::~TSetupProgForm() { TProgramDictionaries::Instance().RemoveLanguageListener(m_languageListener); }

QString TSetupProgForm::CaptionText() { return TranslateText(QStringLiteral("Options")); }

// The order in which the pages are added fixes their index, and RetranslateTexts names the tabs by
// that index, 0 to 3. A page put in between needs its number changed there too.
void TSetupProgForm::CreateControls()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(0, 0, FormClientWidth, 366);
    m_pages->tabBar()->setCursor(CursorOfTable(crHand, Qt::PointingHandCursor));
    m_pages->tabBar()->setExpanding(false);
    m_globalPage = CreateGlobalPage();
    m_scenarioPage = CreateScenarioPage();
    // The tabs start without text; RetranslateTexts names them, at construction and after a change
    // of language.
    m_pages->addTab(m_globalPage, QString());
    m_pages->addTab(m_scenarioPage, QString());
    m_drawingsPage = CreateDrawingsPage();
    m_pages->addTab(m_drawingsPage, QString());
    m_childrenPage = new TChildrenPage(m_session);
    m_pages->addTab(m_childrenPage, QString());
    m_pages->setCurrentIndex(0);
    // The report of the children's exercises stands under the children's
    // buttons, above the page's hint.
    QPushButton* remove = m_childrenPage->RemoveButton();
    // Made a child of the remove button's parent, so that the position taken from that button
    // below holds in the same coordinates.
    ReportButton = new QPushButton(remove->parentWidget());
    ReportButton->setObjectName(QStringLiteral("ReportButton"));
    ReportButton->setAutoDefault(false);
    // The bottom of a Qt rectangle is its last row of pixels, so adding 7 leaves a gap of 6: a
    // button ending at row 140 puts this one at 147.
    const int reportTop = remove->geometry().bottom() + 7;
    ReportButton->setGeometry(remove->x(), reportTop, remove->width(), remove->height() - 5);
    connect(ReportButton, &QPushButton::clicked, this, [this] { ReportButtonClick(); });
    CreateButtons();
}

// Builds the page without parent or texts; the tab widget takes it over when it is added. The
// upper group spans 12 to 612, and the two columns below it span 12 to 307 and 317 to 612, so the
// outer edges line up.
QWidget* TSetupProgForm::CreateGlobalPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SetupProgPage"));
    auto makeGroup = [page](const char* name, int x, int y, int w, int h) {
        auto* group = new QGroupBox(page);
        group->setObjectName(QString::fromLatin1(name));
        group->setGeometry(x, y, w, h);
        return group;
    };
    auto makeCheck = [](QWidget* parent, const QString& name, int x, int y) {
        auto* box = new QCheckBox(parent);
        box->setObjectName(name);
        box->move(x, y);
        return box;
    };

    m_colourGroup = makeGroup("GroupColorSelection", 12, 3, 600, 102);
    // The colours count from 1, as they do in the colour table and in the options; entry 0 of the
    // arrays is not filled.
    for (int n = 1; n <= 10; ++n) {
        auto* frame = new QFrame(m_colourGroup);
        frame->setObjectName(QStringLiteral("ColourFrame"));
        frame->setGeometry(ColourFrameX[size_t(n)], ColourFrameY, 55, 33);
        // Only the background is set on the frame itself; its border comes from the dialog's rule
        // for ColourFrame.
        frame->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(ColorToQRgb(TableColor(n))).name()));
        m_colourFrames[size_t(n)] = frame;
        QCheckBox* box
            = makeCheck(m_colourGroup, QStringLiteral("RzCheckBox%1").arg(n), ColourBoxX[size_t(n)], ColourBoxY);
        box->resize(24, 24);
        // Connected to clicked, not toggled: clicked comes from the user alone, so
        // OptionsToControls can set the boxes one by one without the minimum rule stepping in
        // halfway.
        connect(box, &QCheckBox::clicked, this, [this, box] { RzCheckBox1Click(box); });
        m_colourBoxes[size_t(n)] = box;
    }

    m_useColoursGroup = makeGroup("GroupUseColors", 12, 110, 295, 100);
    // The two option circles exclude each other because they share the group as their parent; no
    // button group is needed.
    RzRadioButton6 = new QRadioButton(m_useColoursGroup);
    RzRadioButton6->setObjectName(QStringLiteral("RzRadioButton6"));
    RzRadioButton6->setGeometry(14, 30, 275, 28);
    RzRadioButton7 = new QRadioButton(m_useColoursGroup);
    RzRadioButton7->setObjectName(QStringLiteral("RzRadioButton7"));
    RzRadioButton7->setGeometry(14, 62, 275, 28);

    m_mirrorGroup = makeGroup("GroupMirror", 12, 215, 295, 108);
    RzCheckBox11 = makeCheck(m_mirrorGroup, QStringLiteral("RzCheckBox11"), 14, 34);
    RzCheckBox11->resize(275, 28);

    m_toolsGroup = makeGroup("GroupTools", 317, 110, 295, 100);
    RzCheckBox12 = makeCheck(m_toolsGroup, QStringLiteral("RzCheckBox12"), 14, 30);
    RzCheckBox12->resize(275, 28);
    Rz_score = makeCheck(m_toolsGroup, QStringLiteral("Rz_score"), 14, 62);
    Rz_score->resize(275, 28);

    m_puzzleGroup = makeGroup("GroupPuzzle", 317, 215, 295, 108);
    cb3x4 = makeCheck(m_puzzleGroup, QStringLiteral("cb3x4"), 14, 32);
    cb4x4 = makeCheck(m_puzzleGroup, QStringLiteral("cb4x4"), 150, 32);
    cb4x5 = makeCheck(m_puzzleGroup, QStringLiteral("cb4x5"), 14, 68);
    cb5x5 = makeCheck(m_puzzleGroup, QStringLiteral("cb5x5"), 150, 68);
    // The four boxes share one handler, which is told which box was clicked so that it can put
    // that one back.
    for (QCheckBox* box : { cb3x4, cb4x4, cb4x5, cb5x5 }) {
        box->resize(132, 28);
        connect(box, &QCheckBox::clicked, this, [this, box] { cb3x4Click(box); });
    }
    return page;
}

QWidget* TSetupProgForm::CreateScenarioPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SetupProgPage"));
    m_scenario3Group = new QGroupBox(page);
    m_scenario3Group->setObjectName(QStringLiteral("GroupScenario3"));
    m_scenario3Group->setGeometry(24, 16, 282, 113);
    // This pair, too, is exclusive through its shared parent, and the options keep it as the
    // single value opt3_strict.
    rb_tolerant = new QRadioButton(m_scenario3Group);
    rb_tolerant->setObjectName(QStringLiteral("rb_tolerant"));
    rb_tolerant->setGeometry(14, 34, 260, 28);
    rb_strict = new QRadioButton(m_scenario3Group);
    rb_strict->setObjectName(QStringLiteral("rb_strict"));
    rb_strict->setGeometry(14, 70, 260, 28);
    return page;
}

// Builds the list of the teacher's drawings with its buttons and hint. The list stays empty until
// FormActivate fills it, since asking for the names would already make the session's pictures.
QWidget* TSetupProgForm::CreateDrawingsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SetupProgPage"));
    m_drawingsGroup = new QGroupBox(page);
    m_drawingsGroup->setObjectName(QStringLiteral("GroupDrawings"));
    m_drawingsGroup->setGeometry(12, 3, 600, 320);
    DrawingList = new QListWidget(m_drawingsGroup);
    DrawingList->setObjectName(QStringLiteral("DrawingList"));
    DrawingList->setGeometry(14, 32, 356, 208);
    // The handler uses the remove button, which is made only further down. That works because the
    // list is still empty and its current row cannot change before then.
    connect(DrawingList, &QListWidget::currentRowChanged, this, [this] { UpdateDrawingButtons(); });
    auto makeButton = [this](const char* name, int y) {
        auto* button = new QPushButton(m_drawingsGroup);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(382, y, 204, ButtonHeight);
        // Keeps Enter with the dialog's default button when this button has the focus; the same
        // holds for the other buttons made without auto-default.
        button->setAutoDefault(false);
        button->setCursor(CursorOfTable(crHand, Qt::PointingHandCursor));
        return button;
    };
    AddDrawingButton = makeButton("AddDrawingButton", 32);
    RemoveDrawingButton = makeButton("RemoveDrawingButton", 82);
    connect(AddDrawingButton, &QPushButton::clicked, this, [this] { AddDrawingButtonClick(); });
    connect(RemoveDrawingButton, &QPushButton::clicked, this, [this] { RemoveDrawingButtonClick(); });
    DrawingsHint = new QLabel(m_drawingsGroup);
    DrawingsHint->setObjectName(QStringLiteral("DrawingsHint"));
    DrawingsHint->setGeometry(14, 248, 572, 62);
    DrawingsHint->setWordWrap(true);
    DrawingsHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The list has no current item yet, so this starts the remove button disabled.
    UpdateDrawingButtons();
    return page;
}

// Makes the five buttons of the bottom row and connects them. The positions given here are only a
// start: LayOutButtonRow sets place and width anew each time the texts are set.
void TSetupProgForm::CreateButtons()
{
    auto makeButton = [this](const char* name, int x) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, ButtonTop, ButtonWidth, ButtonHeight);
        button->setAutoDefault(false);
        button->setCursor(CursorOfTable(crHand, Qt::PointingHandCursor));
        return button;
    };
    SaveButton = makeButton("SaveButton", 2);
    SaveAsButton = makeButton("SaveAsButton", 125);
    LoadButton = makeButton("LoadButton", 249);
    CancelButton = makeButton("CancelButton", 373);
    OKButton = makeButton("OKButton", 497);
    // The other buttons have auto-default off, so Enter keeps meaning OK wherever the focus goes
    // among them.
    OKButton->setDefault(true);

    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(SaveAsButton, &QPushButton::clicked, this, [this] { SaveAsButtonClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    // ShowModal turns the results of these two buttons into mrCancel and mrOk.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Must run after the controls are made: the search below reaches the controls on all the pages,
// but a box added later would keep the small indicators.
void TSetupProgForm::ApplyStyle()
{
    setStyleSheet(StyleSheet());
    auto* indicatorStyle = new TLargeIndicatorStyle;
    // A widget does not take over the style it is given, so the dialog becomes the owner of the
    // one style its boxes share.
    indicatorStyle->setParent(this);
    // Push buttons are passed over, since only check boxes and option circles have an indicator to
    // enlarge.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            button->setStyle(indicatorStyle);
    }
}

// Runs at each activation, so that system shapes taken at construction, when the cursor table may
// still have been empty, give way to the program's own cursors.
void TSetupProgForm::ApplyCursors()
{
    const QCursor hand = CursorOfTable(crHand, Qt::PointingHandCursor);
    for (QPushButton* button :
        { SaveButton, SaveAsButton, LoadButton, CancelButton, OKButton, AddDrawingButton, RemoveDrawingButton,
            m_childrenPage->AddButton(), m_childrenPage->ChangeButton(), m_childrenPage->RemoveButton(), ReportButton })
        button->setCursor(hand);
    m_pages->tabBar()->setCursor(hand);
    // The form itself follows the cursor that is current in the program; without a cursor object
    // it goes back to the one it inherits.
    if (TKVCursors* cursors = TKVCursors::Instance())
        setCursor(Application().Cursors().Cursor(cursors->CurrentCursor()));
    else
        unsetCursor();
}

// Sets the visible texts, both at construction and from the language listener, so a new control
// needs its text here and not only where it is made. Tabs and buttons are fitted again each time,
// because their texts change length with the language.
void TSetupProgForm::RetranslateTexts()
{
    // The texts are read as UTF-8 because some contain an ellipsis character, which a Latin-1
    // reading would garble.
    auto tr = [](const char* text) { return TranslateText(QString::fromUtf8(text)); };
    // The window carries one title while hidden and another while shown; a change of language has
    // to renew the one that applies now.
    setWindowTitle(isVisible() ? CaptionText() : tr("Option menu"));
    m_pages->setTabText(0, tr("Global settings"));
    m_pages->setTabText(1, tr("Scenarios"));
    m_pages->setTabText(2, tr("My drawings"));
    m_pages->setTabText(3, tr("Children"));
    FitTabs();
    m_childrenPage->Translate();
    m_drawingsGroup->setTitle(tr("Drawings added by the teacher"));
    AddDrawingButton->setText(tr("Add a drawing…"));
    RemoveDrawingButton->setText(tr("Remove"));
    ReportButton->setText(tr("Report…"));
    DrawingsHint->setText(tr("A drawing of closed black lines on white (PNG, JPEG, BMP or SVG) becomes a picture "
                             "for every activity. Its colours can be changed in the colouring editor."));
    m_colourGroup->setTitle(tr("Color selection"));
    m_useColoursGroup->setTitle(tr("Use colors"));
    m_mirrorGroup->setTitle(tr("Mirror"));
    m_toolsGroup->setTitle(tr("Tools"));
    m_puzzleGroup->setTitle(tr("Puzzle"));
    // The group holds the options of the spot-the-differences activity; its
    // title names that activity, as the teacher knows it from the menu.
    m_scenario3Group->setTitle(tr("Spot the differences"));
    RzRadioButton6->setText(tr("following color selection"));
    RzRadioButton7->setText(tr("following picture colors"));
    RzCheckBox11->setText(tr("use mirror"));
    RzCheckBox12->setText(tr("use zoom"));
    Rz_score->setText(tr("score"));
    cb3x4->setText(tr("puzzle 3x4"));
    cb4x4->setText(tr("puzzle 4x4"));
    cb4x5->setText(tr("puzzle 4x5"));
    cb5x5->setText(tr("puzzle 5x5"));
    rb_tolerant->setText(tr("tolerant"));
    rb_strict->setText(tr("strict"));
    // The colour boxes show no text; their colour frames say what they are.
    for (int n = 1; n <= 10; ++n)
        m_colourBoxes[size_t(n)]->setAccessibleName(tr("Color selection") + QStringLiteral(" %1").arg(n));
    SaveButton->setText(tr("Save"));
    SaveAsButton->setText(tr("Save as"));
    LoadButton->setText(tr("Open"));
    CancelButton->setText(tr("Cancel"));
    OKButton->setText(tr("OK"));
    // Has to follow the five texts above: it measures them and may put a line break into them.
    LayOutButtonRow({ SaveButton, SaveAsButton, LoadButton, CancelButton, OKButton });
}

void TSetupProgForm::FitTabs()
{
    // In a language of long names the tabs first come closer together and
    // then get smaller, so that every page's tab shows whole.
    QTabBar* bar = m_pages->tabBar();
    // The spacing runs through 18, 14, 10 and 6 before the font loses a pixel, so a tighter tab is
    // preferred to a smaller letter. If none of the 20 combinations fits, the last one, 11 pixels
    // with a padding of 6, stays in force.
    for (int font = 15; font >= 11; --font) {
        for (int padding = 18; padding >= 6; padding -= 4) {
            bar->setStyleSheet(
                QStringLiteral("QTabBar::tab { font-size: %1px; padding: 4px %2px; }").arg(font).arg(padding));
            // The size hint already reflects the style sheet just set, so each combination is
            // tried on the real bar.
            if (bar->sizeHint().width() <= m_pages->width())
                return;
        }
    }
}

// Any end other than OK counts as cancel, closing the window included.
TModalResult TSetupProgForm::ShowModal()
{
    setModal(true);
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// A window restored from the task bar is still the same showing of the form:
// only the program's own showing and hiding renew the edits in progress.
void TSetupProgForm::FormShow() { FormActivate(); }

void TSetupProgForm::FormHide() { FormDeactivate(); }

// Starts an editing session on a copy of the options, so that changes in the form do not reach the
// running session until SaveOptions hands them over. The copy is made first, as the controls are
// filled from it.
void TSetupProgForm::FormActivate()
{
    setWindowTitle(CaptionText());
    // Without session options yet (the host makes them at its first
    // activation) the form edits the options a new session starts with.
    if (const TSessionParams* session = m_session.SessionParams.get()) {
        m_workingOptions = TKVPersistent::CreateCopy<TSessionParams>(*session, session->ApplName());
    } else {
        m_workingOptions = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
        // A newly made object is given the defaults explicitly before the controls show them.
        m_workingOptions->SetDefaults();
    }
    OptionsToControls();
    m_lastAddedDrawing.clear();
    // Filled anew at each showing, since the pictures belong to the session and may have changed
    // while the form was hidden.
    FillDrawingList();
    m_childrenPage->FillChildList();
    ApplyCursors();
    m_pages->setCurrentIndex(0);
}

// Drops the editing copy. Until the next FormActivate the idle step, Save, Save as and Open find
// no options and do nothing.
void TSetupProgForm::FormDeactivate() { m_workingOptions.reset(); }

// Clicks have no handler that writes to the options; this step collects them. Reading the controls
// comes first, because the other order would set a box just clicked back to its old state.
void TSetupProgForm::ApplicationEvents1Idle()
{
    if (!m_workingOptions)
        return;
    ControlsToOptions();
    OptionsToControls();
}

// Needs the working options to exist, which the callers check. It reads the controls as they stand
// and relies on the click handlers for the minimum of colours and puzzle sizes.
void TSetupProgForm::ControlsToOptions()
{
    TSessionParams& options = *m_workingOptions;
    for (int n = 1; n <= TSessionParams::PaintColourCount; ++n)
        options.SetColorSwitch(n, m_colourBoxes[size_t(n)]->isChecked());
    // One circle of a pair is enough, as the other is its opposite: with RzRadioButton6 chosen
    // this becomes false.
    options.opt_picturecolors = RzRadioButton7->isChecked();
    options.opt_mirror = RzCheckBox11->isChecked();
    options.opt_zoom = RzCheckBox12->isChecked();
    options.opt_score = Rz_score->isChecked();
    options.opt_askchild = m_childrenPage->AskBox()->isChecked();
    options.opt3_strict = rb_strict->isChecked();
    options.optpuzz_3x4 = cb3x4->isChecked();
    options.optpuzz_4x4 = cb4x4->isChecked();
    options.optpuzz_4x5 = cb4x5->isChecked();
    options.optpuzz_5x5 = cb5x5->isChecked();
}

// The reverse of ControlsToOptions: an option missing from one of the two would be lost or never
// shown, so a new option needs a line in both. Setting a box here does not send clicked and so
// leaves the minimum rules alone.
void TSetupProgForm::OptionsToControls()
{
    const TSessionParams& options = *m_workingOptions;
    for (int n = 1; n <= TSessionParams::PaintColourCount; ++n)
        m_colourBoxes[size_t(n)]->setChecked(options.ColorSwitch(n));
    RzRadioButton7->setChecked(options.opt_picturecolors);
    // Both circles have to be set. Qt ignores the unchecking of the chosen button of an exclusive
    // pair, so a false above takes effect only when this line checks the other one.
    RzRadioButton6->setChecked(!options.opt_picturecolors);
    RzCheckBox11->setChecked(options.opt_mirror);
    RzCheckBox12->setChecked(options.opt_zoom);
    Rz_score->setChecked(options.opt_score);
    m_childrenPage->ShowAskOption(options.opt_askchild);
    rb_strict->setChecked(options.opt3_strict);
    rb_tolerant->setChecked(!options.opt3_strict);
    cb3x4->setChecked(options.optpuzz_3x4);
    cb4x4->setChecked(options.optpuzz_4x4);
    cb4x5->setChecked(options.optpuzz_4x5);
    cb5x5->setChecked(options.optpuzz_5x5);
}

// Serves all ten colour boxes. The clicked box already has its new state when this runs, so it is
// the one to restore: with two colours on, clearing one leaves a count of 1, which is below the
// minimum, and that box is ticked again.
void TSetupProgForm::RzCheckBox1Click(QCheckBox* clicked)
{
    int checked = 0;
    for (int n = 1; n <= 10; ++n)
        checked += m_colourBoxes[size_t(n)]->isChecked() ? 1 : 0;
    // Colouring needs a choice: at least two paint colours always stay on.
    if (checked < TSessionParams::MinPaintColours)
        clicked->setChecked(true);
}

// Only clearing the last ticked size meets the condition, and then the box just cleared comes back
// on; the other three stay clear.
void TSetupProgForm::cb3x4Click(QCheckBox* clicked)
{
    // The puzzles need at least one size to choose from.
    if (!cb3x4->isChecked() && !cb4x4->isChecked() && !cb4x5->isChecked() && !cb5x5->isChecked())
        clicked->setChecked(true);
}

// The common end of Save and Save as. It returns false when there is nothing to edit or when the
// file cannot be written.
bool TSetupProgForm::SaveWorkingOptions()
{
    if (!m_workingOptions)
        return false;
    // A click that has not reached the options at an idle moment yet still counts.
    ControlsToOptions();
    return SaveOptions(m_session, *m_workingOptions);
}

// Hands the options to the running session and then writes them to the session's current file. The
// session takes them first, so they count for this run even when the writing fails and false is
// returned.
bool TSetupProgForm::SaveOptions(TSession& session, TSessionParams& options)
{
    // The pictures' own settings are gathered into the options before these are copied, so that
    // both the session and the file receive them.
    if (options.DataSettings)
        session.QuiloFiles().SaveToSettings(*options.DataSettings);
    // A reference to the session's pointer, so that options made below become the session's own.
    auto& sessionParams = session.SessionParams;
    // Existing session options are changed in place, so the object the forms read from the session
    // remains the same one; a new one is made only when there is none.
    if (sessionParams)
        sessionParams->Assign(&options);
    else
        sessionParams = TKVPersistent::CreateCopy<TSessionParams>(options, options.ApplName());
    const QString& optionsDir = session.OptionsDir;
    // This full path serves the error message; the writing itself takes folder and name
    // separately.
    const QString fileName = QDir(optionsDir).filePath(session.OptionsFileName);
    try {
        sessionParams->SaveOptions(optionsDir, session.OptionsFileName);
    } catch (const std::exception& error) {
        MessageDlg(TranslateText(QStringLiteral("The options could not be saved in the file %s."))
                       .replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName))
                + QStringLiteral("\n\n") + ErrorDetail(error),
            TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

void TSetupProgForm::SaveButtonClick() { SaveWorkingOptions(); }

// Settles the file first and saves afterwards. Cancelling the file choice, or closing the question
// about an existing file, leaves the session's file name untouched.
void TSetupProgForm::SaveAsButtonClick()
{
    if (!m_workingOptions)
        return;
    QString fileName;
    // Yes leaves the loop with the name, No goes back to the file choice, and any other answer
    // gives up.
    for (;;) {
        const QString chosen = ChooseFile(TFileDialogKind::fdSave);
        if (chosen.isEmpty())
            return;
        // The extension is settled before the test for an existing file, so the question is about
        // the file that will be written: for "group.txt" it looks for "group.ksf".
        fileName = ForceOptionsExtension(chosen);
        if (!QFileInfo::exists(fileName))
            break;
        const TModalResult answer
            = MessageDlg(TranslateText(QStringLiteral("A file named %s already exists. Do you want replace this file?"))
                             .replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName)),
                TMsgDlgType::mtWarning, mbYesNo);
        if (answer == mrYes)
            break;
        if (answer != mrNo)
            return;
    }
    // SaveOptions takes name and folder from the session, so both must be changed before
    // SaveWorkingOptions is called.
    m_session.OptionsFileName = ExtractFileName(fileName);
    m_session.OptionsDir = IncludeBackslash(ExtractPathWithDelimiter(fileName));
    setWindowTitle(CaptionText());
    SaveWorkingOptions();
}

// Replaces the options being edited by those of a chosen file; the running session's options are
// not assigned here.
void TSetupProgForm::LoadButtonClick()
{
    if (!m_workingOptions)
        return;
    const QString chosen = ChooseFile(TFileDialogKind::fdOpen);
    if (chosen.isEmpty())
        return;
    // The file is read before anything changes, so a file that is not an
    // options file, or is damaged, leaves the options and the current file
    // name as they were.
    auto loaded = TKVPersistent::Create<TSessionParams>(m_workingOptions->ApplName());
    // The file is read into a separate object, which is simply dropped when the reading throws.
    try {
        loaded->LoadFromFile(chosen);
    } catch (const std::exception& error) {
        MessageDlg(
            TranslateText(QStringLiteral("The file %s is not a usable options file. The options stay as they were."))
                    .replace(QStringLiteral("%s"), QDir::toNativeSeparators(chosen))
                + QStringLiteral("\n\n") + ErrorDetail(error),
            TMsgDlgType::mtError, mbOK);
        return;
    }
    // The name gets the options extension even if the file had another, so after opening
    // "group.txt" Save writes to "group.ksf".
    m_session.OptionsFileName = ForceOptionsExtension(ExtractFileName(chosen));
    m_session.OptionsDir = IncludeBackslash(ExtractPathWithDelimiter(chosen));
    setWindowTitle(CaptionText());
    m_workingOptions->Assign(loaded.get());
    // Must follow the assignment at once: otherwise the next idle step would read the old state of
    // the controls and write it over the options just loaded.
    OptionsToControls();
    m_session.QuiloFiles().ApplySettings(*m_workingOptions->DataSettings);
}

// The function given here takes the place of the file dialogs for opening, saving and drawings; an
// empty one brings the built-in dialog back. It must return an empty text when nothing is chosen.
void TSetupProgForm::SetFileChooser(TFileChooser chooser) { m_fileChooser = std::move(chooser); }

// An empty function means that TDrawingImport::FromFile reads the drawing.
void TSetupProgForm::SetDrawingImporter(TDrawingImporter importer) { m_drawingImporter = std::move(importer); }

// Rebuilds the list from the session's pictures and selects the named one if it is there. Without
// a name, or with one that is not found, no item is chosen here.
void TSetupProgForm::FillDrawingList(const QString& selected)
{
    DrawingList->clear();
    DrawingList->addItems(m_session.QuiloFiles().UserOnlyPictureNames());
    // Compares whole names without regard to upper and lower case, so a part of a longer name does
    // not match.
    const QList<QListWidgetItem*> found = DrawingList->findItems(selected, Qt::MatchFixedString);
    if (!selected.isEmpty() && !found.isEmpty())
        DrawingList->setCurrentItem(found.constFirst());
    // Called directly as well, because refilling the list need not change the current row and then
    // sends no signal.
    UpdateDrawingButtons();
}

void TSetupProgForm::UpdateDrawingButtons() { RemoveDrawingButton->setEnabled(DrawingList->currentItem() != nullptr); }

// Runs in three steps, each of which can end it: choosing a file, turning it into a picture and
// adding that to the session's pictures. The list changes only after all three have succeeded.
void TSetupProgForm::AddDrawingButtonClick()
{
    const QString chosen = ChooseFile(TFileDialogKind::fdDrawing);
    if (chosen.isEmpty())
        return;
    // Remembered even if the import fails, so that the next choice opens in the same folder.
    m_drawingFolder = QFileInfo(chosen).absolutePath();
    // A large scan takes a moment to turn into a picture.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TDrawingImport::TResult result
        = m_drawingImporter ? m_drawingImporter(chosen) : TDrawingImport::FromFile(chosen);
    // Given back before any message appears, or the user would have to answer it under a waiting
    // cursor.
    QGuiApplication::restoreOverrideCursor();
    const QString shownFile = QDir::toNativeSeparators(chosen);
    if (result.Error != TDrawingImport::TError::None) {
        MessageDlg(ImportErrorText(result.Error).replace(QStringLiteral("%s"), shownFile), TMsgDlgType::mtError, mbOK);
        return;
    }
    TQuiloFiles& files = m_session.QuiloFiles();
    // The name is derived from the file and made unique, so the picture can be called something
    // other than the file; the closing message therefore shows this name.
    const QString name = files.UniquePictureName(chosen);
    // The result is an error text; empty means that the picture was added.
    const QString error = files.AddUserPicture(name, result.Bitmap, result.Points);
    if (!error.isEmpty()) {
        MessageDlg(
            TranslateText(QStringLiteral("The drawing %s could not be added.")).replace(QStringLiteral("%s"), shownFile)
                + QStringLiteral("\n\n") + error,
            TMsgDlgType::mtError, mbOK);
        return;
    }
    m_lastAddedDrawing = name;
    FillDrawingList(name);
    MessageDlg(
        TranslateText(
            QStringLiteral(
                "The drawing is added as the picture \"%s\". Its colours can be changed in the colouring editor."))
            .replace(QStringLiteral("%s"), name),
        TMsgDlgType::mtInformation, mbOK);
}

// Asks first and removes only on a clear Yes; closing the question counts as No.
void TSetupProgForm::RemoveDrawingButtonClick()
{
    const QListWidgetItem* item = DrawingList->currentItem();
    if (!item)
        return;
    // A copy of the text, because refilling the list below deletes the item it comes from, while
    // the error message still needs the name.
    const QString name = item->text();
    const QString question = TranslateText(
        QStringLiteral("Do you want to remove the drawing \"%s\"? The activities will no longer show it."))
                                 .replace(QStringLiteral("%s"), name);
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    const QString error = m_session.QuiloFiles().ResetUserPicture(name);
    // Refilled after a failure too, so that the list shows what the session really holds before
    // the message appears.
    FillDrawingList();
    if (!error.isEmpty())
        MessageDlg(TranslateText(QStringLiteral("The drawing \"%s\" could not be removed."))
                       .replace(QStringLiteral("%s"), name)
                + QStringLiteral("\n\n") + error,
            TMsgDlgType::mtError, mbOK);
}

// Without a record there is nothing to report on, so the user gets a message in place of the
// dialog.
void TSetupProgForm::ReportButtonClick()
{
    if (!m_session.RecordStore) {
        MessageDlg(TranslateText(QStringLiteral("No record of exercises is kept on this computer.")),
            TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TReportDialog report(*m_session.RecordStore, this);
    // The function refers to the report dialog on the stack, which works because the dialog both
    // owns it and outlives its calls.
    report.SetFileChooser([&report](const QString& proposed) {
        // Title and folder stay empty here, as SetUpSaveDialog prepares the dialog from the
        // proposed file.
        TTypedPathFileDialog dialog(&report, QString(), QString());
        TReportDialog::SetUpSaveDialog(dialog, proposed);
        return dialog.exec() == QDialog::Accepted ? dialog.ChosenFile() : QString();
    });
    report.exec();
}

// Replaces the last extension or adds one: "group.v2.txt" becomes "group.v2.ksf" and "group"
// becomes "group.ksf", while "group.ksf" stays the same.
QString TSetupProgForm::ForceOptionsExtension(const QString& fileName)
{
    // Only a "." in the name part starts an extension; one in a folder name does not.
    const QString name = ExtractFileName(fileName);
    // The folder is what remains in front of the name, its delimiter included, so the parts can be
    // joined again without adding one.
    const QString folder = fileName.left(fileName.size() - name.size());
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return folder + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".ksf");
}

// The single way to a file name for Save as, Open and Add a drawing. An empty result means that
// the user chose nothing, and the callers then stop.
QString TSetupProgForm::ChooseFile(TFileDialogKind kind) const
{
    QString folder = m_session.OptionsDir;
    QString fileName = m_session.OptionsFileName;
    if (kind == TFileDialogKind::fdDrawing) {
        // Drawings have a folder of their own, apart from the options files: the one last used in
        // this form, or at first the user's pictures folder. No name is proposed, since the
        // options file's name would make no sense there.
        folder = m_drawingFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                                           : m_drawingFolder;
        fileName.clear();
    }
    if (m_fileChooser)
        return m_fileChooser(kind, folder, fileName);
    return DefaultFileChooser(kind, folder, fileName);
}

// Turns a pair such as "all files (*.*)|*.*" into "all files (*)", and the drawings' patterns into
// "(*.png *.jpg *.jpeg *.bmp *.svg)".
QStringList TSetupProgForm::FileDialogFilters(TFileDialogKind kind) const
{
    // The filter text comes in pairs of a description and its patterns, as
    // the dictionary keeps it; Qt wants each description with its patterns in
    // brackets, and "*" for every file.
    const char* const filter = kind == TFileDialogKind::fdDrawing ? DrawingFilter : OptionsFilter;
    const QStringList parts = TranslateText(QString::fromLatin1(filter)).split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a description left without patterns at the end is passed over, so a
    // translation that lost a bar does not read beyond the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description repeats the patterns in brackets. That part is cut off, or the patterns
        // would stand there twice once Qt's own are added; a description that starts with the
        // bracket is kept whole.
        const int bracket = description.lastIndexOf(QLatin1Char('('));
        if (bracket > 0)
            description = description.left(bracket).trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns == QStringLiteral("*.*"))
            patterns = QStringLiteral("*");
        // Both texts go in with one call, so a percent sign in a translated description is not
        // taken for the second place to fill.
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

// Shows the built-in dialog for the three kinds and returns an empty text when it is cancelled.
QString TSetupProgForm::DefaultFileChooser(TFileDialogKind kind, const QString& folder, const QString& fileName) const
{
    const bool saving = kind == TFileDialogKind::fdSave;
    const bool drawing = kind == TFileDialogKind::fdDrawing;
    const QString title = saving ? QStringLiteral("Save as")
        : drawing                ? QStringLiteral("Add a drawing…")
                                 : QStringLiteral("Open");
    // The dialog needs a parent it may change, whereas this method is const; the cast serves only
    // to pass the form as that parent.
    TTypedPathFileDialog dialog(const_cast<TSetupProgForm*>(this), TranslateText(title), folder);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening and adding a drawing need
    // an existing file.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The form asks its own overwrite question once the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(FileDialogFilters(kind));
    // Only options files have one fixed extension; a drawing may be any of several types, so none
    // is added to its name.
    if (!drawing)
        dialog.setDefaultSuffix(QStringLiteral("ksf"));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Taken from the dialog's own ChosenFile, not from Qt's list of selected files.
    return dialog.ChosenFile();
}
