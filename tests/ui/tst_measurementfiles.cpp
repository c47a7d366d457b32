// Measurements through the window's File menu against the virtual processor: a channel's sweep
// written for measuring programs and read back.
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "dsp/MeasurementFile.h"
#include "model/FilterFiles.h"
#include "model/OutputChannel.h"
#include "ui/FormatActions.h"
#include "vproc/VirtualProcessor.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Batch = std::array<float, MeasureScript::SweepBatch>;

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestMeasurementFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerLinkMetaTypes();
        m_ui = std::make_unique<ReactingDeviceUi>();
        m_rig = std::make_unique<ModelRig>(4, 6, true);
        QVERIFY(m_rig->waitLoaded());
    }
    void init() { QVERIFY(m_rig->reset()); }
    void cleanup()
    {
        if (MsgBox* box = MsgBox::instance())
            box->dialog()->done(1);
        QTRY_VERIFY(!MsgBox::instance());
    }
    void cleanupTestCase() { m_rig.reset(); }

    void exportedSweepReadsBack_data();
    void exportedSweepReadsBack();
    void noSweepNoFile();

private:
    // Sweeps a channel whose points come back as the levels of the batches given, from 0 on.
    void sweep(int chn, const QList<Batch>& batches);

    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ReactingDeviceUi> m_ui;
    QTemporaryDir m_dir;
};

void TestMeasurementFiles::sweep(int chn, const QList<Batch>& batches)
{
    m_rig->backend.withProcessor([&](VirtualProcessor& p) {
        p.measureScript().clear();
        for (int i = 0; i < batches.size(); ++i)
            p.measureScript().queueSweepAnswer({quint32(i * MeasureScript::SweepBatch), batches.at(i), 0});
        Batch last;
        last.fill(0.5f);
        p.measureScript().queueSweepAnswer({395, last, 0});
    });
    QVERIFY(m_rig->data->startFreqSweep(chn));
}

void TestMeasurementFiles::exportedSweepReadsBack_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << int(measurementfile::Format::Text) << "ch2.txt";
    QTest::newRow("FRD") << int(measurementfile::Format::Frd) << "ch2.frd";
}

void TestMeasurementFiles::exportedSweepReadsBack()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    Batch first;
    for (int i = 0; i < MeasureScript::SweepBatch; ++i)
        first[i] = 0.05f + 0.09f * i;
    sweep(1, {first});
    m_rig->data->setSelectedChannel(m_rig->ch(1));
    const SweepCurve curve = m_rig->data->sweepResult(1);
    const QString path = m_dir.filePath(name);
    QVERIFY(formatactions::exportMeasurementTo(path, measurementfile::Format(format)));
    QVERIFY(!MsgBox::instance());

    const QString text = readAll(path);
    QVERIFY2(text.contains(QStringLiteral("CH2")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String(m_rig->data->model().name)), qPrintable(text));
    // What the measuring program opens: every measured point, at its frequency, to the
    // written precision.
    const measurementfile::Curve back = measurementfile::parse(text);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    const QVector<measurementfile::Point> points = filterfiles::sweepPoints(curve);
    QVERIFY(points.size() >= MeasureScript::SweepBatch + 5);
    QCOMPARE(back.points.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        QVERIFY(qAbs(back.points[i].hz - points[i].hz) <= 0.0005 * points[i].hz);
        QVERIFY2(qAbs(back.points[i].db - points[i].db) <= 0.0005, qPrintable(QString::number(i)));
    }
    QCOMPARE(back.points.first().db, std::round(curve.points.first() * 1000.0) / 1000.0);
}

void TestMeasurementFiles::noSweepNoFile()
{
    m_rig->data->setSelectedChannel(m_rig->ch(4));
    const QString path = m_dir.filePath(QStringLiteral("ch5.txt"));
    QVERIFY(!formatactions::exportMeasurementTo(path, measurementfile::Format::Text));
    QVERIFY(!QFile::exists(path));
    QVERIFY(MsgBox::instance());
    QCOMPARE(MsgBox::instance()->text(), QStringLiteral("CH5 has no measurement yet: sweep it on the measurement page first."));
}

TUVO_ISOLATED_TEST_MAIN(TestMeasurementFiles)

#include "tst_measurementfiles.moc"
