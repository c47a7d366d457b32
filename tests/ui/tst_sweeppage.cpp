// The measurement page's sweep and spectrum panel against the virtual processor: the live
// bars as the microphone's readings arrive (averaging, HOLD, the cursor readout), the scan
// boxes of the model's channels and a sweep started from one of them, as the user sees them.

#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "model/ConfigManger.h"
#include "model/history/EditHistory.h"
#include "eq/ChannelColor.h"
#include "eq/EQConfigPanel.h"
#include "eq/EQDisplayPanel.h"
#include "model/OutputChannel.h"
#include "ui/measure/FreqSpectrumBox.h"
#include "dsp/MeasurementPoints.h"
#include "ui/measure/FrequencyScanBox.h"
#include "ui/measure/FrequencyScanPanel.h"
#include "ui/measure/RATInfoPage.h"
#include "ui/measure/SpeakerTestPanel.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "ui/measure/WaveControlBox.h"
#include "vproc/VirtualProcessor.h"
#include "common/PixelTint.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QImage>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

constexpr int Inputs = 4;    // the smallest model: 4 inputs, 6 outputs
constexpr int Outputs = 6;

const QString SweepRunning = QStringLiteral("Frequency sweep in progress ...");

using Levels = std::array<unsigned char, MeasureScript::MicBands>;
using Batch = std::array<float, MeasureScript::SweepBatch>;

// The level a microphone band of raw value l shows (0..100), as the device computes it.
double levelOf(int l)
{
    return double(float(l / 255.0 * 100.0));
}

bool isBarColour(QRgb c)
{
    // The bars' purples have little green; the plot's grey has much.
    return qGreen(c) < 100 && qBlue(c) > qGreen(c) + 50;
}

} // namespace

class TestSweepPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void averagingDepthPerButton_data();
    void averagingDepthPerButton();
    void holdIgnoresReadings();
    void silenceAfterLoudHalvesThenClears();
    void cursorReadout_data();
    void cursorReadout();
    void barsAndPointsStandAtTheirFrequencies();
    void missingChannelsHaveBareBoxes();
    void chineseTexts();
    void pageBarButtonBuildsThePage();
    void startSweepsTheBoxsChannel();   // last: the display timer runs on for a while

private:
    // One reading of every band at raw level l through the link; the facade then holds it.
    void microphoneReads(int level);
    void feedLevels(const QList<int>& levels);
    QImage grabSpectrum() const;

    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<ReactingDeviceUi> m_ui;
    std::unique_ptr<RATInfoPage> m_page;
    FrequencyScanPanel* m_panel = nullptr;
    FreqSpectrumBox* m_spectrum = nullptr;
    WaveControlBox* m_control = nullptr;
};

void TestSweepPage::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<ReactingDeviceUi>();
    m_rig = std::make_unique<ModelRig>(Inputs, Outputs, true);
    QVERIFY(m_rig->waitLoaded());
    m_config = std::make_unique<ConfigManger>();
}

void TestSweepPage::init()
{
    QVERIFY(m_rig->reset());
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.measureScript().clear(); });
    m_ui->calls.clear();
    m_page = std::make_unique<RATInfoPage>(*m_rig->data, *m_config);
    m_page->resize(1073, 640);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_panel = m_page->scanPanel();
    m_spectrum = m_panel->spectrumBox();
    m_control = m_panel->controlBox();
    // The readings below are handed over one at a time.
    disconnect(m_rig->data.get(), &DataManager::micSpectrumChanged, m_spectrum, nullptr);
}

void TestSweepPage::cleanup()
{
    m_rig->data->stopMicReading();
    m_page.reset();
}

void TestSweepPage::microphoneReads(int level)
{
    Levels levels;
    levels.fill(static_cast<unsigned char>(level));
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().setMicLevels(levels); });
    m_rig->data->startMicReading();
    QVERIFY(waitUntil([&] { return m_rig->data->micSpectrum().value(0, -1.0) == levelOf(level); }, ModelRig::WaitMs));
    m_rig->data->stopMicReading();
}

