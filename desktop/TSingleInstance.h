// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the program to one running copy per user. The first copy holds a lock
// file and listens on a local socket, both in the user's private runtime
// folder; a later copy finds the lock taken, hands its command line to the
// first over the socket and ends. The first copy brings its host window to
// the front and passes the text on to the host as a WM_COPYDATA message.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class TForm;

class TSingleInstance : public QObject {
public:
    // The tag of the forwarded command line in WM_COPYDATA.
    static constexpr uintptr_t CopyDataTag = 44975;
    // The forwarded text is cut to this many characters.
    static constexpr int MaxTextLength = 1024;
    // A message longer than any forwarded text could be is not from us.
    static constexpr qsizetype MaxMessageBytes = 4 * MaxTextLength + 1;

    // Takes the lock of the program named Title in Folder (by default the
    // user's runtime folder). Whoever gets it is the first instance.
    explicit TSingleInstance(const QString& title, const QString& folder = DefaultFolder());
    ~TSingleInstance() override;

    // The user's private runtime folder ($XDG_RUNTIME_DIR or Qt's fallback).
    static QString DefaultFolder();
    // The lock file and the socket of a program title in a folder.
    static QString LockFileName(const QString& title, const QString& folder);
    static QString ServerName(const QString& title, const QString& folder);

    bool IsFirstInstance() const { return m_first; }
    // Whether the first instance is listening for forwarded command lines.
    bool Listening() const;

    // The bytes a second instance sends for its arguments: the words joined by
    // single blanks, cut to MaxTextLength characters, in UTF-8 with a
    // terminating zero; nothing at all for an empty text.
    static QByteArray ForwardedMessage(const QStringList& arguments);
    // In a second instance: sends the command line to the first. False when
    // the first instance could not be reached in time (nothing is sent then).
    bool ForwardCommandLine(const QStringList& arguments, int timeoutMilliseconds = 2000) const;

    // Where a received command line goes: by default the application's main form
    // is brought to the front and receives it through SendCopyData.
    using TReceiver = std::function<void(const QByteArray& message)>;
    void SetReceiver(TReceiver receiver) { m_receiver = std::move(receiver); }
    // Restores Form's window if minimised, raises and activates it, and sends
    // it the message as WM_COPYDATA with CopyDataTag.
    static void DeliverToForm(TForm* form, const QByteArray& message);

private:
    void StartServer();
    void AcceptConnections();
    void Receive(QLocalSocket* socket);

    QString m_title;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_first = true;
    TReceiver m_receiver;
};
