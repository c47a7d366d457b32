#include "app/InstanceEndpoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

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

namespace instance {

QString endpointPath(const QString& serverName)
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

bool answers(const QString& endpoint, int waitMs)
{
    if (endpoint.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(endpoint, QIODevice::ReadWrite);
    return socket.waitForConnected(waitMs);
}

} // namespace instance