void TestSweepPage::feedLevels(const QList<int>& levels)
{
    for (int l : levels) {
        microphoneReads(l);
        m_spectrum->doMicSpectrumChanged();
    }
}

QImage TestSweepPage::grabSpectrum() const
{
    return m_spectrum->grab().toImage();
}

void TestSweepPage::averagingDepthPerButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("depth");
    QTest::newRow("S1") << 0 << 2;
    QTest::newRow("S2") << 1 << 2;
    QTest::newRow("S3") << 2 << 4;
    QTest::newRow("S6") << 5 << 10;
}

void TestSweepPage::averagingDepthPerButton()
{
    QFETCH(int, button);
    QFETCH(int, depth);

    m_control->averagingGroup()->button(button)->click();
    QList<int> levels;
    for (int i = 1; i <= 12; ++i)
        levels << i * 20;
    feedLevels(levels);

    QCOMPARE(m_spectrum->historySize(), depth);
    // Every bar is the mean of the last `depth` readings.
    double sum = 0.0;
    for (int i = levels.size() - depth; i < levels.size(); ++i)
        sum += levelOf(levels.at(i));
    for (int bar : {0, 31, 63})
        QVERIFY2(qAbs(m_spectrum->averaged().at(bar) - sum / depth) < 1e-9, qPrintable(QString::number(bar)));
}

void TestSweepPage::holdIgnoresReadings()
{
    feedLevels({100, 100});
    const QVector<double> before = m_spectrum->averaged();
    m_control->holdButton()->click();
    QVERIFY(m_control->isHolding());
    feedLevels({250, 0, 250});
    QCOMPARE(m_spectrum->historySize(), 2);
    QCOMPARE(m_spectrum->averaged(), before);

    m_control->holdButton()->click();
    feedLevels({0});
    QCOMPARE(m_spectrum->averaged().at(10), levelOf(100) / 2.0);
}

void TestSweepPage::silenceAfterLoudHalvesThenClears()
{
    const int barIndex = 20;
    const QRect bar = m_spectrum->bar(barIndex);
    const int x = bar.center().x();
    const int upper = bar.top() + bar.height() / 4;       // lit only by a bar above half
    const int lower = bar.top() + bar.height() * 3 / 4;   // lit by a bar at half

    feedLevels({255, 255});
    QCOMPARE(m_spectrum->averaged().at(barIndex), 100.0);
    QImage image = grabSpectrum();
    QVERIFY(isBarColour(image.pixel(x, upper)));
    QVERIFY(isBarColour(image.pixel(x, lower)));

    feedLevels({0});
    QCOMPARE(m_spectrum->averaged().at(barIndex), 50.0);
    image = grabSpectrum();
    QVERIFY(!isBarColour(image.pixel(x, upper)));
    QVERIFY(isBarColour(image.pixel(x, lower)));

    feedLevels({0});
    QCOMPARE(m_spectrum->averaged().at(barIndex), 0.0);
    image = grabSpectrum();
    QVERIFY(!isBarColour(image.pixel(x, upper)));
    QVERIFY(!isBarColour(image.pixel(x, lower)));
}

void TestSweepPage::barsAndPointsStandAtTheirFrequencies()
{
    // Two widths: where a bar or a point stands follows its frequency on the axis, whatever the
    // plot's size.
    for (int width : {1000, 640}) {
        FreqSpectrumBox box(*m_rig->data);
        box.resize(width, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (int i : {0, 30, 63}) {
            QVERIFY(std::abs(box.bar(i).left() - box.xOf(measure::spectrumBandEdge(i))) <= 0.5);
            const double centre = box.frequencyAt(box.bar(i).center().x() + 0.5);
            QVERIFY2(std::abs(std::log2(centre / DataManager::micPointFrequency(i))) < 0.02,
                     qPrintable(QStringLiteral("bar %1 at %2 Hz").arg(i).arg(centre)));
        }
        for (int j : {0, 93, 200, 399})
            QVERIFY(std::abs(box.sweepX(j) - box.xOf(SweepCurve::frequency(j))) <= 0.5);
        // 20 Hz, 100 Hz and 20 kHz fall where the axis labels them.
        QCOMPARE(box.sweepX(0), int(std::lround(box.xOf(20.0))));
        QCOMPARE(box.sweepX(399), box.plotRight());
    }
}

void TestSweepPage::cursorReadout_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("readout");
    // The readout's minus is the plain ASCII hyphen-minus of a formatted number.
    QTest::newRow("first bar") << 0 << QStringLiteral("21.1HZ   -35.50dB");
    QTest::newRow("last bar") << 63 << QStringLiteral("18.9KHZ   -35.50dB");
}

