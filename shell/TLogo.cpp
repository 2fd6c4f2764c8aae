// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TLogo.h"

#include "controls/TKVLabel.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "desktop/TKVCursors.h"
#include "desktop/TKVDisplaySystem.h"
#include "platform/TMouse.h"
#include "platform/TTimer.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

// Shows the title picture in a borderless window and puts a sprite in the pointer's place.
// FormShow hides and confines the pointer and hangs the still invisible wait-mouse from it;
// activation writes the version and starts DelayTimer. That timer's tick reveals the wait-mouse
// and starts SluitAutoTimer, whose tick closes the logo, as a click or a typed character does
// earlier. DoHide then stops both timers and gives the pointer back through RestorePointer, which
// deactivation and the destructor also call.
TLogo::TLogo(TSession& session, TStartScreenTimes times, TComponent* owner)
    : TKVSpriteForm(owner)
    , m_session(session)
    , m_times(times)
{
    SetName(QStringLiteral("Logo"));
    SetBorderStyle(TBorderStyle::bsNone);
    SetClientSize(ClientWidthSize, ClientHeightSize);
    SetColor(clGray);
    SetCursor(crHand);

    KVProjectId1 = new TKVProjectId(this);
    KVProjectId1->SetName(QStringLiteral("KVProjectId1"));
    KVProjectId1->SetProjectId(QStringLiteral("Quilo"));
    TheResourceHelper = new TKVResourceHelper(this);
    TheResourceHelper->SetName(QStringLiteral("TheResourceHelper"));
    TheResourceHelper->SetProjectId(KVProjectId1);
    TheResourceHelper->SetFileName(QStringLiteral("P1Scenall.krf"));
    SpriteControl()->SetResourceHelper(TheResourceHelper);

    KVSpriteCreator1 = new TKVSpriteCreator(this);
    KVSpriteCreator1->SetName(QStringLiteral("KVSpriteCreator1"));
    KVSpriteCreator1->SetBounds(0, 0, ClientWidthSize, ClientHeightSize);
    KVSpriteCreator1->SetBackground(true);
    KVSpriteCreator1->SetSpriteEnabled(false);
    KVSpriteCreator1->SetAutoTransparent(false);
    KVSpriteCreator1->SetResourceName(QStringLiteral("Intro.bmp"));

    VersieLabel = new TKVLabel(this);
    VersieLabel->SetName(QStringLiteral("VersieLabel"));
    VersieLabel->SetBounds(25, 258, 70, 22);
    VersieLabel->SetBorder(false);
    VersieLabel->SetColorFrame(TColor(0x93B9D9));
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = VersionFontSize;
    font.Style = fsBold;
    font.Color = clWhite;
    VersieLabel->SetFont(font);

    wachtmuis = new TKVSpriteCreator(this);
    wachtmuis->SetName(QStringLiteral("wachtmuis"));
    wachtmuis->SetBounds(94, 214, 0, 0);
    wachtmuis->SetResourceName(QStringLiteral("wachtmuis.bmp"));
    wachtmuis->SetLevel(0);
    wachtmuis->SetSpriteEnabled(true);
    wachtmuis->Sprite()->SetChildDrag(false);
    wachtmuis->Sprite()->SetTransparentClick(false);
    wachtmuis->Sprite()->Events.OnClick = [this](TKVSprite*) { wachtmuisClick(); };
    wachtmuis->SetSpriteVisible(false);

    DelayTimer = new TTimer(this);
    DelayTimer->SetName(QStringLiteral("DelayTimer"));
    DelayTimer->SetEnabled(false);
    // StartLogoTimers replaces this interval with the scaled WaitMouseDelay before it enables the
    // timer.
    DelayTimer->SetInterval(500);
    DelayTimer->OnTimer = [this](TTimer*) { DelayTimerTimer(); };
    SluitAutoTimer = new TTimer(this);
    SluitAutoTimer->SetName(QStringLiteral("SluitAutoTimer"));
    SluitAutoTimer->SetEnabled(false);
    SluitAutoTimer->SetInterval(m_times.Scaled(AutoCloseDelay));
    SluitAutoTimer->OnTimer = [this](TTimer*) { SluitAutoTimerTimer(); };

    OnShow = [this](TForm*) { FormShow(); };
    OnActivate = [this](TForm*) { Formactivate(); };
    OnDeactivate = [this](TForm*) { FormDeactivate(); };
    OnClick = [this](TForm*) { FormClick(); };
    OnKeyPress = [this](TForm*, QChar& key) { FormKeyPress(key); };
    SetKeyPreview(true);
    CentreOnHost();
}

// Covers a logo destroyed without being hidden first: once the base destructor runs, a virtual
// call no longer reaches this class's DoHide.
TLogo::~TLogo() { RestorePointer(); }

// The number is put in after translation, so a translation may place %S where its language wants
// it. Untranslated, "1.2" gives "version 1.2".
QString TLogo::VersionText(const QString& version)
{
    return TranslateText(QStringLiteral("version %S")).replace(QStringLiteral("%S"), version);
}

// Centres on the host's client area in screen coordinates, or on the primary screen when the host
// has no widget; with neither, the position stays as it was. It needs the final size, so the
// constructor calls it after SetClientSize. A frame from x = 100 to 739 has its centre at 419, so
// a logo 393 wide starts at 419 - 196 = 223.
void TLogo::CentreOnHost()
{
    QRect frame;
    if (m_session.Host && m_session.Host->Widget())
        frame = QRect(m_session.Host->ClientToScreen(QPoint(0, 0)),
            m_session.Host->ClientToScreen(m_session.Host->ClientRect().bottomRight()));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame = screen->geometry();
    if (!frame.isEmpty())
        SetBounds(frame.center().x() - Width() / 2, frame.center().y() - Height() / 2, Width(), Height());
}

