#include "activities/free_colouring/Tscen2.h"

#include "activities/common/TPictureLoader.h"
#include "activities/common/TRegionPainter.h"
#include "activities/common/TScenPicture.h"
#include "activities/free_colouring/TColourPointScan.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TColorTable.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "data/TUserPictures.h"
#include "desktop/TKVCursors.h"
#include "platform/Exception.h"
#include "platform/TBitmap.h"
#include "platform/TDialogs.h"
#include "platform/TMouse.h"
#include "platform/TPicturePrinter.h"
#include "platform/TStream.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPrinter>
#include <algorithm>

namespace {

// The editor's pots: two rows of six from x = 116; activity 2's: rows of five from x = 153.
constexpr TPotLayout EditorPots { 6, 70, 46, 330, 410 };
constexpr TPotLayout FreePots { 5, 70, 83, 330, 410 };
// The two paint regions of the pot image that the hatch fills on the grey pot.
constexpr QPoint PotPaintRegions[] = { QPoint(26, 7), QPoint(26, 19) };
constexpr TColor KeepColoursFaceDown = TColor(0x8F8F8F);
constexpr TColor PictureLabelFace = TColor(0xF0F0F0);

}

int Tscen2::ModeNumber(const TSession& session)
{
    return session.ActionParams && session.ActionParams->Scenario == EditorNumber ? EditorNumber : ScenarioNumber;
}

Tscen2::Tscen2(TSession& session, TComponent* owner)
    : TScenFormQuilo(session, ModeNumber(session), owner)
    , m_editor(ModeNumber(session) == EditorNumber)
    , m_hatch(MakeHatchPattern())
{
    CreateComponents();
    beertje->SetSpriteVisible(false);
    CreatePots();
    m_zoom->Show(Session().SessionParams && Session().SessionParams->opt_zoom);
    m_idleContext = std::make_unique<QObject>();
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_idleContext.get(),
            [this] { ApplicationEvents1Idle(); });
    StartFirstExercise();
    ApplicationEvents1Idle();
}

Tscen2::~Tscen2() { m_idleContext.reset(); }

std::unique_ptr<TKVSpriteBitmap> Tscen2::MakeHatchPattern()
{
    auto hatch = std::make_unique<TKVSpriteBitmap>();
    hatch->SetSize(HatchSize, HatchSize, HatchDark);
    const uint32_t light = TKVSpriteBitmap::ColorToPixel(HatchLight);
    const int half = HatchSize / 2;
    for (int y = 0; y < HatchSize; ++y)
        for (int x = 0; x < HatchSize; ++x)
            if ((x < half) != (y < half))
                hatch->ScanLine(y)[x] = light;
    return hatch;
}

TKVSpeedButton* Tscen2::NewButton(const QString& name, int left, int top, const QString& glyph)
{
    auto* button = new TKVSpeedButton(this);
    button->SetName(name);
    button->SetResourceHelper(scen20ResourceHelper);
    button->SetBounds(left, top, 65, 49);
    if (!glyph.isEmpty())
        button->SetResourceName(glyph);
    button->SetCursor(crHand);
    return button;
}

