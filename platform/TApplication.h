// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object around QApplication: the message loop (Run,
// ProcessMessages, waits that keep processing messages, Terminate), the main
// form, the cursor table with the screen-wide cursor, and the idle hook.
// There is one instance, reached through Application(); a QApplication must
// exist before it is first used.

#include "platform/TCursorTable.h"
#include "platform/TMessages.h"

#include <QString>
#include <exception>
#include <functional>

class TForm;

class TApplication {
public:
    using TIdleEvent = std::function<void(bool& done)>;
    // Told the technical text of an error that a handler let out.
    using TExceptionEvent = std::function<void(const QString& text)>;

    static TApplication& Instance();

    // Runs the message loop until Terminate; returns at once if Terminate
    // came first. The terminated state is cleared when Run returns.
    void Run();
    // Handles every message waiting now, without blocking.
    void ProcessMessages();
    // Handles messages as they come until Milliseconds have passed or the
    // application is terminated; returns false when terminated. The wait
    // sleeps between messages instead of spinning.
    bool ProcessMessagesFor(int milliseconds);
    // Ends the message loop and every wait inside it.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    TForm* MainForm() const { return m_mainForm; }
    void SetMainForm(TForm* form) { m_mainForm = form; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title);

    TCursorTable& Cursors() { return m_cursors; }
    // The cursor shown over every window when not crDefault.
    int ScreenCursor() const { return m_screenCursor; }
    void SetScreenCursor(int cursor);

    // Sounds the system's default beep. The beeps are counted, so that a
    // test can tell one was asked for where no sound is played.
    void Beep();
    int BeepCount() const { return m_beepCount; }

    // Called when the loop has nothing left to do; a handler that leaves
    // Done false is called again before the loop sleeps.
    TIdleEvent OnIdle;

    // An error that a handler let out into the message loop: its technical
    // text goes to standard error, then to OnException, which tells the user
    // and puts the program back on its feet. The loop goes on.
    void HandleException(const std::exception_ptr& error);
    // The technical text of an error: class name and message.
    static QString ErrorText(const std::exception_ptr& error);
    TExceptionEvent OnException;

    // The form that is being deleted must not stay main form.
    void FormDestroyed(TForm* form);

private:
    TApplication();
    void Idle();

    TForm* m_mainForm = nullptr;
    QString m_title;
    TCursorTable m_cursors;
    int m_screenCursor = crDefault;
    int m_beepCount = 0;
    bool m_terminated = false;
    bool m_inIdle = false;
};

inline TApplication& Application() { return TApplication::Instance(); }

// Queues a message for a form's WndProc, delivered later by the loop in the
// order posted. Messages for a form deleted before delivery are dropped.
void PostMessage(TForm* form, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
// Delivers a message to the form's WndProc at once and returns its Result.
intptr_t SendMessage(TForm* form, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
// Sends WM_COPYDATA with a tag and bytes.
intptr_t SendCopyData(TForm* form, uintptr_t tag, const QByteArray& data);
void PostQuitMessage();
