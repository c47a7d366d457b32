#include "common/ScriptedHid.h"
#include "device/HidDevice.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

// Once the application has been told to quit, its event loops no longer wait. An open that
// waits for an earlier device must then give up instead of racing through its attempts and
// opening beside the device it was waiting for. A test of its own: after the quit, no later
// test in the same process could wait for anything.
class TestHidDeviceQuit : public QObject
{
    Q_OBJECT

private slots:
    void openGivesUpWhenTheApplicationQuits()
    {
        ScriptedHid hid;
        auto old = std::make_shared<HidDevice>(0x2018, 0x0101);
        QVERIFY(old->isOpen());
        HidDevicePtr fresh;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            QCoreApplication::exit(0);
            fresh = std::make_shared<HidDevice>(0x2018, 0x0101);
        });
        loop.exec();
        QVERIFY(fresh);
        QVERIFY(!fresh->isOpen());
        QCOMPARE(hid.openCalls(), 2);   // only the old device's two handles
        QCOMPARE(hid.openHandles(), 2);
    }
};

QTEST_GUILESS_MAIN(TestHidDeviceQuit)
#include "tst_hiddevicequit.moc"
