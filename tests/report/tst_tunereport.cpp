// The tune report as the customer's PDF reader sees it: A4 pages, the front page, one per output
// and the overview, with the model, the fingerprint and every channel in the text. The text
// checks need poppler's pdfinfo and pdftotext and are skipped where they are not installed.

#include "report/TuneReport.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualProcessor.h"
#include "common/Poppler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Eight hex digits, the first four bytes of the hash. The test works out the fingerprint by itself
// from the scene bytes, so the report's own calculation is checked against it.
QString sha256Start(const UCharBuffer& bytes)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.constData()), bytes.size());
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(8));
}

// Firmware and date are fixed, so the printed text can be compared literally. Inputs come before
// outputs, in the order VirtualProcessor takes them.
report::Subject demoSubject(int type, const char* model, int inputs, int outputs)
{
    VirtualProcessor p(inputs, outputs);
    DemoSeed::apply(p, type);
    report::Subject subject;
    subject.model = QLatin1String(model);
    subject.firmware = QStringLiteral("V2.1.4");
    subject.tune = report::liveTune();
    subject.date = QDateTime(QDate(2025, 6, 1), QTime(14, 3));
    subject.config = p.config();
    return subject;
}

} // namespace

class TestTuneReport : public QObject
{
    Q_OBJECT

private slots:
    void reportOfTheDemo_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::newRow("MTQ-7B") << 0 << "MTQ-7B" << 4 << 6;
        QTest::newRow("MTQ-9D") << 1 << "MTQ-9D" << 6 << 8;
        QTest::newRow("MTQ-9E") << 3 << "MTQ-9E" << 6 << 10;
    }

    void reportOfTheDemo()
    {
        QFETCH(int, type);
        QFETCH(QString, model);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        const report::Subject subject = demoSubject(type, qPrintable(model), inputs, outputs);
        // One page per output plus the front page and the overview: 6 outputs give 8 pages, 8 give
        // 10 and 10 give 12.
        QCOMPARE(report::pageCount(subject), outputs + 2);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QString why;
        QVERIFY2(report::write(path, subject, &why), qPrintable(why));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        // Nothing but the report beside it: the temporary file became the report.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});

        // Placed after the checks on the file itself, so those also run where poppler is missing;
        // QSKIP leaves the function here.
        if (!popplerInstalled())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
        const QString info = poppler(QStringLiteral("pdfinfo"), {path});
        // pdfinfo pads its values with spaces, hence the \s+. The line end after the number keeps
        // 8 from matching 80.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(outputs + 2))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // With -layout, words printed side by side stay on one line, which the filter text "5000
        // Hz 24 dB/oct Butterworth" depends on. The final "-" sends the text to standard output.
        const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        const QString print = sha256Start(subject.config.sceneBytes());
        for (const QString& expected : {QStringLiteral("Tune report"), model, print, QStringLiteral("V2.1.4"),
                                        QStringLiteral("2025-06-01 14:03"), QStringLiteral("HIGH-IN"),
                                        QStringLiteral("5000 Hz 24 dB/oct Butterworth")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Every channel has its page: its name heads it, and the pages come in order.
        const QStringList pages = text.split(QLatin1Char('\f'));
        // pdftotext ends a page with a form feed, so the split can leave an empty piece after the
        // last one: 8 pages give 9 pieces. Hence at least, not exactly.
        QVERIFY(pages.size() >= outputs + 2);
        for (int chn = 0; chn < outputs; ++chn) {
            // Piece 0 is the front page, so output 0 is on piece 1, headed CH1 and numbered "Page
            // 2 of 8" with six outputs.
            const QString page = pages.at(chn + 1);
            QVERIFY2(page.trimmed().startsWith(QStringLiteral("CH%1").arg(chn + 1)), qPrintable(page.left(80)));
            QVERIFY(page.contains(QStringLiteral("Page %1 of %2").arg(chn + 2).arg(outputs + 2)));
        }
        // The overview comes last: piece 7 with six outputs.
        QVERIFY(pages.at(outputs + 1).contains(QStringLiteral("Every output's response")));
    }

    void tuneFileReportSaysWhatIsNotKnown()
    {
        report::Subject subject = demoSubject(0, "MTQ-7B", 4, 6);
        // Turns the demo into what a tune file can offer: no firmware version, no global settings,
        // and a file name in place of the live tune. The report must say so in words instead of
        // leaving gaps or printing defaults.
        subject.firmware.clear();
        subject.globalsKnown = false;
        subject.tune = QStringLiteral("golf.dspcfg");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.pdf"));
        QString why;
        QVERIFY2(report::write(path, subject, &why), qPrintable(why));
        if (!popplerInstalled())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // The routing names are expected here too, since they come from the configuration, which
        // is still there.
        for (const char* expected : {"golf.dspcfg", "not known", "A tune file holds no input source", "HIGH-IN in 4",
                                     "LOW-IN in 1", "BT left", "SPDIF right", "DSD left"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    void unwritablePlaceLeavesNothing()
    {
        QTemporaryDir dir;
        // The folder "missing" is never created, so the file cannot be opened for writing. The
        // call has to return false, give a reason and leave no report behind.
        const QString path = dir.filePath(QStringLiteral("missing/report.pdf"));
        QString why;
        QVERIFY(!report::write(path, demoSubject(0, "MTQ-7B", 4, 6), &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestTuneReport)
#include "tst_tunereport.moc"
