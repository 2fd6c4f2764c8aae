// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/free_colouring/TColouringEditorPanel.h"

#include "activities/common/TScenPicture.h"
#include "activities/free_colouring/TColourPointScan.h"
#include "activities/free_colouring/Tscen2.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TUserPictures.h"
#include "desktop/TKVCursors.h"
#include "platform/Exception.h"
#include "platform/TBitmap.h"
#include "platform/TDialogs.h"
#include "platform/TPicturePrinter.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TSession.h"
#include "sprites/TKVSpriteBitmap.h"

#include <QFontMetrics>
#include <QPrinter>
#include <algorithm>

namespace {

// Puts the editor's buttons and label on the form and carries out their clicks. The form's
// ColorPoints and ColorPointCount are the shared state: whitening and restoring colours change
// them and then have the form apply them, while saving works the other way and reads points from
// the picture's pixels. Saving and resetting go through the session's picture files, and after a
// success the labels and buttons are updated. The current picture's name comes from the session's
// ActionParams and is empty without them.
constexpr TColor KeepColoursFaceDown = TColor(0x8F8F8F);
constexpr TColor PictureLabelFace = TColor(0xF0F0F0);

}

TColouringEditorPanel::TColouringEditorPanel(Tscen2& form, bool editor)
    : m_form(form)
    , m_editor(editor)
{
    ButtonApplyPci = NewButton(QStringLiteral("ButtonApplyPci"), QPoint(16, 10), QStringLiteral("keepcol.bmp"),
        N_("Bring back the picture's own colours"));
    // This handler and those below capture the panel, so it must live as long as the buttons can
    // be clicked.
    ButtonApplyPci->OnClick = [this](TGraphicControl*) { ButtonApplyPciClick(); };
    kleurwit_knop = NewButton(QStringLiteral("kleurwit_knop"), QPoint(87, 10), QStringLiteral("maakwit.bmp"),
        N_("Make the whole picture white"));
    kleurwit_knop->SetColorFaceDown(KeepColoursFaceDown);
    kleurwit_knop->OnClick = [this](TGraphicControl*) { kleurwit_knopClick(); };
    ButtonPrint = NewButton(
        QStringLiteral("ButtonPrint"), QPoint(489, 10), QStringLiteral("printer.bmp"), N_("Print the picture"));
    ButtonPrint->OnClick = [this](TGraphicControl*) { ButtonPrintClick(); };
    ButtonSave = NewButton(QStringLiteral("ButtonSave"), QPoint(560, 10), QStringLiteral("flop.bmp"),
        N_("Keep these colours as the picture's own colours"));
    ButtonSave->OnClick = [this](TGraphicControl*) { ButtonSaveClick(); };
    ButtonReset = NewButton(QStringLiteral("ButtonReset"), QPoint(560, 65), QString(),
        N_("Bring back the picture as it came with the program"));
    ButtonReset->SetCaption(TranslateText(QStringLiteral("Reset")));
    ButtonReset->SetFont(TFont { QStringLiteral("Verdana"), 13, clWhite });
    ButtonReset->OnClick = [this](TGraphicControl*) { ButtonResetClick(); };
    // These two depend on m_editor alone, which never changes. Print, Save and Reset get their
    // visibility from ShowButtons, which therefore has to run after construction.
    for (TKVSpeedButton* button : { ButtonApplyPci, kleurwit_knop })
        button->SetVisible(m_editor);

    prentnummerlabel = new TKVLabel(&form);
    prentnummerlabel->SetName(QStringLiteral("prentnummerlabel"));
    // Tall enough for the 17-pixel line with its descenders inside the
    // bevel, and black on a light face so that it reads at a glance.
    prentnummerlabel->SetBounds(167, 297, 306, 26);
    prentnummerlabel->SetColorFrame(PictureLabelFace);
    prentnummerlabel->SetAlignment(TAlignment::taCenter);
    prentnummerlabel->SetFont(TFont { QStringLiteral("Arial"), 13, clBlack });
    prentnummerlabel->SetVisible(m_editor);
}

TKVSpeedButton* TColouringEditorPanel::NewButton(
    const QString& name, QPoint place, const QString& glyph, const char* hint)
{
    TKVSpeedButton* button = m_form.NewButton(name, place, glyph);
    // The callers only mark the hint with N_ for translation; the translating itself happens here.
    button->SetHint(TranslateText(QString::fromLatin1(hint)));
    return button;
}

QString TColouringEditorPanel::PictureName() const
{
    return m_form.Session().ActionParams ? m_form.Session().ActionParams->CurrPictureName : QString();
}

void TColouringEditorPanel::ShowPictureName()
{
    prentnummerlabel->SetCaption(
        PictureLabelCaption(TranslateText(PictureName()), m_form.ColorPointCount, *prentnummerlabel));
}

QString TColouringEditorPanel::PictureLabelCaption(const QString& name, int points, const TKVLabel& label)
{
    const QString text = TranslateText(QStringLiteral("Picture: %s"));
    const QString count = QStringLiteral(" (") + QString::number(points) + QStringLiteral(")");
    const QFontMetrics metrics(label.Font().ToQFont());
    // A long name of the user's own drawing gives way, never the count.
    const int room = label.Width() - 2 * int(label.ControlString().size()) - 2
        - metrics.horizontalAdvance(QString(text).replace(QStringLiteral("%s"), QString()) + count);
    // The name gets what the fixed text, the count and the margins leave. With a label 306 wide, a
    // control string of 4 characters and 120 pixels of fixed text and count, that is 306 - 8 - 2 -
    // 120 = 176. The result can drop below zero in a narrow label, hence the lower limit of 0.
    return QString(text).replace(QStringLiteral("%s"), metrics.elidedText(name, Qt::ElideRight, std::max(0, room)))
        + count;
}

