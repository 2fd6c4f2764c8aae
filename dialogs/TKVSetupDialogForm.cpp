// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSetupDialogForm.h"

#include "desktop/TKVDisplaySystem.h"
#include "dialogs/TKVDialogStyle.h"
#include "settings/TFormTranslator.h"
#include "settings/TKVMouseSpeed.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TProgramDictionaries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace {

// Edits the program settings in a form and previews mouse speed and language while it is open. The
// first FormShow fills the language and mode lists and copies the settings into the controls. OK
// and Save copy them back through ControlsToSettings; Save also writes them and leaves the form
// open. Accepting and rejecting both end in done, which returns the live speed and language to
// what the settings hold. m_fillingLists keeps list changes made by the code from counting as the
// user's choice.
const QString SystemLanguageText = QString::fromUtf8(N_("System language"));

// The colours the background box offers, as the classic sixteen-colour box did.
constexpr TColor BoxColors[] = { clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed,
    clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite };

QIcon ColorSwatch(TColor color)
{
    // The half-pixel offset puts the one-pixel outline on whole pixels: a line centred on 0.5 and
    // 59.5 covers exactly 0 to 60, so no side is cut off.
    return QIcon(TKVDialogStyle::SharpPixmap(QSize(60, 14), [color](QPainter& painter) {
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.setBrush(ColorToQColor(color));
        painter.drawRect(QRectF(0.5, 0.5, 59, 13));
    }));
}

// Language names are shown with a capital, as a list heading would show them
// ("français" becomes "Français"); the item keeps the name itself.
QString DisplayedLanguageName(const QString& name)
{
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1);
}

} // namespace

// The settings are held by reference and edited in place, so they must outlive the form.
TKVSetupDialogForm::TKVSetupDialogForm(TKVProgramSettings& settings, QWidget* parent)
    : TKVDialog(parent)
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("Settings"));
    TKVDialogStyle::Apply(*this);
    setFixedSize(DesignWidth, DesignHeight);
    CreateControls();
    // The box is hidden, not left out: SettingsToControls and ControlsToSettings still use it, so
    // the stored mode passes through unchanged when the user cannot see it.
    CheckBoxChildDrag->setVisible(m_settings.UseSettings().Contains(useChildDragmode));

    // Does nothing where the mouse speed cannot be set. It may also be empty, as both places that
    // call it test it first.
    ApplyMouseSpeed = [](int speed) {
        if (TKVMouseSpeed::Available())
            TKVMouseSpeed::Set(speed);
    };
    m_translator = new TFormTranslator(this, TranslateDialogText);
    // The language list is exempt from the translator, so its first item has to be renewed here
    // when the language changes.
    m_translator->OnLanguageChanged = [this] { TranslateSystemLanguageItem(); };
    m_translator->Translate();
}

TKVSetupDialogForm::~TKVSetupDialogForm() = default;

