/*
 * Checks how 64-byte reports are framed and accepted. The 32-bit words are summed with
 * wrap-around, leaving out word 0, the sequence, and word 2, which holds the sum; a report is
 * valid only if the two agree and the sum is not zero. inputCheck() takes one report from
 * frameReport() and alters copies of it.
 */
#include "device/WireRecords.h"
#include "device/CmdCode.h"

#include <QtTest>

class TestWireRecords : public QObject
{
    Q_OBJECT

private slots:
    void emptyPayloadChecksumIsMagicPlusCode()
    {
        // Left uninitialised, so the test relies on frameReport() clearing the unused payload
        // bytes: leftovers there would enter the sum.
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

    void inputCheck_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("valid");

        QByteArray framed(64, 0);
        // As little-endian words this starts 0xFFFF2010, 0x0000FFFF; together they pass 32 bits
        // and wrap to 0x200F, so the row also covers a carry.
        const unsigned char payload[48] = {0x10, 0x20, 0xFF, 0xFF, 0xFF, 0xFF};
        wire::frameReport(0xFFFFFFFF, CmdSetEqBand, payload, 48, reinterpret_cast<unsigned char*>(framed.data()));
        QTest::newRow("framed report") << framed << true;
        // The length must be exact, even when the first 64 bytes are a valid report.
        QTest::newRow("65 bytes") << (framed + '\0') << false;
        QTest::newRow("63 bytes") << framed.left(63) << false;

        QByteArray wrongMagic = framed;
        wrongMagic[4] = char(wrongMagic[4] ^ 1);
        QTest::newRow("magic counts in the sum") << wrongMagic << false;

        // Words 1 and 15 cancel out: the sum wraps to zero and w2 is zero as well.
        QByteArray wrapsToZero(64, 0);
        wrapsToZero[4] = 1;
        wrapsToZero.replace(60, 4, QByteArray(4, char(0xFF)));
        QTest::newRow("words sum to zero, w2 = 0") << wrapsToZero << false;

        // Only w0 differs from a valid report; the sequence is not part of the sum.
        QByteArray otherSequence = framed;
        otherSequence[0] = 0x5A;
        QTest::newRow("other sequence") << otherSequence << true;
    }

    void inputCheck()
    {
        QFETCH(QByteArray, report);
        QFETCH(bool, valid);
        QCOMPARE(wire::isValidReport(reinterpret_cast<const unsigned char*>(report.constData()), int(report.size())),
                 valid);
    }

    // The length is right here, so only a check of the pointer can refuse it.
    void nullReportIsRejected() { QVERIFY(!wire::isValidReport(nullptr, 64)); }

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
