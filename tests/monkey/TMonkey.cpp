// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMonkey.h"

#include "TInputLog.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "dialogs/TKVExitDialogForm.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TFormWidget.h"
#include "platform/TGraphicControl.h"
#include "platform/TMouse.h"
#include "platform/TPresentation.h"
#include "shell/THoofdscherm.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cxxabi.h>
#include <memory>

namespace {

// Name goes into the log, Text into the key event. The last two entries of the table must stay the
// rarer keys, because PlayForm picks them by position.
struct TKey {
    int Key;
    const char* Name;
    const char* Text;
};

// The keys the program answers; Esc and F10 end activities and ask the exit
// question, so they come less often than the others.
constexpr std::array<TKey, 9> Keys = { {
    { Qt::Key_Return, "Enter", "\r" },
    { Qt::Key_Space, "Space", " " },
    { Qt::Key_Left, "Left", "" },
    { Qt::Key_Right, "Right", "" },
    { Qt::Key_Up, "Up", "" },
    { Qt::Key_Down, "Down", "" },
    { Qt::Key_F1, "F1", "" },
    { Qt::Key_Escape, "Esc", "\x1b" },
    { Qt::Key_F10, "F10", "" },
} };

// The demangler returns memory from malloc, hence the free deleter. If demangling fails, the raw
// type name is used, so the result is still usable as a key for the visit counts.
QString TypeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

// Null when the main form is absent or of another type; Step then gives no input.
TMainForm* Host() { return dynamic_cast<TMainForm*>(Application().MainForm()); }

// Posts rather than sends, so the program handles the input after the step has returned, even when
// that input opens a dialog with its own loop. The event queue takes ownership of the event. The
// buttons argument is the state after the event: left for a press, none for a release.
void PostMouse(QWidget* widget, QEvent::Type type, QPoint device, Qt::MouseButtons buttons)
{
    // A move has no button that caused it; a held button shows up only in the buttons state.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget,
        new QMouseEvent(type, QPointF(device), QPointF(widget->mapToGlobal(device)), button, buttons, Qt::NoModifier));
}

// Dialogs that lead outside the program's own folders (choosing files,
// printing) are always cancelled: random clicks there could write anywhere.
bool LeadsOutside(const QWidget& dialog)
{
    if (qobject_cast<const QFileDialog*>(&dialog))
        return true;
    // Print dialogs are recognised by a part of their class name, so a new dialog that leads
    // outside needs a matching name or its own test here.
    const QByteArray name = dialog.metaObject()->className();
    return name.contains("Print") || name.contains("PageSetup");
}

}

TMonkey::TMonkey(unsigned seed, int seconds)
    : m_random(seed)
    , m_seconds(seconds)
{
    // The log must know the seed before the first input, since its dump prints the replay command.
    TInputLog::Instance().SetSeed(seed);
    connect(&m_timer, &QTimer::timeout, this, &TMonkey::Step);
}

void TMonkey::Start()
{
    m_clock.start();
    m_lastStep.start();
    m_timer.start(15);
}

// The watchdog in main compares this with its hang limit. Step restarts the clock at its very top,
// so every turn counts as a sign of life, even one that gives no input.
qint64 TMonkey::SinceLastStep() const { return m_lastStep.elapsed(); }

// Gives 0 to below - 1, so Random(60) is 0 to 59. For 1 or less it returns 0 without drawing a
// number, which makes empty ranges harmless. Adding, dropping or reordering draws changes what a
// given seed replays.
int TMonkey::Random(int below) { return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(m_random); }

// Callers record an input before they post or perform it, so the input that brings the program
// down is already in the log.
void TMonkey::Record(const QString& text)
{
    ++m_inputs;
    TInputLog::Instance().Add(text.toUtf8().constData());
    static const bool verbose = qEnvironmentVariableIsSet("QUILO_MONKEY_VERBOSE");
    if (verbose)
        std::printf("%s\n", text.toUtf8().constData());
}