void TestSweepPage::cursorReadout()
{
    QFETCH(int, bar);
    QFETCH(QString, readout);

    // A display 1000 wide at the design scale: the plot runs from 50 to 990.
    WaveControlBox control;
    FreqSpectrumBox box(*m_rig->data);
    box.setControlBox(&control);
    box.resize(1000, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.takeReading(QVector<double>(64, 64.5));
    // Wherever the pointer was when the box appeared, it is outside now.
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(&box, &left);
    QCOMPARE(control.readout(), QString());

    const QPoint at = box.bar(bar).center();
    QEnterEvent enter(at, at, box.mapToGlobal(at));
    QApplication::sendEvent(&box, &enter);
    QMouseEvent move(QEvent::MouseMove, at, box.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QCOMPARE(box.cursorBar(), bar);
    QCOMPARE(control.readout(), readout);

    // The cursor's cross is drawn in cyan through the bar's centre.
    const QImage image = box.grab().toImage();
    QCOMPARE(QColor(image.pixel(at.x(), box.plotTop() + 2)), QColor(0, 255, 255));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    QCOMPARE(control.readout(), QString());
}

void TestSweepPage::missingChannelsHaveBareBoxes()
{
    const QList<FrequencyScanBox*>& boxes = m_panel->scanBoxes();
    QCOMPARE(boxes.size(), 12);
    for (int i = 0; i < boxes.size(); ++i) {
        FrequencyScanBox* box = boxes.at(i);
        QCOMPARE(box->objectName(), QStringLiteral("m_pScanBox%1").arg(i + 1));
        const QImage image = box->grab().toImage();
        bool ink = false;         // the black channel number
        bool colouredDot = false;
        for (int y = box->labelRect().top(); y <= box->labelRect().bottom(); ++y) {
            for (int x = box->labelRect().left(); x <= box->labelRect().right(); ++x)
                ink = ink || qGray(image.pixel(x, y)) < 80;
        }
        const QPoint dot = box->dotRect().center();
        colouredDot = i < Outputs && QColor(image.pixel(dot)) == channelColor(i);
        QCOMPARE(ink, i < Outputs);
        QCOMPARE(colouredDot, i < Outputs);
        QVERIFY(box->startButton()->isVisible());
    }

    // Start on box 7 of a six-output model: nothing is sent, the live view stays.
    boxes.at(6)->startButton()->click();
    QCOMPARE(m_control->mode(), int(WaveControlBox::LiveSpectrum));
    QCOMPARE(m_rig->sent(CmdStartFreqSweep).size(), 0);
    QVERIFY(m_ui->messages().isEmpty());
}

void TestSweepPage::chineseTexts()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/lang_zh_cn.qm")));
    QCoreApplication::installTranslator(&chinese);
    // The box's button follows the language at once; the control box's texts are set once.
    QTRY_COMPARE(m_panel->scanBoxes().at(0)->startButton()->text(), QStringLiteral("开始"));
    WaveControlBox box;
    QCOMPARE(box.holdButton()->text(), QStringLiteral("保持"));
    QCOMPARE(box.exitButton()->text(), QStringLiteral("退出"));
    QCoreApplication::removeTranslator(&chinese);

    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/language/lang_en_us.qm")));
    QCoreApplication::installTranslator(&english);
    QTRY_COMPARE(m_panel->scanBoxes().at(0)->startButton()->text(), QStringLiteral("START"));
    // The narrow button still shows the whole word.
    const QPushButton* start = m_panel->scanBoxes().at(0)->startButton();
    QVERIFY(QFontMetrics(start->font()).horizontalAdvance(start->text()) <= start->width() - 2);
    QCoreApplication::removeTranslator(&english);
    QTRY_COMPARE(m_panel->scanBoxes().at(0)->startButton()->text(), QStringLiteral("Start"));
}

void TestSweepPage::pageBarButtonBuildsThePage()
{
    m_page.reset();
    EditHistory history(m_rig->data.get());
    const PageModel model{*m_rig->data, *m_config, *m_rig->mementos};
    auto* panel = new MainPanel(model);
    MainWindow window(model, history, nullptr, panel);
    connect(&window, &MainWindow::currentPageChanged, panel, &MainPanel::doCurrentPageChanged);
    window.resize(1198, 750);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Not built until asked for.
    QVERIFY(!panel->measurePage());
    QVERIFY(!panel->findChild<FrequencyScanPanel*>());

    const auto* pages = window.titleBar()->pageBar()->findChild<QButtonGroup*>();
    QAbstractButton* rta = pages->button(pages::Rta);
    QVERIFY(rta->isVisible());
    QCOMPARE(rta->text(), QStringLiteral("RTA"));
    Levels loud;
    loud.fill(255);
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().setMicLevels(loud); });
    QTest::mouseClick(rta, Qt::LeftButton);

    RATInfoPage* page = panel->measurePage();
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QVERIFY(!panel->homePage()->isVisible());
    QVERIFY(m_rig->device->isMicReading());
    // Speaker test on top, the band editor in the middle, the sweep panel below.
    const QList<QWidget*> stacked{page->speakerTestPanel(), page->eqConfig(), page->scanPanel()};
    QCOMPARE(page->speakerTestPanel()->objectName(), QStringLiteral("m_pSpkTestPanel"));
    QCOMPARE(page->scanPanel()->objectName(), QStringLiteral("m_pFreqScanPanel"));
    for (int i = 0; i < stacked.size(); ++i) {
        QVERIFY(stacked.at(i)->isVisible());
        if (i > 0)
            QVERIFY(stacked.at(i)->y() >= stacked.at(i - 1)->geometry().bottom());
    }
    // The live bars rise with the microphone, filling the plot's width.
    FreqSpectrumBox* spectrum = page->scanPanel()->spectrumBox();
    QTRY_VERIFY_WITH_TIMEOUT(spectrum->averaged().at(40) == 100.0, ModelRig::WaitMs);
    const QRect bar = spectrum->bar(40);
    QVERIFY(isBarColour(spectrum->grab().toImage().pixel(bar.center().x(), bar.top() + bar.height() / 4)));
    QVERIFY(spectrum->width() > page->width() / 2);

    // The band editor in the middle is the home page's own, lent while the page shows.
    EQConfigPanel* editor = panel->eqConfig();
    QCOMPARE(page->eqConfig(), editor);
    QVERIFY(editor->height() > 50);

    QTest::mouseClick(pages->button(pages::Home), Qt::LeftButton);
    QVERIFY(!m_rig->device->isMicReading());
    QVERIFY(!page->isVisible());
    QCOMPARE(panel->measurePage(), page);   // kept for the next visit
    // Back home, below the response display, and shown again.
    QVERIFY(!page->eqConfig());
    QVERIFY(panel->homePage()->isAncestorOf(editor));
    QVERIFY(editor->isVisible());
    QVERIFY(editor->geometry().top() >= panel->eqDisplay()->geometry().bottom());
    QCOMPARE(panel->findChildren<EQConfigPanel*>().size(), 1);

    // And lent again on the next visit.
    QTest::mouseClick(rta, Qt::LeftButton);
    QCOMPARE(page->eqConfig(), editor);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->y() >= page->speakerTestPanel()->geometry().bottom());
    QVERIFY(editor->geometry().bottom() <= page->scanPanel()->y());
    QTest::mouseClick(pages->button(pages::Home), Qt::LeftButton);
}

