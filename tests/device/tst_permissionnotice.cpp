/*
 * Checks that the permission notice reaches the user interface once per process, by installing a
 * DeviceUi that records what it is asked to show and requesting the notice three times.
 */
#include "device/DeviceUi.h"
#include "device/HidPermissionNotice.h"

#include <QtTest>

namespace {

// Records the notices the device link shows.
struct RecordingUi : DeviceUi {
    QStringList texts;
    QStringList titles;
    QList<bool> okShown;
    void showMsg(const QString& text, const QString& title, bool showOk) override
    {
        texts.append(text);
        titles.append(title);
        okShown.append(showOk);
    }
    void closeAfter(int) override {}
    void closeMsg() override {}
    bool confirm(const QString&) override { return false; }
    QString askOpenFile(const QString&) override { return {}; }
};

} // namespace

class TestPermissionNotice : public QObject
{
    Q_OBJECT

private slots:
    // The user hears once per run that the processor may not be opened, with the fix.
    void shownOncePerRun()
    {
        RecordingUi ui;
        setDeviceUi(&ui);
        // True means the notice was shown. That state outlasts the call, so an earlier test in
        // this process that showed it would make this line fail.
        QVERIFY(showHidPermissionNotice());
        QVERIFY(!showHidPermissionNotice());
        QVERIFY(!showHidPermissionNotice());
        setDeviceUi(nullptr);

        QCOMPARE(ui.texts.size(), 1);
        QVERIFY(ui.texts.first().contains(QLatin1String("70-tuvo.rules")));
        QCOMPARE(ui.texts.first(), hidPermissionNoticeText());
        // A null and an empty QString compare equal, so either passes as no title.
        QCOMPARE(ui.titles.first(), QString());
        QCOMPARE(ui.okShown.first(), true);
    }
};

QTEST_GUILESS_MAIN(TestPermissionNotice)
#include "tst_permissionnotice.moc"
