/*
 * Feeds commands to a DataWriter and compares the report buffers that reach a scripted HID layer,
 * byte for byte or word by word. sendCmd() and writeData() only queue; the writing happens when
 * the posted events are delivered, so a test queues first, then calls the rig's flush(), then
 * inspects the result. The last test replaces flush() with a real writer thread and its event
 * loop. Sequence numbers come from one counter shared by the whole process, so tests after the
 * first compare them only with one another.
 */
#include "common/ScriptedHid.h"
#include "device/CustomEvent.h"
#include "device/DataWriter.h"
#include "device/WireRecords.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// Word numbers count from behind the report ID. Word 4, for example, starts at buffer byte 1 + 16
// = 17, which is the first payload byte.
quint32 wordOfReport(const UCharBuffer& written, int word)
{
    // Skip the report ID in front of an output buffer.
    return wire::wordAt(written.constData() + 1, int(written.size()) - 1, word * 4);
}

// A writer on the test thread with an open scripted processor; posted reports are written
// when flush() delivers them.
struct WriterRig {
    // Members are built in this order and destroyed in reverse, so the scripted layer exists for
    // the whole life of the device and the writer.
    ScriptedHid hid;
    HidDevicePtr device = std::make_shared<HidDevice>(0x2018, 0x0101);
    DataWriter writer;

    WriterRig()
    {
        // sendEvent() runs the handler before it returns, so the event can live on the stack and
        // the writer has its device before a test queues anything.
        HidChangeEvent change(device);
        QCoreApplication::sendEvent(&writer, &change);
    }
    QList<UCharBuffer> flush()
    {
        // Delivers only the queued report events of this writer, synchronously on the test thread.
        QCoreApplication::sendPostedEvents(&writer, DspPackEventType);
        return hid.written();
    }
};

} // namespace