void Tscen2::CreateComponents()
{
    SetKeyPreview(true);
    scen20ResourceHelper = new TKVResourceHelper(this);
    scen20ResourceHelper->SetName(QStringLiteral("scen20ResourceHelper"));
    scen20ResourceHelper->SetProjectId(KVProjectId1);
    scen20ResourceHelper->SetShowErrors(false);
    scen20ResourceHelper->SetFileName(QStringLiteral("P1Scen2.krf"));

    BackgroundSprite->SetResourceHelper(scen20ResourceHelper);
    BackgroundSprite->SetResourceName(QStringLiteral("scen2de.bmp"));
    BackgroundSprite->SetBounds(-8, 0, 0, 0);

    KVFrame1 = new TKVFrame(this);
    KVFrame1->SetName(QStringLiteral("KVFrame1"));
    KVFrame1->SetBounds(167, 10, 306, 286);

    werksprite1 = new TKVSpriteCreator(this);
    werksprite1->SetName(QStringLiteral("werksprite1"));
    werksprite1->SetBounds(KVFrame1->Left() + 3, KVFrame1->Top() + 3, 0, 0);
    werksprite1->SetLevel(6);
    TKVSprite* picture = werksprite1->Sprite();
    picture->SetAutoTransparent(false);
    picture->SetCursor(crBorstel);
    // Painting is a click, never a drag: the picture stays where it is.
    picture->SetChildDrag(false);
    picture->SetAutoMouse(false);
    picture->Events.OnMouseDown = [this](TKVSprite* sender, TMouseButton button, TShiftState shift, int x, int y) {
        werksprite1MouseDown(sender, button, shift, x, y);
    };

    masterverfpot = new TKVSpriteCreator(this);
    masterverfpot->SetName(QStringLiteral("masterverfpot"));
    masterverfpot->SetResourceHelper(scen20ResourceHelper);
    masterverfpot->SetResourceName(QStringLiteral("verfpot.bmp"));
    masterverfpot->SetBounds(900, 304, 0, 0);
    masterverfpot->SetLevel(8);
    masterverfpot->Sprite()->SetCursor(crHand);
    masterverfpot->Sprite()->Events.OnClick = [this](TKVSprite* sender) { masterverfpotClick(sender); };

    borstel->SetBounds(borstel->Left(), 348, 0, 0);
    borstel->SetLevel(10);

    m_zoom
        = m_editor ? std::make_unique<TZoomView>(*this, 31, 120, 9) : std::make_unique<TZoomView>(*this, 524, 352, 9);
    // Only the picture and its frame are magnified; elsewhere the view rests.
    m_zoom->SetMagnifyWhere([frame = KVFrame1->BoundsRect()](QPoint pointer) {
        return pointer.x() >= frame.left() && pointer.x() <= frame.left() + frame.width() && pointer.y() >= frame.top()
            && pointer.y() <= frame.top() + frame.height();
    });
    zoom_frame = m_zoom->Frame();
    zoom_sprite = m_zoom->View();

    antwoordknop = NewButton(QStringLiteral("antwoordknop"), 562, 427, QStringLiteral("confirm.bmp"));
    antwoordknop->SetBounds(562, 427, 65, 40);
    antwoordknop->OnClick = [this](TGraphicControl*) { AntwoordKnopClick(); };
    antwoordknop->SetVisible(!m_editor);

    ButtonApplyPci = NewButton(QStringLiteral("ButtonApplyPci"), 16, 10, QStringLiteral("keepcol.bmp"));
    ButtonApplyPci->OnClick = [this](TGraphicControl*) { ButtonApplyPciClick(); };
    ButtonApplyPci->SetHint(TranslateText(QStringLiteral("Bring back the picture's own colours")));
    kleurwit_knop = NewButton(QStringLiteral("kleurwit_knop"), 87, 10, QStringLiteral("maakwit.bmp"));
    kleurwit_knop->SetColorFaceDown(KeepColoursFaceDown);
    kleurwit_knop->OnClick = [this](TGraphicControl*) { kleurwit_knopClick(); };
    kleurwit_knop->SetHint(TranslateText(QStringLiteral("Make the whole picture white")));
    ButtonPrint = NewButton(QStringLiteral("ButtonPrint"), 489, 10, QStringLiteral("printer.bmp"));
    ButtonPrint->OnClick = [this](TGraphicControl*) { ButtonPrintClick(); };
    ButtonPrint->SetHint(TranslateText(QStringLiteral("Print the picture")));
    ButtonSave = NewButton(QStringLiteral("ButtonSave"), 560, 10, QStringLiteral("flop.bmp"));
    ButtonSave->OnClick = [this](TGraphicControl*) { ButtonSaveClick(); };
    ButtonSave->SetHint(TranslateText(QStringLiteral("Keep these colours as the picture's own colours")));
    ButtonReset = NewButton(QStringLiteral("ButtonReset"), 560, 65, QString());
    ButtonReset->SetCaption(TranslateText(QStringLiteral("Reset")));
    TFont resetFont;
    resetFont.Name = QStringLiteral("Verdana");
    resetFont.Size = 13;
    resetFont.Color = clWhite;
    ButtonReset->SetFont(resetFont);
    ButtonReset->OnClick = [this](TGraphicControl*) { ButtonResetClick(); };
    ButtonReset->SetHint(TranslateText(QStringLiteral("Bring back the picture as it came with the program")));
    for (TKVSpeedButton* button : { ButtonApplyPci, kleurwit_knop })
        button->SetVisible(m_editor);

    prentnummerlabel = new TKVLabel(this);
    prentnummerlabel->SetName(QStringLiteral("prentnummerlabel"));
    // Tall enough for the 17-pixel line with its descenders inside the
    // bevel, and black on a light face so that it reads at a glance.
    prentnummerlabel->SetBounds(167, 297, 306, 26);
    prentnummerlabel->SetColorFrame(PictureLabelFace);
    prentnummerlabel->SetAlignment(TAlignment::taCenter);
    TFont labelFont;
    labelFont.Name = QStringLiteral("Arial");
    labelFont.Size = 13;
    labelFont.Color = clBlack;
    prentnummerlabel->SetFont(labelFont);
    prentnummerlabel->SetVisible(m_editor);

    aantalkleurpunten_label = new TKVLabel(this);
    aantalkleurpunten_label->SetName(QStringLiteral("aantalkleurpunten_label"));
    aantalkleurpunten_label->SetBounds(11, 300, 65, 25);
    aantalkleurpunten_label->SetVisible(false);
    aantal_gekleurd_label = new TKVLabel(this);
    aantal_gekleurd_label->SetName(QStringLiteral("aantal_gekleurd_label"));
    aantal_gekleurd_label->SetBounds(900, 300, 65, 25);
    aantal_gekleurd_label->SetVisible(false);
}