void TColouringEditorPanel::kleurwit_knopClick()
{
    // Only the colours change; the positions stay, so the same regions are painted white. The
    // clamp keeps the loop inside the array whatever the count says.
    for (int i = 0; i < std::clamp(m_form.ColorPointCount, 0, TQuiloFile::MaxPoints); ++i)
        m_form.ColorPoints[size_t(i)].Color = int16_t(Tscen2::WhiteNumber);
    m_form.ApplyOwnColours();
}

void TColouringEditorPanel::ButtonApplyPciClick()
{
    const QString name = PictureName();
    int count = 0;
    // Filled apart from the form's own points, so that an exception halfway leaves those as they
    // were.
    TQuiloFile::TPoints points {};
    try {
        m_form.Session().QuiloFiles().GetPicturePoints(name, count, points);
    } catch (const Exception&) {
        return;
    }
    m_form.ColorPointCount = count;
    m_form.ColorPoints = points;
    // A picture without colour points has nothing to apply, so the image on show is left as it is.
    if (m_form.ColorPointCount > 0)
        m_form.ApplyOwnColours();
}

void TColouringEditorPanel::ButtonPrintClick()
{
    const TKVSpriteBitmap* image = TScenPicture::Image(*m_form.Picture());
    if (!image || image->Empty())
        return;
    // The copy is made before the dialog opens, so the print shows the picture as it was at the
    // click.
    TBitmap snapshot(image->Width(), image->Height());
    image->DrawToBitmap(snapshot, 0, 0, false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_form.Session().ActionParams ? PictureName() : QStringLiteral("Quilo"));
    // Set before the dialog, so that the user sees this orientation there and can still choose
    // another.
    TPicturePrinter::ChooseOrientation(printer, snapshot.Image().size());
    // Cancelling is no error and ends without a message.
    if (!TPicturePrinter::ExecuteDialog(printer, m_form.Widget()))
        return;
    if (!TPicturePrinter::Print(snapshot.Image(), printer))
        ShowError(TranslateText(QStringLiteral("The picture could not be printed.")), printer.outputFileName());
}

void TColouringEditorPanel::ButtonSaveClick()
{
    const TKVSpriteBitmap* image = TScenPicture::Image(*m_form.Picture());
    const QString name = PictureName();
    if (!image || name.isEmpty())
        return;
    // The points come from the pixels and not from the form's ColorPoints, so regions coloured by
    // hand since loading are included. A text that is not empty means that saving failed, and the
    // form's points then stay unchanged.
    const QString error = m_form.Session().QuiloFiles().SaveUserPicture(name, TColourPointScan::Collect(*image));
    if (!error.isEmpty()) {
        ShowError(TranslateText(QStringLiteral("Your colours could not be saved.")), error);
        return;
    }
    // Reads the stored points back, so that the form's count and points match what was saved
    // before the labels are updated.
    ButtonApplyPciClick();
    m_form.UpdateLabels();
    // The picture may have become the user's own by this save, which makes Reset appear.
    ShowButtons();
}

void TColouringEditorPanel::ButtonResetClick()
{
    const QString name = PictureName();
    // The same condition that hides the Reset button is tested again here, so a direct call on a
    // picture without user colours does nothing.
    if (name.isEmpty() || !CurrentPictureIsUsers())
        return;
    const QString question = TranslateText(
        QStringLiteral("Do you want to remove your colours of this picture and bring back its original colours?"));
    // Any answer but Yes, closing the box included, keeps the user's colours.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // Once the user's version is removed, the name is looked up again below, and the picture is
    // reloaded only if it is still found.
    const QString error = m_form.Session().QuiloFiles().ResetUserPicture(name);
    if (!error.isEmpty()) {
        ShowError(TranslateText(QStringLiteral("Your colours could not be removed.")), error);
        return;
    }
    // The picture as it came with the program, in its own colours.
    if (m_form.Session().QuiloFiles().IndexOfName(name) >= 0)
        m_form.ReloadInOwnColours(name);
    m_form.UpdateLabels();
    ShowButtons();
}

void TColouringEditorPanel::ShowError(const QString& text, const QString& detail)
{
    MessageDlg(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, TMsgDlgType::mtError, mbOK);
}

bool TColouringEditorPanel::CurrentPictureIsUsers() const
{
    TSession& session = m_form.Session();
    if (!session.ActionParams)
        return false;
    // Filled in by FindName and used only after that reports success. If no file comes back for
    // the index, the picture counts as not the user's.
    int index = -1;
    if (!session.QuiloFiles().FindName(session.ActionParams->CurrPictureName, index))
        return false;
    const TQuiloFile* file = session.QuiloFiles().FileByIndex(index);
    // The Tag tells where the entry came from, so a picture from another source gives false even
    // when its name is found.
    return file && file->Tag == TUserPictures::Source;
}

void TColouringEditorPanel::ShowButtons()
{
    ButtonPrint->SetVisible(m_editor);
    ButtonSave->SetVisible(m_editor);
    // The answer depends on the current picture and its stored entry, so this has to run again
    // after either changes, as Save and Reset do.
    ButtonReset->SetVisible(m_editor && CurrentPictureIsUsers());
}
