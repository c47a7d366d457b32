#include "device/WireRecords.h"
#include "device/CmdCode.h"

#include <QtTest>

class TestWireRecords : public QObject
{
    Q_OBJECT

private slots:
    void emptyPayloadChecksumIsMagicPlusCode()
    {
        unsigned char r[wire::ReportSize];
        QVERIFY(wire::frameReport(7, CmdFactoryReset, nullptr, 0, r));
        QCOMPARE(wire::wordAt(r, 64, 8), quint32(wire::ReportMagic + CmdFactoryReset));
        QVERIFY(wire::isValidReport(r, 64));
    }

    void checksumIgnoresSequence()
    {
        unsigned char a[64], b[64];
        const unsigned char payload[3] = {1, 2, 3};
        wire::frameReport(1, CmdSetEqBand, payload, 3, a);
        wire::frameReport(99, CmdSetEqBand, payload, 3, b);
        QCOMPARE(wire::wordAt(a, 64, 8), wire::wordAt(b, 64, 8));
    }

    void zeroSumIsRejected()
    {
        unsigned char r[64] = {};
        QVERIFY(!wire::isValidReport(r, 64));
        QVERIFY(!wire::isValidReport(r, 63));
    }

    void oversizedPayloadIsRefused()
    {
        unsigned char payload[49] = {};
        unsigned char r[64];
        QVERIFY(wire::frameReport(1, CmdSetEqBand, payload, 48, r));
        QVERIFY(!wire::frameReport(1, CmdSetEqBand, payload, 49, r));
    }
};

QTEST_GUILESS_MAIN(TestWireRecords)
#include "tst_wirerecords.moc"