void Tscen2::CreatePots()
{
    if (m_editor) {
        PotCount = MaxPots;
        for (int i = 1; i <= MaxPots; ++i)
            PotColors[size_t(i)] = i;
    }
    m_pots = std::make_unique<TPaintPots>(
        *this, *masterverfpot->Sprite(), *borstel->Sprite(), m_editor ? EditorPots : FreePots);
    m_pots->Create();
    TKVSprite* grey = m_pots->Pot(GreyNumber);
    TKVSprite* white = m_pots->Pot(WhiteNumber);
    if (!grey || !white)
        return;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // White stands left of grey, and the grey pot shows the hatch it paints.
    const int greyX = grey->X();
    grey->MoveTo(white->X(), grey->Y());
    white->MoveTo(greyX, white->Y());
    for (const QPoint& at : PotPaintRegions)
        TScenPicture::FillRegion(*grey, TScenPicture::RegionAt(*grey, at.x(), at.y()), *m_hatch);
}

TKVSprite* Tscen2::Picture() const { return werksprite1->Sprite(); }

QPoint Tscen2::PicturePoint(int x, int y) const { return TScenPicture::FormPoint(*Picture(), x, y, false); }

void Tscen2::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    Picture()->SetEnabled(enabled);
    antwoordknop->SetEnabled(enabled);
    m_pots->SetEnabled(enabled);
}

// Exercise generation