void TestSweepPage::startSweepsTheBoxsChannel()
{
    // The first batch comes at -10 dB, then the sweep ends with the batch from 395 on.
    Batch tenth;
    tenth.fill(0.1f);
    m_rig->backend.withProcessor([&](VirtualProcessor& p) {
        p.measureScript().queueSweepAnswer({0, tenth, 0});
        p.measureScript().queueSweepAnswer({395, tenth, 0});
    });
    const QColor ch3 = channelColor(2);
    const int middle = (m_spectrum->plotTop() + m_spectrum->plotBottom()) / 2;
    bool checkedWhileRunning = false;
    m_ui->reactions.insert(SweepRunning, [&] {
        // Before any point has arrived: channel 3's view, a flat curve at 50, the progress
        // line in channel 3's colour at the first point.
        QCOMPARE(m_control->mode(), int(WaveControlBox::SweepView));
        QVERIFY(m_control->exitButton()->isVisibleTo(m_control));
        QVERIFY(!m_control->holdButton()->isVisibleTo(m_control));
        QCOMPARE(m_spectrum->sweepChannel(), m_rig->ch(2));
        QCOMPARE(m_spectrum->shownCurve().points, QVector<double>(SweepCurve::PointCount, 50.0));
        QCOMPARE(m_spectrum->shownCurve().shown, 0);
        QCOMPARE(QColor(grabSpectrum().pixel(m_spectrum->sweepX(0), middle)), ch3);

        // Start on another box meanwhile changes nothing.
        m_panel->scanBoxes().at(4)->startButton()->click();
        QCOMPARE(m_spectrum->sweepChannel(), m_rig->ch(2));
        checkedWhileRunning = true;
    });

    m_panel->scanBoxes().at(2)->startButton()->click();
    QVERIFY(checkedWhileRunning);
    QVERIFY(!m_panel->isScanning());
    const QList<RecordedReport> starts = m_rig->sent(CmdStartFreqSweep);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.first().as<wire::SweepStartRecord>().channel, 2.0f);

    // The curve is drawn as it is revealed: the first points at -10 dB in channel 3's colour.
    QTRY_VERIFY_WITH_TIMEOUT(m_spectrum->shownCurve().shown >= 8, ModelRig::WaitMs);
    QCOMPARE(m_spectrum->shownCurve().points.at(3), -10.0);
    const double s = m_spectrum->bar(0).height() / 100.0;
    const int y = m_spectrum->plotTop() + int(10.0 * s);
    const QImage image = grabSpectrum();
    bool onCurve = false;
    const QRgb plot = image.pixel(m_spectrum->sweepX(4), y + 8);
    for (int dy = -1; dy <= 1; ++dy)
        onCurve = onCurve || isTintedWith(image.pixel(m_spectrum->sweepX(4), y + dy), ch3.rgb(), plot);
    QVERIFY(onCurve);

    // Swept again, the channel starts from a flat curve, not from its last one.
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().queueSweepAnswer({395, tenth, 0}); });
    bool flatAgain = false;
    m_ui->reactions.insert(SweepRunning, [&] {
        flatAgain = m_spectrum->shownCurve().points == QVector<double>(SweepCurve::PointCount, 50.0)
                    && m_spectrum->shownCurve().shown == 0;
    });
    m_panel->scanBoxes().at(2)->startButton()->click();
    QVERIFY(flatAgain);

    // EXIT returns to the live bars.
    m_control->exitButton()->click();
    QCOMPARE(m_control->mode(), int(WaveControlBox::LiveSpectrum));
    QVERIFY(!m_control->exitButton()->isVisibleTo(m_control));
    QVERIFY(m_control->holdButton()->isVisibleTo(m_control));
}

TUVO_ISOLATED_TEST_MAIN(TestSweepPage)
#include "tst_sweeppage.moc"
