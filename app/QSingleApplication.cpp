#include "app/QSingleApplication.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int kConnectWaitMs = 500;

#ifdef Q_OS_UNIX
// A directory of our own with no access for anyone else, or an empty text.
QString privateDirectory(const QString& path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(path);
    const auto othersMask = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid() || (info.permissions() & othersMask))
        return {};
    return info.absoluteFilePath();
}
#endif

} // namespace

QString QSingleApplication::endpointPath(const QString& serverName)
{
#ifdef Q_OS_UNIX
    // A socket in the shared temporary directory could be taken or faked by any other user,
    // so it lives in the per-user runtime directory (or a private one of our own).
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty())
        dir = privateDirectory(dir);
    if (dir.isEmpty())
        dir = privateDirectory(QDir::tempPath() + QStringLiteral("/tuvo-") + QString::number(::getuid()));
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + serverName;
#else
    return serverName;
#endif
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

    QLocalSocket socket;
    socket.connectToServer(endpoint, QIODevice::ReadWrite);
    if (socket.waitForConnected(kConnectWaitMs)) {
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