bool Tscen2::GenerateExercise()
{
    m_zoom->Show(Session().SessionParams && Session().SessionParams->opt_zoom);
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);
    antwoordknop->SetVisible(!m_editor);
    if (!ChooseLoadablePicture([this](const QString& name) { return LoadPicture(name); }))
        return false;
    ColoredCount = 0;
    if (m_editor) {
        ApplyOwnColours();
        ColoredCount = ColorPointCount;
    }
    m_pots->ShowSelection();
    UpdateLabels();
    return true;
}

bool Tscen2::LoadPicture(const QString& name)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    return TPictureLoader::Load(Session().QuiloFiles(), name, { Picture() }, ColorPointCount, ColorPoints);
}

void Tscen2::ApplyOwnColours()
{
    TKVSprite& picture = *Picture();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (int i = 0; i < std::clamp(ColorPointCount, 0, TQuiloFile::MaxPoints); ++i) {
        const TQuiloPoint& point = ColorPoints[size_t(i)];
        const TFloodRegion region = TScenPicture::RegionAt(picture, point.X, point.Y);
        if (point.Color == GreyNumber)
            TScenPicture::FillRegion(picture, region, *m_hatch);
        else
            TScenPicture::FillRegion(
                picture, region, point.Color >= 1 && point.Color <= 10 ? TableColor(point.Color) : White);
    }
}

void Tscen2::UpdateLabels()
{
    aantalkleurpunten_label->SetCaption(QString::number(ColorPointCount));
    aantal_gekleurd_label->SetCaption(QString::number(ColoredCount));
    const QString name = Session().ActionParams ? Session().ActionParams->CurrPictureName : QString();
    prentnummerlabel->SetCaption(PictureLabelCaption(TranslateText(name), ColorPointCount, *prentnummerlabel));
}

QString Tscen2::PictureLabelCaption(const QString& name, int points, const TKVLabel& label)
{
    const QString text = TranslateText(QStringLiteral("Picture: %s"));
    const QString count = QStringLiteral(" (") + QString::number(points) + QStringLiteral(")");
    const QFontMetrics metrics(label.Font().ToQFont());
    // A long name of the user's own drawing gives way, never the count.
    const int room = label.Width() - 2 * int(label.ControlString().size()) - 2
        - metrics.horizontalAdvance(QString(text).replace(QStringLiteral("%s"), QString()) + count);
    return QString(text).replace(QStringLiteral("%s"), metrics.elidedText(name, Qt::ElideRight, std::max(0, room)))
        + count;
}

void Tscen2::ExerciseSucceeded()
{
    // The time badge and the wait-mouse cover the button's corner; a disabled
    // button would still draw its empty frame through them.
    antwoordknop->SetVisible(false);
}

// Painting

void Tscen2::werksprite1MouseDown(TKVSprite* sender, TMouseButton, TShiftState, int x, int y)
{
    m_zoom->Pause();
    const QPoint origin = TScenPicture::ImageOrigin(*sender);
    PaintRegion(x - origin.x(), y - origin.y());
    m_zoom->Resume();
}

void Tscen2::PaintRegion(int x, int y)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const TColor color = PotColor(CurrentPot);
    const TRegionPainter::TResult result
        = TRegionPainter::Paint(*Picture(), x, y, color, color == Grey ? m_hatch.get() : nullptr);
    if (result == TRegionPainter::prColoured || result == TRegionPainter::prRecoloured)
        PlayActionSound(QStringLiteral("keyclik.wav"));
    ColoredCount = std::max(0, ColoredCount + TRegionPainter::CountChange(result));
    aantal_gekleurd_label->SetCaption(QString::number(ColoredCount));
}

void Tscen2::InputKeyDown(int& key)
{
    QPoint pointer = TMouse::GetCursorPos(*this);
    if (!TScenPicture::ContainsWithEdges(*Picture(), pointer))
        return;
    const QPoint origin = TScenPicture::ImageOrigin(*Picture());
    if (key == VK_SPACE)
        PaintRegion(pointer.x() - origin.x(), pointer.y() - origin.y());
    else
        StepPointer(key, pointer);
    TMouse::SetCursorPos(*this, pointer);
}

