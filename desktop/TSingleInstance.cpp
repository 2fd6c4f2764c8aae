// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TSingleInstance.h"

#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// A connection that sends nothing more for this long is dropped, so that a
// stray client cannot hold the first instance's socket open.
constexpr int StalledConnectionMilliseconds = 5000;

// The title may be long and hold any character; the files are named after a
// digest of it so that the socket path stays short and valid.
QString InstanceBaseName(const QString& title)
{
    const QByteArray digest = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("PREVINST-") + QString::fromLatin1(digest);
}

}

TSingleInstance::TSingleInstance(const QString& title, const QString& folder)
    : m_title(title)
    , m_folder(folder)
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(LockFileName(m_title, m_folder));
    // Only a lock whose process has ended is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        StartServer();
        return;
    }
    // When the folder cannot hold a lock at all we cannot tell whether another
    // copy runs; running is better than refusing to start.
    m_first = m_lock->error() != QLockFile::LockFailedError;
}

TSingleInstance::~TSingleInstance()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(ServerName(m_title, m_folder));
    }
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}

QString TSingleInstance::DefaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString TSingleInstance::LockFileName(const QString& title, const QString& folder)
{
    return QDir(folder).filePath(InstanceBaseName(title) + QStringLiteral(".lock"));
}

QString TSingleInstance::ServerName(const QString& title, const QString& folder)
{
    return QDir(folder).filePath(InstanceBaseName(title) + QStringLiteral(".sock"));
}

bool TSingleInstance::Listening() const { return m_server && m_server->isListening(); }

void TSingleInstance::StartServer()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ServerName(m_title, m_folder);
    // We hold the lock, so a socket file left there belongs to a copy that died.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qWarning("The program cannot receive command lines from later starts: %s", qPrintable(m_server->errorString()));
        return;
    }
    QObject::connect(m_server, &QLocalServer::newConnection, this, [this] { AcceptConnections(); });
}

void TSingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
        Receive(socket);
}

void TSingleInstance::Receive(QLocalSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto readAvailable = [socket, buffer, tooLarge] {
        if (*tooLarge)
            return;
        *buffer += socket->readAll();
        if (buffer->size() > MaxMessageBytes) {
            *tooLarge = true;
            socket->abort();
        }
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, readAvailable);
    QObject::connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer, tooLarge, readAvailable] {
        readAvailable();
        socket->deleteLater();
        if (*tooLarge)
            return;
        if (m_receiver)
            m_receiver(*buffer);
        else
            DeliverToForm(Application().MainForm(), *buffer);
    });
    QTimer::singleShot(StalledConnectionMilliseconds, socket, [socket, tooLarge] {
        *tooLarge = true;
        socket->abort();
    });
    readAvailable();
}

QByteArray TSingleInstance::ForwardedMessage(const QStringList& arguments)
{
    QString text = arguments.join(u' ');
    if (text.size() > MaxTextLength) {
        qsizetype length = MaxTextLength;
        // Never keep half of a character that needs two code units.
        if (text.at(length - 1).isHighSurrogate())
            --length;
        text.truncate(length);
    }
    if (text.isEmpty())
        return {};
    return text.toUtf8() + '\0';
}

bool TSingleInstance::ForwardCommandLine(const QStringList& arguments, int timeoutMilliseconds) const
{
    const QByteArray message = ForwardedMessage(arguments);
    const QDeadlineTimer deadline(timeoutMilliseconds);
    QLocalSocket socket;
    // The first copy may still be starting and not listen yet.
    for (;;) {
        socket.connectToServer(ServerName(m_title, m_folder));
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    if (!message.isEmpty()) {
        socket.write(message);
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
                return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(deadline.remainingTime()));
    return true;
}

void TSingleInstance::DeliverToForm(TForm* form, const QByteArray& message)
{
    if (!form)
        return;
    if (form->WindowState() == TWindowState::wsMinimized)
        form->SetWindowState(TWindowState::wsNormal);
    if (QWidget* window = form->Widget()) {
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
    // A question shown over the host stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible() && modal->isEnabled()) {
        modal->raise();
        modal->activateWindow();
    }
    SendCopyData(form, CopyDataTag, message);
}
