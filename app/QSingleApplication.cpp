#include "app/QSingleApplication.h"

#include "app/InstanceEndpoint.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int kConnectWaitMs = 500;

} // namespace

QString QSingleApplication::endpointPath(const QString& serverName)
{
    return instance::endpointPath(serverName);
}

QSingleApplication::QSingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    m_running = false;
    setApplicationName(QStringLiteral("TUVO"));
    const QString endpoint = endpointPath(applicationName());
    if (endpoint.isEmpty()) {
        qWarning() << "QSingleApplication: no private directory for the instance check !!!";
        return;
    }

    if (instance::answers(endpoint, kConnectWaitMs)) {
        m_running = true;
        return;
    }
    listen(endpoint);
}

void QSingleApplication::listen(const QString& endpoint)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
    if (m_server->listen(endpoint))
        return;
    // A copy that crashed leaves its endpoint file behind: nobody answered on it above, so
    // it is stale. Remove it and try once more.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError && QFileInfo::exists(endpoint)) {
        QFile::remove(endpoint);
        if (m_server->listen(endpoint))
            return;
    }
    qWarning() << "QSingleApplication: cannot listen on" << endpoint << ":" << m_server->errorString() << "!!!";
}

void QSingleApplication::newLocalConnection()
{
    // A second copy only checks that we answer; nothing is exchanged.
    if (QLocalSocket* socket = m_server->nextPendingConnection())
        delete socket;
}