void TLogo::FormShow()
{
    HidePointer();
    // Remembers that a ShowPointer is owed, which RestorePointer pays once however many closing
    // paths call it.
    m_pointerHidden = true;
    TMouse::SetCursorPos(ClientToScreen(QPoint(ClientWidth() / 2, ClientHeight() / 2)));
    // Confined before the pointer is read: where the window system keeps the
    // pointer where it is (Wayland), it is read held inside the logo, so the
    // wait-mouse starts on the logo wherever the pointer rests.
    ConfineToWaitMouse();
    const QPoint pointer = TMouse::GetCursorPos(*this);
    TKVSprite* mouse = wachtmuis->Sprite();
    {
        TKVUpdateScope update(*mouse);
        mouse->MoveTo(pointer.x(), pointer.y());
        mouse->BringToFront();
        // The offsets 0, 0 hang the sprite by its top-left corner, which the confinement in
        // ConfineToWaitMouse counts on.
        PickUp(mouse, 0, 0);
    }
    TMouse::SetCursorPos(*this, pointer);
    // Some window systems never activate a window that appears without a
    // click; the logo must count down all the same.
    if (!m_activated)
        Formactivate();
}

// May run twice for one show: from FormShow, and again when a late activation arrives. The second
// run begins the short delay anew. The caption must be set before FitVersionFont, which measures
// it.
void TLogo::Formactivate()
{
    m_activated = true;
    VersieLabel->SetCaption(VersionText(m_session.ExecVersionText));
    FitVersionFont();
    StartLogoTimers();
}

void TLogo::FitVersionFont()
{
    // The label keeps its place on the sign of the title picture, so a text
    // longer than the sign is written smaller rather than cut off.
    TFont font = VersieLabel->Font();
    // Starts from the designed size each time, so a shorter caption grows back. Sizes 19 down to 7
    // are measured; if none fits, the loop ends at 6, which is used unmeasured. A text that first
    // fits at 12 fails at 19 to 13 and stops there.
    for (font.Size = VersionFontSize; font.Size > MinVersionFontSize; --font.Size) {
        const QFontMetrics metrics(font.ToQFont());
        if (metrics.horizontalAdvance(VersieLabel->Caption()) <= VersieLabel->Width()
            && metrics.height() <= VersieLabel->Height())
            break;
    }
    VersieLabel->SetFont(font);
}

void TLogo::StartLogoTimers()
{
    DelayTimer->SetEnabled(false);
    // DelayTimerTimer ignores ticks while the tag is not 0, so it is cleared before the timer
    // starts.
    DelayTimer->SetTag(0);
    DelayTimer->SetInterval(m_times.Scaled(WaitMouseDelay));
    DelayTimer->SetEnabled(true);
}

void TLogo::DelayTimerTimer()
{
    if (DelayTimer->Tag() != 0)
        return;
    // Stopped at its first tick, so it fires once per start. The closing countdown begins only
    // here: with unscaled times the logo stays about 50 + 5000 = 5050 ms.
    DelayTimer->SetEnabled(false);
    wachtmuis->SetSpriteVisible(true);
    SluitAutoTimer->SetEnabled(true);
}

void TLogo::SluitAutoTimerTimer()
{
    SluitAutoTimer->SetEnabled(false);
    CloseLogo();
}

void TLogo::FormClick() { CloseLogo(); }

void TLogo::FormKeyPress(QChar&) { CloseLogo(); }

void TLogo::wachtmuisClick() { Close(); }

void TLogo::CloseLogo()
{
    // Stopped before closing, so that a tick still to come cannot reveal the wait-mouse again and
    // start the countdown. SluitAutoTimer is left to DoHide.
    DelayTimer->SetEnabled(false);
    DelayTimer->SetTag(0);
    wachtmuis->SetSpriteVisible(false);
    Close();
}

void TLogo::ConfineToWaitMouse()
{
    const TKVSprite* mouse = wachtmuis->Sprite();
    ClipTheCursor(0, 0, mouse->Height(), mouse->Width());
}

void TLogo::FormDeactivate() { RestorePointer(); }

void TLogo::DoHide()
{
    // Closing does not always deactivate the window first, and the user must
    // never be left without a pointer or inside a window that is gone.
    SluitAutoTimer->SetEnabled(false);
    DelayTimer->SetEnabled(false);
    RestorePointer();
    TKVSpriteForm::DoHide();
}

// Can be called repeatedly and in any state: lifting the clip needs no earlier confinement, and
// the flag keeps ShowPointer from running without a matching HidePointer.
void TLogo::RestorePointer()
{
    TMouse::ClipCursor(std::nullopt);
    if (m_pointerHidden) {
        m_pointerHidden = false;
        ShowPointer();
    }
}

void TLogo::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
        // The clip may have been lifted while the focus was elsewhere, so it is set again when the
        // focus returns.
        ConfineToWaitMouse();
        break;
    case WM_KILLFOCUS:
        // Until the wait-mouse is visible, losing the focus does not lift the clip here, so the
        // one set by FormShow outlasts focus changes while the window is appearing.
        if (wachtmuis->SpriteVisible())
            TMouse::ClipCursor(std::nullopt);
        break;
    default:
        break;
    }
    TKVSpriteForm::WndProc(message);
}