// The editor's buttons

void Tscen2::kleurwit_knopClick()
{
    for (int i = 0; i < std::clamp(ColorPointCount, 0, TQuiloFile::MaxPoints); ++i)
        ColorPoints[size_t(i)].Color = int16_t(WhiteNumber);
    ApplyOwnColours();
}

void Tscen2::ButtonApplyPciClick()
{
    const QString name = Session().ActionParams ? Session().ActionParams->CurrPictureName : QString();
    int count = 0;
    TQuiloFile::TPoints points {};
    try {
        Session().QuiloFiles().GetPicturePoints(name, count, points);
    } catch (const Exception&) {
        return;
    }
    ColorPointCount = count;
    ColorPoints = points;
    if (ColorPointCount > 0)
        ApplyOwnColours();
}

void Tscen2::ButtonPrintClick()
{
    const TKVSpriteBitmap* image = TScenPicture::Image(*Picture());
    if (!image || image->Empty())
        return;
    TBitmap snapshot(image->Width(), image->Height());
    image->DrawToBitmap(snapshot, 0, 0, false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Session().ActionParams ? Session().ActionParams->CurrPictureName : QStringLiteral("Quilo"));
    TPicturePrinter::ChooseOrientation(printer, snapshot.Image().size());
    if (!TPicturePrinter::ExecuteDialog(printer, Widget()))
        return;
    if (!TPicturePrinter::Print(snapshot.Image(), printer))
        ShowError(TranslateText(QStringLiteral("The picture could not be printed.")), printer.outputFileName());
}

void Tscen2::ButtonSaveClick()
{
    const TKVSpriteBitmap* image = TScenPicture::Image(*Picture());
    const QString name = Session().ActionParams ? Session().ActionParams->CurrPictureName : QString();
    if (!image || name.isEmpty())
        return;
    const QString error = Session().QuiloFiles().SaveUserPicture(name, TColourPointScan::Collect(*image));
    if (!error.isEmpty()) {
        ShowError(TranslateText(QStringLiteral("Your colours could not be saved.")), error);
        return;
    }
    ButtonApplyPciClick();
    UpdateLabels();
    ApplicationEvents1Idle();
}

void Tscen2::ButtonResetClick()
{
    const QString name = Session().ActionParams ? Session().ActionParams->CurrPictureName : QString();
    if (name.isEmpty() || !CurrentPictureIsUsers())
        return;
    const QString question = TranslateText(
        QStringLiteral("Do you want to remove your colours of this picture and bring back its original colours?"));
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    const QString error = Session().QuiloFiles().ResetUserPicture(name);
    if (!error.isEmpty()) {
        ShowError(TranslateText(QStringLiteral("Your colours could not be removed.")), error);
        return;
    }
    // The picture as it came with the program, in its own colours.
    if (Session().QuiloFiles().IndexOfName(name) >= 0 && LoadPicture(name)) {
        ApplyOwnColours();
        ColoredCount = ColorPointCount;
    }
    UpdateLabels();
    ApplicationEvents1Idle();
}

void Tscen2::ShowError(const QString& text, const QString& detail)
{
    MessageDlg(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, TMsgDlgType::mtError, mbOK);
}

bool Tscen2::CurrentPictureIsUsers() const
{
    TSession& session = Session();
    if (!session.ActionParams)
        return false;
    int index = -1;
    if (!session.QuiloFiles().FindName(session.ActionParams->CurrPictureName, index))
        return false;
    const TQuiloFile* file = session.QuiloFiles().FileByIndex(index);
    return file && file->Tag == TUserPictures::Source;
}

void Tscen2::ApplicationEvents1Idle()
{
    ButtonPrint->SetVisible(m_editor);
    ButtonSave->SetVisible(m_editor);
    ButtonReset->SetVisible(m_editor && CurrentPictureIsUsers());
}
