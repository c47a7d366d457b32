// A second copy of the tool started while the first runs: it warns, quits when the warning
// is dismissed, and leaves the first copy as it was. The first copy is the built tool; this
// test process plays the second copy with its own application object.

#include "app/DelayCloser.h"
#include "app/QSingleApplication.h"
#include "common/UnixSocketAddress.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

qint64 g_firstPid = 0;
QString g_endpoint;

// Whether a server accepts connections on a local socket path (without an application object).
bool endpointAnswers(const QString& path)
{
    sockaddr_un address;
    if (!unixSocketAddress(path, &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

bool processAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyWarnsAndQuits();
};

void TestSingleInstance::secondCopyWarnsAndQuits()
{
    auto* app = qobject_cast<QSingleApplication*>(qApp);
    QVERIFY(app);
    QVERIFY2(app->isRunning(), "the first copy did not answer on its endpoint");
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("TUVO"));

    DelayCloser closer;
    QString title;
    QString text;
    int buttons = 0;
    bool dismissed = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons().size();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
            dismissed = true;
        }
    });
    poll.start(20);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(120000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(dismissed);
    QCOMPARE(title, QStringLiteral("Warning!!!"));
    QCOMPARE(text, QStringLiteral("The program has been opened, please check!"));
    QCOMPARE(buttons, 1);

    // The first copy still runs and still holds the endpoint.
    QVERIFY(processAlive(g_firstPid));
    QVERIFY(endpointAnswers(g_endpoint));
}

int main(int argc, char* argv[])
{
    // Both copies share a private runtime directory and a settings store of their own.
    QTemporaryDir runtimeDir;
    QTemporaryDir configHome;
    if (!runtimeDir.isValid() || !configHome.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    g_endpoint = runtimeDir.filePath(QStringLiteral("TUVO"));

    if (!QProcess::startDetached(QStringLiteral(TUVO_BINARY), {}, QString(), &g_firstPid)) {
        qCritical("cannot start %s", TUVO_BINARY);
        return 1;
    }
    // Wait until the first copy listens (generously: the machine may be busy).
    const QDeadlineTimer deadline(120000);
    while (!endpointAnswers(g_endpoint) && processAlive(g_firstPid) && !deadline.hasExpired())
        QThread::msleep(20);

    int result = 1;
    if (endpointAnswers(g_endpoint)) {
        QSingleApplication app(argc, argv);
        TestSingleInstance test;
        result = QTest::qExec(&test, argc, argv);
    } else {
        qCritical("the first copy never listened on %s", qPrintable(g_endpoint));
    }
    ::kill(pid_t(g_firstPid), SIGTERM);
    return result;
}

#include "tst_singleinstance.moc"