class TestDataWriter : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first test: the sequence counter is process-wide and starts at 1.
    void sequenceStartsAtOneWhateverTheCommand()
    {
        WriterRig rig;
        const quint32 scene = 3;
        wire::BandRecord band{};
        QVERIFY(rig.writer.sendCmd(CmdFactoryReset, nullptr, 0));
        QVERIFY(rig.writer.sendCmd(CmdSetEqBand, &band, sizeof band));
        QVERIFY(rig.writer.sendCmd(CmdLoadScene, &scene, sizeof scene));
        const QList<UCharBuffer> written = rig.flush();
        QCOMPARE(written.size(), 3);
        const quint32 codes[] = {CmdFactoryReset, CmdSetEqBand, CmdLoadScene};
        // Word 0 holds the sequence number and word 3 the command code, so the third report must
        // carry 3 and CmdLoadScene.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(wordOfReport(written[i], 0), quint32(i + 1));
            QCOMPARE(wordOfReport(written[i], 3), codes[i]);
        }
    }

    void commandWithoutPayloadOnTheWire()
    {
        WriterRig rig;
        QVERIFY(rig.writer.sendCmd(CmdFactoryReset, nullptr, 0));
        const QList<UCharBuffer> written = rig.flush();
        QCOMPARE(written.size(), 1);
        const UCharBuffer& out = written.first();
        QCOMPARE(out.size(), 65);
        QCOMPARE(out[0], 0);   // report ID
        QCOMPARE(wordOfReport(out, 1), wire::ReportMagic);
        // Without a payload, word 2 is the magic plus the command code; the sequence number does
        // not enter into it.
        QCOMPARE(wordOfReport(out, 2), quint32(wire::ReportMagic + CmdFactoryReset));
        // One ID byte and four header words take 17 bytes, which leaves 48 of the 65 for the
        // payload, all zero here.
        QCOMPARE(out.mid(17), UCharBuffer(48, 0));
    }

    void payloadSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("48 bytes fit") << 48 << true;
        QTest::newRow("49 bytes refused") << 49 << false;
        QTest::newRow("1 byte") << 1 << true;
    }

    // A refused framing sends nothing but still uses up a sequence number.
    void payloadSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        WriterRig rig;
        UCharBuffer payload(size);
        // Values start at 1, so a payload byte can't be mistaken for zero padding.
        for (int i = 0; i < size; ++i)
            payload[i] = uchar(i + 1);

        QVERIFY(rig.writer.sendCmd(CmdSetRelayMask, nullptr, 0));
        // Has to be registered before the call that warns; the test also fails if the warning
        // never comes.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, "sendCmd(): data size(49) too long, max bytes:48 !!!");
        QCOMPARE(rig.writer.sendCmd(CmdSetEqBand, payload.constData(), size), accepted);
        QVERIFY(rig.writer.sendCmd(CmdSetRelayMask, nullptr, 0));

        const QList<UCharBuffer> written = rig.flush();
        QCOMPARE(written.size(), accepted ? 3 : 2);
        // The two relay commands bracket the one under test. If the first gets 7, the last gets 9
        // in either case: a refused command has used up 8 without a report.
        QCOMPARE(wordOfReport(written.last(), 0), wordOfReport(written.first(), 0) + 2);
        if (accepted) {
            QCOMPARE(written[1].mid(17, size), payload);
            // With 1 byte, 47 zeros must follow from byte 18 on; with 48 bytes both sides are
            // empty.
            QCOMPARE(written[1].mid(17 + size), UCharBuffer(48 - size, 0));
            QVERIFY(wire::isValidReport(written[1].constData() + 1, 64));
        }
    }

    void writeDataBounds()
    {
        WriterRig rig;
        const unsigned char bytes[65] = {1, 2, 3, 4, 5};
        // A null pointer or a zero length counts as success but queues nothing, which the single
        // report below confirms.
        QVERIFY(rig.writer.writeData(nullptr, 10));
        QVERIFY(rig.writer.writeData(bytes, 0));
        QTest::ignoreMessage(QtWarningMsg, "DSPDevice::writeData(): size(65) > 64 !!!");
        QVERIFY(!rig.writer.writeData(bytes, 65));
        QVERIFY(rig.writer.writeData(bytes, 5));

        const QList<UCharBuffer> written = rig.flush();
        QCOMPARE(written.size(), 1);
        // writeData() adds no header: the five bytes follow the zero report ID directly and the
        // rest is zero.
        UCharBuffer expected(65, 0);
        for (int i = 0; i < 5; ++i)
            expected[i + 1] = bytes[i];
        QCOMPARE(written.first(), expected);
    }

    void failedWriteIsReported_data()
    {
        QTest::addColumn<int>("result");
        // A full write is 65 bytes with the report ID, so 64 is one short.
        QTest::newRow("short write") << 64;
        QTest::newRow("error") << -1;
    }

    void failedWriteIsReported()
    {
        QFETCH(int, result);
        WriterRig rig;
        rig.hid.setWriteResult(result);
        QSignalSpy errors(&rig.writer, &DataWriter::writeDataError);
        QTest::ignoreMessage(QtWarningMsg, "hid_write(): write data failed !!!");
        QVERIFY(rig.writer.sendCmd(CmdFactoryReset, nullptr, 0));   // queued: true all the same
        rig.flush();
        // The write happens in flush(), after sendCmd() has returned, so the signal is what tells
        // of the failure.
        QCOMPARE(errors.count(), 1);
    }

    void withoutDeviceNothingIsWritten()
    {
        WriterRig rig;
        HidChangeEvent none{HidDeviceWeak()};
        QCoreApplication::sendEvent(&rig.writer, &none);
        QSignalSpy errors(&rig.writer, &DataWriter::writeDataError);
        QVERIFY(rig.writer.sendCmd(CmdFactoryReset, nullptr, 0));
        // With no device the queued report is dropped quietly: sendCmd() still returns true and no
        // error is signalled.
        QVERIFY(rig.flush().isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    // The writer thread writes reports in the order the GUI thread posted them.
    void reportsLeaveInPostingOrder()
    {
        ScriptedHid hid;
        const HidDevicePtr device = std::make_shared<HidDevice>(0x2018, 0x0101);
        QThread thread;
        auto* writer = new DataWriter;
        writer->moveToThread(&thread);
        thread.start();
        // The handler must run on the writer's thread, so the event is posted and the queue takes
        // ownership of it. Being posted first, it is handled before the reports queued below.
        QCoreApplication::postEvent(writer, new HidChangeEvent(device));

        constexpr int Count = 2000;
        // Each call passes the address of the same loop variable, so the payload check at the end
        // holds only if sendCmd() takes the value before it returns.
        for (quint32 i = 0; i < Count; ++i)
            QVERIFY(writer->sendCmd(CmdSetRelayMask, &i, sizeof i));
        QTRY_COMPARE_WITH_TIMEOUT(hid.written().size(), Count, 30000);

        // The writer may be deleted from here only once its thread has finished, hence quit, wait,
        // delete.
        thread.quit();
        QVERIFY(thread.wait(30000));
        delete writer;

        const QList<UCharBuffer> written = hid.written();
        const quint32 first = wordOfReport(written.first(), 0);
        for (quint32 i = 0; i < Count; ++i) {
            QCOMPARE(wordOfReport(written[i], 0), first + i);
            QCOMPARE(wordOfReport(written[i], 4), i);   // payload word 0
        }
    }
};

QTEST_GUILESS_MAIN(TestDataWriter)
#include "tst_datawriter.moc"
