// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TKVScreenSaverInhibitor.h"

#include "settings/TProgramDictionaries.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");

// The service on the session bus, or nullptr when there is no bus or nobody
// offers it; asking an absent service would only wait for a time-out.
std::unique_ptr<QDBusInterface> ScreenSaverService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    if (!bus.interface()->isServiceRegistered(Service).value())
        return nullptr;
    auto service = std::make_unique<QDBusInterface>(Service, Path, Service, bus);
    if (!service->isValid())
        return nullptr;
    return service;
}

} // namespace

TKVDBusScreenSaverInhibitor::~TKVDBusScreenSaverInhibitor() { UnInhibit(); }

bool TKVDBusScreenSaverInhibitor::Inhibit()
{
    if (m_inhibited)
        return true;
    std::unique_ptr<QDBusInterface> service = ScreenSaverService();
    if (!service)
        return false;
    const QDBusReply<uint32_t> reply = service->call(QStringLiteral("Inhibit"), QStringLiteral("Quilo"),
        TranslateText(QStringLiteral("A child is playing with Quilo")));
    if (!reply.isValid())
        return false;
    m_cookie = reply.value();
    m_inhibited = true;
    return true;
}

void TKVDBusScreenSaverInhibitor::UnInhibit()
{
    if (!m_inhibited)
        return;
    m_inhibited = false;
    // Sent without waiting for an answer, as this mostly happens while the
    // program ends and looking the service up again costs round trips to the
    // bus. Should the message be lost, the service lets go of an inhibition
    // anyway once its owner has left the bus.
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("UnInhibit"));
    call << m_cookie;
    QDBusConnection::sessionBus().send(call);
}