// Places are in designed pixels; those inside a group box are relative to that box, and the scaler
// multiplies them when the form is shown.
void TKVSetupDialogForm::CreateControls()
{
    Image1 = new QLabel(this);
    Image1->move(280, 16);

    GroupBoxLanguage = new QGroupBox(QStringLiteral("taal/langue/language "), this);
    GroupBoxLanguage->setGeometry(8, 8, 257, 73);
    ComboBoxLanguage = new QComboBox(GroupBoxLanguage);
    ComboBoxLanguage->setGeometry(14, 29, 225, 26);
    // Item 0 is translated here; the others are the languages' own names.
    ComboBoxLanguage->setProperty(TFormTranslator::NoTranslateProperty, true);
    // clear() and the first addItem also change the current index and so arrive here, which is why
    // the handler looks at m_fillingLists.
    connect(
        ComboBoxLanguage, &QComboBox::currentIndexChanged, this, [this](int index) { ComboBoxLanguageChange(index); });

    GroupBoxDisplay = new QGroupBox(QStringLiteral("display"), this);
    GroupBoxDisplay->setGeometry(8, 100, 257, 141);
    ComboBoxScreenMode = new QComboBox(GroupBoxDisplay);
    ComboBoxScreenMode->setGeometry(14, 24, 225, 26);
    ColorComboBox = new QComboBox(GroupBoxDisplay);
    ColorComboBox->setGeometry(14, 62, 92, 26);
    ColorComboBox->setIconSize(QSize(60, 14));
    LabelDesktopColor = new QLabel(QStringLiteral("desktop color"), GroupBoxDisplay);
    LabelDesktopColor->setGeometry(116, 62, 136, 26);
    CheckBoxDeacScreenSaver = new QCheckBox(QStringLiteral("deactivate screen saver"), GroupBoxDisplay);
    CheckBoxDeacScreenSaver->setGeometry(10, 102, 244, 26);

    GroupBoxMouse = new QGroupBox(QStringLiteral("mouse"), this);
    GroupBoxMouse->setGeometry(8, 260, 257, 117);
    LabelSlow = new QLabel(QStringLiteral("slow"), GroupBoxMouse);
    LabelSlow->setGeometry(16, 25, 110, 20);
    LabelFast = new QLabel(QStringLiteral("fast"), GroupBoxMouse);
    LabelFast->setGeometry(129, 25, 110, 20);
    LabelFast->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ScrollBarMouseSpeed = new QScrollBar(Qt::Horizontal, GroupBoxMouse);
    ScrollBarMouseSpeed->setGeometry(14, 49, 225, 17);
    // Set before the signal is connected: a new bar stands at 0, and raising its minimum to 1
    // changes the value, which would otherwise count as a new speed and be applied to the mouse.
    ScrollBarMouseSpeed->setRange(1, 20);
    ScrollBarMouseSpeed->setPageStep(2);
    connect(
        ScrollBarMouseSpeed, &QScrollBar::valueChanged, this, [this](int value) { ScrollBarMouseSpeedChange(value); });
    CheckBoxChildDrag = new QCheckBox(QStringLiteral("child drag mode"), GroupBoxMouse);
    CheckBoxChildDrag->setGeometry(10, 78, 244, 26);

    const auto makeButton = [this](const QString& text, TKVDialogStyle::TGlyph glyph, int top) {
        auto* button = new QPushButton(TKVDialogStyle::ButtonGlyph(glyph), text, this);
        button->setGeometry(322, top, 121, 41);
        button->setIconSize(QSize(26, 26));
        // Keeps OK the default button, so Enter means OK even while Save or Cancel has the focus.
        button->setAutoDefault(false);
        return button;
    };
    ButtonOK = makeButton(QStringLiteral("OK"), TKVDialogStyle::TGlyph::OK, 236);
    ButtonOK->setDefault(true);
    ButtonSave = makeButton(QStringLiteral("Save"), TKVDialogStyle::TGlyph::Save, 286);
    ButtonCancel = makeButton(QStringLiteral("Cancel"), TKVDialogStyle::TGlyph::Cancel, 336);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });

    for (QComboBox* list : { ComboBoxLanguage, ComboBoxScreenMode, ColorComboBox })
        TKVDialogStyle::StyleList(*list);
    // An entry shows just its swatch and carries the colour as int data, by which
    // SettingsToControls finds it and from which ControlsToSettings reads it back.
    for (TColor color : BoxColors)
        ColorComboBox->addItem(ColorSwatch(color), QString(), int(color));
}

// Call it before the first show: FormActivate centres the picture once, from the size of
// m_picture, and the scaler then records that place as the design.
void TKVSetupDialogForm::SetPicture(const QImage& picture)
{
    m_picture = TKVDialogStyle::TransparentByTopLeft(picture);
    Image1->setPixmap(QPixmap::fromImage(m_picture));
    Image1->adjustSize();
}