void TMonkey::Step()
{
    m_lastStep.restart();
    // A random pause between inputs: sometimes quick as a child's double
    // click, sometimes long enough for a timer of the program to run.
    m_timer.setInterval(5 + Random(60));
    if (TimeIsUp()) {
        EndProgram();
        return;
    }
    if (Application().Terminated())
        return;
    // The timer also fires inside a modal dialog's own loop, so the modal window is looked at
    // first; input to the forms behind it would be blocked. A modal form of the program is played
    // like any other form, a plain Qt dialog by its child widgets.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* formWidget = dynamic_cast<TFormWidget*>(modal))
            PlayForm(*formWidget->Form());
        else
            PlayDialog(*modal);
        return;
    }
    TMainForm* host = Host();
    // Opening an activity uses up the whole step; play inside it starts with a later one.
    if (!host || OpenDueActivity(*host))
        return;
    // A running activity goes before the menu. On the menu, PlayMenu may press Start; when it
    // declines, the menu gets ordinary random input.
    if (TForm* activity = host->CurrentScenForm())
        PlayForm(*activity);
    else if (TForm* menu = host->CurrentHoofdscherm(); menu && !PlayMenu(*menu))
        PlayForm(*menu);
}

void TMonkey::EndProgram()
{
    // Dialogs first, each with its own loop, then the program itself.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // One dialog is closed per step. The reject is queued and the step returns, so nested
        // dialogs unwind one by one over the following steps, and Terminate is called only when no
        // modal window is left.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            Record(QStringLiteral("end: cancel %1").arg(QString::fromLatin1(modal->metaObject()->className())));
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        } else {
            PressKey(*modal, Qt::Key_Escape, "Esc");
        }
        return;
    }
    if (!Application().Terminated()) {
        Record(QStringLiteral("end: terminate"));
        Application().Terminate();
    }
}

// Returns true when it opened an activity. The due activity is opened again if it has ended or if
// another one is running, so random play cannot leave it for long.
bool TMonkey::OpenDueActivity(TMainForm& host)
{
    if (m_activities.empty())
        return false;
    // Each activity gets an equal share of the time: 60 seconds and three activities give 20000 ms
    // each, so at 45 s index 2 is due. The lower bound of 1 prevents a division by zero when the
    // time is 0 seconds.
    const qint64 share = std::max<qint64>(1, qint64(m_seconds) * 1000 / qint64(m_activities.size()));
    // The division rounds the share down, so the index can run past the end: with 100 seconds and
    // three activities the share is 33333 ms, and at 99999 ms the quotient is 3, which is held at
    // 2.
    const int due = m_activities[std::min(size_t(m_clock.elapsed() / share), m_activities.size() - 1)];
    const TActionParams* action = host.Session().ActionParams.get();
    if (host.CurrentScenForm() && action && action->Scenario == due)
        return false;
    Record(QStringLiteral("open activity %1").arg(due));
    host.OpenScenario(due);
    return true;
}

