// An endpoint file left behind by a copy that crashed: the next copy takes the endpoint over,
// listens, and lets only its own user reach it.

#include "app/QSingleApplication.h"
#include "common/UnixSocketAddress.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString g_endpoint;

// Binds a socket at path and closes it without listening or removing it, as a crash would.
bool leaveStaleEndpoint(const QString& path)
{
    sockaddr_un address;
    if (!unixSocketAddress(path, &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok && QFileInfo::exists(path);
}

} // namespace

class TestStaleEndpoint : public QObject
{
    Q_OBJECT

private slots:
    void staleEndpointIsTakenOver();
};

void TestStaleEndpoint::staleEndpointIsTakenOver()
{
    auto* app = qobject_cast<QSingleApplication*>(qApp);
    QVERIFY(app);
    QVERIFY(!app->isRunning());
    QCOMPARE(QSingleApplication::endpointPath(QStringLiteral("TUVO")), g_endpoint);

    auto* server = app->findChild<QLocalServer*>();
    QVERIFY(server);
    QVERIFY(server->isListening());

    // A later copy reaches us there; the connection is dropped without a word.
    QLocalSocket probe;
    QSignalSpy dropped(&probe, &QLocalSocket::disconnected);
    probe.connectToServer(g_endpoint);
    QVERIFY(probe.waitForConnected(30000));
    QVERIFY(dropped.wait(30000));
    QCOMPARE(probe.bytesAvailable(), 0);

    // Only this user can reach the endpoint.
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(g_endpoint).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(int(info.st_mode & 077), 0);
}

int main(int argc, char* argv[])
{
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    g_endpoint = runtimeDir.filePath(QStringLiteral("TUVO"));
    if (!leaveStaleEndpoint(g_endpoint)) {
        qCritical("cannot leave a stale endpoint at %s", qPrintable(g_endpoint));
        return 1;
    }
    QSingleApplication app(argc, argv);
    TestStaleEndpoint test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_staleendpoint.moc"
