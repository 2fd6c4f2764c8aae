// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays the running program the way a restless child and a curious teacher
// would, at random but plausibly: clicks and drags on sprites and controls,
// the keys the program knows, every dialog opened and answered or cancelled,
// sessions started from the menu with random choices. Every input is posted
// to the event loop, so an input that opens a modal dialog never stops the
// monkey: its next step runs inside the dialog's own loop.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <map>
#include <random>
#include <vector>

class QWidget;
class TForm;
class TMainForm;

class TMonkey : public QObject {
public:
    TMonkey(unsigned seed, int seconds);

    // Starts giving inputs to whatever program runs in this process.
    void Start();
    // Answers the exit question with Cancel, so that the program runs on as
    // it does through a classroom morning (for memory measurements).
    void KeepProgramRunning() { m_keepRunning = true; }
    // Plays inside these activities only (9 is the colouring editor), each
    // for an equal share of the time, in the order given: whenever another
    // form shows, the one due is opened.
    void PlayActivities(std::vector<int> activities) { m_activities = std::move(activities); }
    bool TimeIsUp() const { return m_clock.elapsed() >= qint64(m_seconds) * 1000; }
    int InputCount() const { return m_inputs; }
    // How many inputs each kind of form or dialog received.
    const std::map<QString, int>& Visited() const { return m_visited; }
    // Milliseconds since the last step: a large value means the event loop
    // has stopped.
    qint64 SinceLastStep() const;

private:
    void Step();
    void EndProgram();
    // Opens the activity due now when another form shows; true when it did.
    bool OpenDueActivity(TMainForm& host);
    void PlayDialog(QWidget& dialog);
    void PlayForm(TForm& form);
    bool PlayMenu(TForm& form);
    void ClickAt(TForm& form, QPoint logical, const char* what);
    void DragBetween(TForm& form, QPoint from, QPoint to);
    void PressKey(QWidget& target, int key, const char* name);
    // A random point on a visible, enabled sprite or control of the form;
    // false when it shows none.
    bool RandomTarget(TForm& form, QPoint& point, QString& what);

    int Random(int below);
    void Record(const QString& text);

    std::mt19937 m_random;
    int m_seconds;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_lastStep;
    int m_inputs = 0;
    bool m_keepRunning = false;
    std::vector<int> m_activities;
    std::map<QString, int> m_visited;
};