void TKVSetupDialogForm::FormShow()
{
    // Filling is done on the first show alone, so hiding the form and showing it again keeps
    // choices not yet confirmed.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

// A picture of 100 x 106 goes to (280 + 47, 16 + 50) = (327, 66). One larger than the box gets a
// negative offset and sticks out evenly on both sides.
void TKVSetupDialogForm::FormActivate()
{
    // The picture sits in the middle of the 194 x 206 box at its place.
    if (!m_picture.isNull())
        Image1->setGeometry(280 + (194 - m_picture.width()) / 2, 16 + (206 - m_picture.height()) / 2, m_picture.width(),
            m_picture.height());

    const QCursor pointer = TKVDialogStyle::PointerCursor();
    const QCursor hand = TKVDialogStyle::HandCursor();
    for (QWidget* widget : std::initializer_list<QWidget*> { this, GroupBoxLanguage, GroupBoxDisplay, GroupBoxMouse })
        widget->setCursor(pointer);
    for (QWidget* widget : std::initializer_list<QWidget*> { ButtonOK, ButtonSave, ButtonCancel,
             CheckBoxDeacScreenSaver, CheckBoxChildDrag, ComboBoxLanguage, ComboBoxScreenMode, ColorComboBox })
        widget->setCursor(hand);
    ScrollBarMouseSpeed->setCursor(Qt::SizeHorCursor);

    // Without the flag, filling the empty language list would make item 0 current and switch the
    // program to the system language at once.
    m_fillingLists = true;
    FillLanguageList();
    FillScreenModeList();
    m_fillingLists = false;
    // Translation follows the filling, as the screen mode texts have just been added in English.
    // The settings come last because they select among the finished items.
    m_translator->Translate();
    SettingsToControls();
}

void TKVSetupDialogForm::FillLanguageList()
{
    ComboBoxLanguage->clear();
    // The shown text is translated while the data keeps the source text.
    ComboBoxLanguage->addItem(TranslateDialogText(SystemLanguageText), SystemLanguageText);
    const TKVDictionary& dictionary = TProgramDictionaries::Instance().Program();
    // Starting at 1 keeps item i equal to dictionary language i, with item 0 left for the system
    // language. A LanguageCount of 2 therefore means one real language and a disabled list.
    for (int i = 1; i < dictionary.LanguageCount(); ++i)
        ComboBoxLanguage->addItem(DisplayedLanguageName(dictionary.LanguageName(i)), dictionary.LanguageName(i));
    // With only one language there is nothing to choose.
    ComboBoxLanguage->setEnabled(dictionary.LanguageCount() > 2);
}

void TKVSetupDialogForm::FillScreenModeList()
{
    // A valid m_desktopSize wins over the display system, and that over the primary screen. With
    // none of them the size stays invalid, -1 x -1, and full screen is the one mode offered.
    QSize desktop = m_desktopSize;
    if (!desktop.isValid()) {
        if (TKVDisplaySystem* display = TKVDisplaySystem::Instance())
            desktop = QSize(display->ScreenWidth(), display->ScreenHeight());
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            desktop = screen->size();
    }
    ComboBoxScreenMode->clear();
    // A window only makes sense on a desktop larger than the program's surface.
    if (desktop.width() > 640 && desktop.height() > 480) {
        ComboBoxScreenMode->addItem(QStringLiteral("standard window"), int(smStandard));
        ComboBoxScreenMode->addItem(QStringLiteral("window on hidden desktop"), int(smHiddenDeskTop));
    }
    // Offered on any desktop, so the list is not empty. A desktop of 1280 x 480 gets nothing else,
    // as its height is not above 480.
    ComboBoxScreenMode->addItem(QStringLiteral("full screen"), int(smFullScreen));
}

void TKVSetupDialogForm::SettingsToControls()
{
    // Selecting the stored language here must not pass for a choice by the user.
    m_fillingLists = true;
    // Item 0 stays selected when no language matches. This is also how the system language is
    // found again, since its stored text is not a dictionary language.
    int language = 0;
    for (int i = 1; i < ComboBoxLanguage->count(); ++i)
        if (ComboBoxLanguage->itemData(i).toString().compare(m_settings.ProgramLanguage(), Qt::CaseInsensitive) == 0) {
            language = i;
            break;
        }
    ComboBoxLanguage->setCurrentIndex(language);
    // findData gives -1 for a mode the list lacks, which leaves the box without a selection;
    // ControlsToSettings then does not touch the stored mode.
    ComboBoxScreenMode->setCurrentIndex(ComboBoxScreenMode->findData(int(m_settings.Screenmode())));

    const TColor color = m_settings.BackGroundColor();
    int colorIndex = ColorComboBox->findData(int(color));
    if (colorIndex < 0) {
        // A colour outside the box's set is kept as an extra swatch.
        ColorComboBox->addItem(ColorSwatch(color), QString(), int(color));
        colorIndex = ColorComboBox->count() - 1;
    }
    ColorComboBox->setCurrentIndex(colorIndex);
    m_fillingLists = false;

    CheckBoxDeacScreenSaver->setChecked(m_settings.DeactivateScreenSaver());
    CheckBoxChildDrag->setChecked(m_settings.ChildDragmode());
    // Showing the stored speed must neither apply it nor set m_mouseSpeedChanged. The bar holds
    // the value within 1 to 20.
    const QSignalBlocker blocker(ScrollBarMouseSpeed);
    ScrollBarMouseSpeed->setValue(m_settings.MouseSpeed());
}

void TKVSetupDialogForm::ControlsToSettings()
{
    const int language = ComboBoxLanguage->currentIndex();
    // For the system language the text as now shown is stored, not the item's data.
    if (language == 0)
        m_settings.SetProgramLanguage(ComboBoxLanguage->itemText(0));
    else if (language > 0)
        m_settings.SetProgramLanguage(ComboBoxLanguage->itemData(language).toString());
    // A stored mode the list does not offer stays as it is.
    if (ComboBoxScreenMode->currentIndex() >= 0)
        m_settings.SetScreenmode(TKVScreenMode(ComboBoxScreenMode->currentData().toInt()));
    if (ColorComboBox->currentIndex() >= 0)
        m_settings.SetBackGroundColor(TColor(ColorComboBox->currentData().toInt()));
    m_settings.SetDeactivateScreenSaver(CheckBoxDeacScreenSaver->isChecked());
    m_settings.SetChildDragmode(CheckBoxChildDrag->isChecked());
    m_settings.SetMouseSpeed(ScrollBarMouseSpeed->value());
}

void TKVSetupDialogForm::ComboBoxLanguageChange(int index)
{
    // An index of -1 comes from an emptied list. What follows is a preview: ControlsToSettings
    // stores the choice, and done selects the stored language again.
    if (m_fillingLists || index < 0)
        return;
    // Item 0 stands for the system language, which no dictionary language is
    // called, so selecting it leaves the dictionaries without a language.
    m_settings.SelectLanguage(
        index == 0 ? ComboBoxLanguage->itemText(0) : ComboBoxLanguage->itemData(index).toString());
    TranslateSystemLanguageItem();
}

void TKVSetupDialogForm::TranslateSystemLanguageItem()
{
    // The list is empty until the first show, and a change of language may arrive before that.
    // Renaming an item does not change the current index, so this does not lead back into
    // ComboBoxLanguageChange.
    if (ComboBoxLanguage->count() > 0)
        ComboBoxLanguage->setItemText(0, TranslateDialogText(SystemLanguageText));
}

void TKVSetupDialogForm::ScrollBarMouseSpeedChange(int value)
{
    // Notes that the live speed may differ from the stored one, so that done sets the mouse speed
    // just when the bar was moved.
    m_mouseSpeedChanged = true;
    if (ApplyMouseSpeed)
        ApplyMouseSpeed(value);
}

void TKVSetupDialogForm::ButtonOKClick()
{
    // Has to come before accept, whose call of done reads speed and language from the settings; in
    // the other order the old values would come back.
    ControlsToSettings();
    m_confirmed = true;
    accept();
}

void TKVSetupDialogForm::ButtonSaveClick()
{
    ControlsToSettings();
    m_settings.WriteScreen();
    m_settings.WriteLanguage();
    m_settings.WriteMouse();
    // Stays set when the user cancels afterwards, because the settings have already been changed
    // and written by then.
    m_confirmed = true;
}

void TKVSetupDialogForm::done(int result)
{
    // However the form closes, the live changes go back to what the settings
    // hold: the new values after OK or Save, the old ones after Cancel.
    {
        // Moving the bar back would otherwise call ScrollBarMouseSpeedChange, which applies the
        // speed and sets the flag even when the user changed nothing.
        const QSignalBlocker blocker(ScrollBarMouseSpeed);
        ScrollBarMouseSpeed->setValue(m_settings.MouseSpeed());
    }
    // With 10 stored and the bar dragged to 15, Cancel applies 10 again; after OK the settings
    // hold 15 and 15 is applied.
    if (m_mouseSpeedChanged && ApplyMouseSpeed)
        ApplyMouseSpeed(m_settings.MouseSpeed());
    m_mouseSpeedChanged = false;
    // Before the first show the lists were empty and no language could be previewed, so there is
    // nothing to take back.
    if (m_activated)
        m_settings.SelectLanguage(m_settings.ProgramLanguage());
    // Comes last because it hides the dialog, which runs hideEvent, and ends exec with the result.
    QDialog::done(result);
}