// Of 100 draws, 55 go to a button, 15 to a combo box, 10 to a slider and the rest to Esc or Enter.
// A branch that finds no usable widget falls through to the keys, so each call gives exactly one
// input.
void TMonkey::PlayDialog(QWidget& dialog)
{
    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    ++m_visited[name];
    auto* asDialog = qobject_cast<QDialog*>(&dialog);
    const bool exitQuestion = dynamic_cast<TKVExitDialogForm*>(&dialog) != nullptr;
    if (asDialog && (LeadsOutside(dialog) || (exitQuestion && m_keepRunning))) {
        Record(QStringLiteral("cancel %1").arg(name));
        QMetaObject::invokeMethod(asDialog, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    const int choice = Random(100);
    if (choice < 55) {
        QList<QAbstractButton*> buttons;
        // Only visible, enabled buttons count, since a click on a disabled one does nothing and
        // would waste the step.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled())
                buttons.append(button);
        if (!buttons.isEmpty()) {
            QAbstractButton* button = buttons[Random(int(buttons.size()))];
            Record(QStringLiteral("%1: button \"%2\" (%3)").arg(name, button->text(), button->objectName()));
            // Queued, because the click may open a dialog whose loop would otherwise run inside
            // this step.
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
    } else if (choice < 70) {
        const QList<QComboBox*> combos = dialog.findChildren<QComboBox*>();
        if (!combos.isEmpty()) {
            QComboBox* combo = combos[Random(int(combos.size()))];
            if (combo->isEnabled() && combo->count() > 0) {
                const int index = Random(combo->count());
                Record(QStringLiteral("%1: choose %2 in %3").arg(name).arg(index).arg(combo->objectName()));
                // The combo box is also the context object: if it is destroyed before the queued
                // call runs, Qt drops the call and the captured pointer is not used.
                QMetaObject::invokeMethod(
                    combo, [combo, index] { combo->setCurrentIndex(index); }, Qt::QueuedConnection);
                return;
            }
        }
    } else if (choice < 80) {
        const QList<QAbstractSlider*> sliders = dialog.findChildren<QAbstractSlider*>();
        if (!sliders.isEmpty()) {
            QAbstractSlider* slider = sliders[Random(int(sliders.size()))];
            // The added 1 makes the maximum reachable: a slider from 0 to 10 draws from 11 values.
            const int value = slider->minimum() + Random(slider->maximum() - slider->minimum() + 1);
            Record(QStringLiteral("%1: slide %2 to %3").arg(name, slider->objectName()).arg(value));
            QMetaObject::invokeMethod(
                slider, [slider, value] { slider->setValue(value); }, Qt::QueuedConnection);
            return;
        }
    }
    if (Random(2) == 0)
        PressKey(dialog, Qt::Key_Escape, "Esc");
    else
        PressKey(dialog, Qt::Key_Return, "Enter");
}

// Presses Start in about 12 of 100 steps on the menu. False means that no input was given and the
// caller should play the form as usual.
bool TMonkey::PlayMenu(TForm& form)
{
    auto* menu = dynamic_cast<THoofdscherm*>(&form);
    if (!menu || Random(100) >= 12)
        return false;
    // A session now and then, with whatever the random clicks chose.
    if (menu->StartButton && menu->StartButton->Enabled() && menu->StartButton->Visible()) {
        ClickAt(form, menu->StartButton->BoundsRect().center(), "Start");
        return true;
    }
    return false;
}

// Shares out of 100: 62 clicks on a target, 18 drags, 5 clicks anywhere, 12 common keys and 3 for
// Esc or F10. When a click finds no target, control passes to the drag branch, which finds none
// either, and the step ends without input.
void TMonkey::PlayForm(TForm& form)
{
    ++m_visited[TypeName(typeid(form))];
    const int choice = Random(100);
    QPoint point;
    QString what;
    if (choice < 62 && RandomTarget(form, point, what)) {
        ClickAt(form, point, what.toUtf8().constData());
    } else if (choice < 80) {
        QPoint to;
        QString toWhat;
        if (RandomTarget(form, point, what) && RandomTarget(form, to, toWhat)) {
            Record(QStringLiteral("drag %1 to %2").arg(what, toWhat));
            DragBetween(form, point, to);
        }
    } else if (choice < 85) {
        const QPoint anywhere(Random(form.ClientWidth()), Random(form.ClientHeight()));
        ClickAt(form, anywhere, "anywhere");
    } else if (choice < 97) {
        // Nine keys less two gives indices 0 to 6, Enter to F1.
        const TKey& key = Keys[size_t(Random(int(Keys.size()) - 2))];
        PressKey(*form.Widget(), key.Key, key.Name);
    } else {
        // Esc ends an activity and F10 asks the exit question on the menu:
        // every few seconds, so that many sessions start and end.
        const TKey& key = Keys[Keys.size() - 2 + size_t(Random(2))];
        PressKey(*form.Widget(), key.Key, key.Name);
    }
}

// Collects sprites and controls in one list and picks evenly, so a form with many sprites is
// mostly played through them. The point is in the form's logical coordinates; on false, point and
// what are left as they were.
bool TMonkey::RandomTarget(TForm& form, QPoint& point, QString& what)
{
    struct TTarget {
        QRect Rect;
        QString What;
    };
    std::vector<TTarget> targets;
    const QRect client(0, 0, form.ClientWidth(), form.ClientHeight());
    // Cutting to the client area keeps the chosen point on the form: a rectangle at left -20 with
    // width 50 becomes 0 to 29. One wholly outside is not added.
    const auto add = [&](const QRect& rect, const QString& name) {
        if (rect.intersects(client))
            targets.push_back({ rect.intersected(client), name });
    };
    auto* spriteForm = dynamic_cast<TKVBaseSpriteForm*>(&form);
    if (TKVSpriteControl* sprites = spriteForm ? spriteForm->SpriteControl() : nullptr) {
        for (int s = 0; s < sprites->SurfaceCount(); ++s) {
            TKVSpriteSurface* surface = sprites->Surface(s);
            for (int i = 0; i < surface->SpriteCount(); ++i) {
                const TKVSprite* sprite = surface->Sprite(i);
                // Sprite positions are relative to the sprite control, so its own offset is added:
                // a sprite at 15 in a control at 100 lies at 115 on the form.
                if (sprite->Visible() && sprite->Enabled() && sprite->Width() > 0 && sprite->Height() > 0)
                    add(QRect(sprites->Left() + sprite->Left(), sprites->Top() + sprite->Top(), sprite->Width(),
                            sprite->Height()),
                        QStringLiteral("sprite %1").arg(i));
            }
        }
    }
    for (TGraphicControl* control : form.Controls()) {
        // Sprite creators only make sprites; their own place means nothing.
        if (control->Visible() && control->Enabled() && !dynamic_cast<TKVSpriteControl*>(control)
            && !dynamic_cast<TKVSpriteCreator*>(control))
            add(control->BoundsRect(), TypeName(typeid(*control)));
    }
    if (targets.empty())
        return false;
    // The list is not empty here, so the index is valid.
    const TTarget& target = targets[size_t(Random(int(targets.size())))];
    // A left of 10 and a width of 5 give 10 to 14, inside the rectangle.
    point = QPoint(target.Rect.left() + Random(target.Rect.width()), target.Rect.top() + Random(target.Rect.height()));
    what = target.What;
    return true;
}

// Takes and logs logical coordinates. Only the posted events use device coordinates, as the widget
// expects. The move comes before the press so that the program sees the pointer arrive first.
void TMonkey::ClickAt(TForm& form, QPoint logical, const char* what)
{
    Record(QStringLiteral("click %1 at %2,%3").arg(QString::fromUtf8(what)).arg(logical.x()).arg(logical.y()));
    TMouse::SetCursorPos(form, logical);
    const QPoint device = form.Presentation().LogicalToDevice(logical);
    PostMouse(form.Widget(), QEvent::MouseMove, device, Qt::NoButton);
    PostMouse(form.Widget(), QEvent::MouseButtonPress, device, Qt::LeftButton);
    PostMouse(form.Widget(), QEvent::MouseButtonRelease, device, Qt::NoButton);
}

// The caller has already recorded the drag. The pointer travels in 2 to 9 moves with the left
// button held, so the program meets points between the two targets and not only the ends.
void TMonkey::DragBetween(TForm& form, QPoint from, QPoint to)
{
    QWidget* widget = form.Widget();
    const TPresentation& presentation = form.Presentation();
    TMouse::SetCursorPos(form, from);
    PostMouse(widget, QEvent::MouseMove, presentation.LogicalToDevice(from), Qt::NoButton);
    PostMouse(widget, QEvent::MouseButtonPress, presentation.LogicalToDevice(from), Qt::LeftButton);
    const int steps = 2 + Random(8);
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the goal: from 0 to 100
        // in four steps gives 25, 50, 75 and 100.
        const QPoint at = from + (to - from) * step / steps;
        PostMouse(widget, QEvent::MouseMove, presentation.LogicalToDevice(at), Qt::LeftButton);
    }
    PostMouse(widget, QEvent::MouseButtonRelease, presentation.LogicalToDevice(to), Qt::NoButton);
    TMouse::SetCursorPos(form, to);
}

// The text is looked up in Keys by key code, so callers pass only the code and a name for the log.
// A key that is not in the table is sent with empty text.
void TMonkey::PressKey(QWidget& target, int key, const char* name)
{
    Record(QStringLiteral("key %1 to %2").arg(QString::fromLatin1(name), target.metaObject()->className()));
    QString text;
    for (const TKey& known : Keys)
        if (known.Key == key)
            text = QString::fromLatin1(known.Text);
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    // The release is queued behind the press, and posted events of equal priority arrive in the
    // order they were posted.
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}
