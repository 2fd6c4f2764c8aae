// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TApplication.h"

#include "platform/Exception.h"
#include "platform/TForm.h"
#include "platform/TFormWidget.h"
#include "platform/TFreedMemory.h"
#include "platform/TMouse.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

TApplication& TApplication::Instance()
{
    static TApplication application;
    return application;
}

TApplication::TApplication()
{
    TFreedMemory::KeepLargeBlocksApart();
    if (auto* dispatcher = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] { Idle(); });
}

void TApplication::Run()
{
    if (!m_terminated)
        QApplication::exec();
    m_terminated = false;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool TApplication::ProcessMessagesFor(int milliseconds)
{
    if (m_terminated)
        return false;
    if (milliseconds <= 0) {
        ProcessMessages();
        return !m_terminated;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(milliseconds);
    loop.exec();
    return !m_terminated;
}

void TApplication::Terminate()
{
    m_terminated = true;
    // Leaves every running loop, the nested waits and modal forms included.
    QCoreApplication::exit(0);
}

void TApplication::Beep()
{
    ++m_beepCount;
    QApplication::beep();
}

void TApplication::SetTitle(const QString& title)
{
    // Kept for our own message boxes only. Handed to Qt as the display name,
    // the desktop would append it to every window title, so a caption that
    // already names the program would show the name twice.
    m_title = title;
}

void TApplication::SetScreenCursor(int cursor)
{
    m_screenCursor = cursor;
    TMouse::UpdateOverrideCursor();
}

void TApplication::FormDestroyed(TForm* form)
{
    if (m_mainForm == form)
        m_mainForm = nullptr;
    // A form takes its bitmaps with it: an activity ending frees megabytes.
    TFreedMemory::GiveBackSoon();
}

QString TApplication::ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.ClassName() + u' ' + e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void TApplication::HandleException(const std::exception_ptr& error)
{
    const QString text = ErrorText(error);
    std::fprintf(stderr, "quilo: an error reached the message loop: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (!OnException)
        return;
    // The handler must not fail in turn: nothing is left to catch it.
    try {
        TExceptionEvent handler = OnException;
        handler(text);
    } catch (...) {
        std::fprintf(stderr, "quilo: the error could not be reported: %s\n",
            ErrorText(std::current_exception()).toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

void TApplication::Idle()
{
    if (!OnIdle || m_inIdle)
        return;
    m_inIdle = true;
    bool done = true;
    OnIdle(done);
    m_inIdle = false;
    // A handler with more to do wakes the loop at once so it is called again.
    if (!done)
        QTimer::singleShot(0, qApp, [] {});
}

void PostMessage(TForm* form, uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    if (!form || !form->Widget())
        return;
    QCoreApplication::postEvent(form->Widget(), new TPostedMessageEvent(TMessage { msg, wparam, lparam, 0 }));
}

intptr_t SendMessage(TForm* form, uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    return form ? form->Perform(msg, wparam, lparam) : 0;
}

intptr_t SendCopyData(TForm* form, uintptr_t tag, const QByteArray& data)
{
    TCopyDataStruct record { tag, data };
    return SendMessage(form, WM_COPYDATA, 0, reinterpret_cast<intptr_t>(&record));
}

void PostQuitMessage() { Application().Terminate(); }
