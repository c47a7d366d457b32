// The output channel strip driven as the user drives it (clicks on the boxes, their link
// squares and subwoofer toggles, the role menu): what reaches the processor, through the
// virtual processor, and what the strip shows.

#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/WhenDialogShown.h"
#include "model/ConfigManger.h"
#include "model/history/EditHistory.h"
#include "model/OutputChannel.h"
#include "model/SpeakerRoles.h"
#include "ui/ChnTypeCfgMenu.h"
#include "ui/CopySettingsBox.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/OutputConfigBox.h"
#include "ui/OutputConfigPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/Dialog.h"
#include "widgets/OptionDialog.h"
#include "widgets/UiScale.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int StripWidth = 978;   // the strip's width in the main window at its start size
constexpr int StripHeight = 42;

int inputsFor(int outputs)
{
    return outputs == 6 ? 4 : outputs == 12 ? 8 : 6;
}

// The channels (0-based, sorted) of the band records that reached the processor.
QList<int> bandChannels(ModelRig& rig)
{
    QList<int> channels;
    for (const RecordedReport& r : rig.sent(CmdSetEqBand))
        channels << int(r.as<wire::BandRecord>().channel);
    std::sort(channels.begin(), channels.end());
    return channels;
}

QList<bool> linkStates(const OutputConfigPanel& panel)
{
    QList<bool> states;
    for (const OutputConfigBox* box : panel.boxes())
        states << box->isLinked();
    return states;
}

// Where a text lies when drawn with its baseline starting at origin.
QRect textRect(const QFont& font, const QPoint& origin, const QString& text)
{
    return QFontMetrics(font).boundingRect(text).translated(origin).adjusted(-1, -1, 1, 1);
}

// The pixels of a rectangle that stand out as text: dark ones on a light box, light ones on
// the selected (dark purple) box.
QVector<bool> textMask(const QImage& image, const QRect& area, bool lightText)
{
    QVector<bool> mask;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = image.rect().contains(x, y) ? qGray(image.pixel(x, y)) : (lightText ? 0 : 255);
            mask << (lightText ? grey > 200 : grey < 90);
        }
    }
    return mask;
}

// The box's picture with the number area painted over in the box's own background (taken row
// by row just right of the area) and the text drawn on it alone, so that both pictures blend
// the text's edges onto the same colours.
QImage drawnAlone(const QImage& shot, const QRect& area, const QFont& font, const QPoint& origin, const QString& text,
                  bool lightText)
{
    QImage image = shot.copy();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb background = shot.pixel(qMin(area.right() + 1, shot.width() - 1), y);
        for (int x = area.left(); x <= area.right(); ++x)
            image.setPixel(x, y, background);
    }
    QPainter painter(&image);
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(lightText ? Qt::white : Qt::black);
    painter.drawText(origin, text);
    return image;
}

int differences(const QVector<bool>& a, const QVector<bool>& b)
{
    int n = 0;
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace

class TestOutputStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // In an order that changes the processor model as seldom as possible.
    void linkSquareOfTheSelectedChannelSelectsItAgain();
    void linkingThreeAndFiveWithOneSelected();
    void selectingAnotherChannelReappliesTheLinksSilently();
    void switchingSwControlOnAndOff();
    void roleMenuOffersEveryRoleAndAppliesOne_data();
    void roleMenuOffersEveryRoleAndAppliesOne();
    void rightClickOpensTheRoleMenu();
    void copyAndMirror_data();
    void copyAndMirror();
    void mirrorNeedsTheOtherSide();
    void roleChangeAsksBeforeReplacingATunedCrossover_data();
    void roleChangeAsksBeforeReplacingATunedCrossover();
    void chineseTexts();
    void subwooferToggleOnTheLastChannels_data();
    void subwooferToggleOnTheLastChannels();
    void roleSetElsewhereShowsOnTheToggle_data();
    void roleSetElsewhereShowsOnTheToggle();
    void channelNumberTexts_data();
    void channelNumberTexts();
    void layoutInTheMainWindow_data();
    void layoutInTheMainWindow();

private:
    // A processor with this many outputs, loaded and reset to defaults, and the strip on it.
    void build(int outputs);
    // The processor and model of this many outputs, kept from test to test while it fits.
    void useModel(int outputs);
    // The last record of a command the processor received.
    template <typename T>
    T lastSent(quint32 command)
    {
        const QList<RecordedReport> sent = m_rig->sent(command);
        return sent.isEmpty() ? T{} : sent.last().as<T>();
    }
    void clickLinkSquare(int box) { QTest::mouseClick(m_panel->box(box), Qt::LeftButton, {}, m_panel->box(box)->linkRect().center()); }
    void clickBody(int box) { QTest::mouseClick(m_panel->box(box), Qt::LeftButton, {}, QPoint(10, 8)); }
    // A band edit of the selected channel, which reaches every channel of the edit set.
    QList<int> editReaches()
    {
        m_rig->backend.recorder().clear();
        m_rig->data->setBandGain(4, 3.0);
        return bandChannels(*m_rig);
    }
    void useChinese(bool on);
    // Opens box's right-click menu, as the user does.
    ChnTypeCfgMenu* openMenu(int box);

    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<OutputConfigPanel> m_panel;
    std::unique_ptr<QTranslator> m_translator;
};

void TestOutputStrip::useModel(int outputs)
{
    if (m_rig && m_rig->data->outputCount() == outputs)
        return;
    m_rig.reset();
    m_rig = std::make_unique<ModelRig>(inputsFor(outputs), outputs, true);
    QVERIFY(m_rig->waitLoaded());
}

void TestOutputStrip::build(int outputs)
{
    m_panel.reset();
    useModel(outputs);
    QVERIFY(m_rig->reset());
    m_rig->data->setSelectedChannel(m_rig->ch(0));
    m_rig->data->setEqChannels({m_rig->ch(0)});
    m_panel = std::make_unique<OutputConfigPanel>(*m_rig->data, *m_rig->mementos);
    m_panel->resize(StripWidth, StripHeight);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();
}

void TestOutputStrip::initTestCase()
{
    // The application's look, as the user sees the strip.
    QString sheet;
    for (const char* path : {":/styles/common.qss", ":/styles/panels.qss"}) {
        QFile file(QString::fromLatin1(path));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        sheet += QString::fromUtf8(file.readAll());
    }
    qApp->setStyleSheet(sheet);
}

void TestOutputStrip::cleanupTestCase()
{
    m_rig.reset();
}

void TestOutputStrip::cleanup()
{
    useChinese(false);
    m_panel.reset();
    if (m_rig)
        QVERIFY(m_rig->drain());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOutputStrip::useChinese(bool on)
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (on) {
        m_translator = std::make_unique<QTranslator>();
        QVERIFY(m_translator->load(QStringLiteral(":/language/lang_zh_cn.qm")));
        QCoreApplication::installTranslator(m_translator.get());
    }
    // The language-change events reach the widgets.
    QCoreApplication::sendPostedEvents();
}

// ---- selection and links ----

void TestOutputStrip::linkSquareOfTheSelectedChannelSelectsItAgain()
{
    build(6);
    OutputConfigBox* first = m_panel->box(0);
    QVERIFY(first->isChecked());
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(0));
    clickLinkSquare(2);
    QCOMPARE(editReaches(), (QList<int>{0, 2}));

    QSignalSpy clicked(first, &QAbstractButton::clicked);
    clickLinkSquare(0);
    // A normal click: the box stays selected and is not left pressed; nothing was unlinked.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(first->isChecked());
    QVERIFY(!first->isDown());
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(0));
    QCOMPARE(linkStates(*m_panel), (QList<bool>{true, false, true, false, false, false}));
    QCOMPARE(editReaches(), (QList<int>{0, 2}));
}

void TestOutputStrip::linkingThreeAndFiveWithOneSelected()
{
    build(6);
    QSignalSpy setChanged(m_rig->data.get(), &DataManager::eqChannelChanged);
    clickLinkSquare(2);
    clickLinkSquare(4);
    QCOMPARE(setChanged.count(), 2);
    // The link squares select nothing.
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(0));
    QVERIFY(!m_panel->box(2)->isChecked());
    QCOMPARE(linkStates(*m_panel), (QList<bool>{true, false, true, false, true, false}));
    QCOMPARE(editReaches(), (QList<int>{0, 2, 4}));

    // A second click on a square unlinks its channel again.
    clickLinkSquare(2);
    QCOMPARE(linkStates(*m_panel), (QList<bool>{true, false, false, false, true, false}));
    QCOMPARE(editReaches(), (QList<int>{0, 4}));
}

void TestOutputStrip::selectingAnotherChannelReappliesTheLinksSilently()
{
    build(6);
    clickLinkSquare(2);
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (OutputConfigBox* box : m_panel->boxes())
        spies << std::make_shared<QSignalSpy>(box, &OutputConfigBox::linkStateChanged);

    // A linked channel becomes the selected one and the set stays.
    clickBody(2);
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(2));
    QVERIFY(m_panel->box(2)->isChecked());
    QCOMPARE(linkStates(*m_panel), (QList<bool>{true, false, true, false, false, false}));
    QCOMPARE(editReaches(), (QList<int>{0, 2}));

    // A channel outside the set becomes the only one edited.
    clickBody(1);
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(1));
    QCOMPARE(linkStates(*m_panel), (QList<bool>{false, true, false, false, false, false}));
    QCOMPARE(editReaches(), (QList<int>{1}));
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
}

// ---- subwoofer toggle ----

void TestOutputStrip::subwooferToggleOnTheLastChannels_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QList<int>>("withToggle");   // 1-based channel numbers
    QTest::newRow("6 outputs") << 6 << QList<int>{5, 6};
    QTest::newRow("8 outputs") << 8 << QList<int>{8};
    QTest::newRow("10 outputs") << 10 << QList<int>{10};
    QTest::newRow("12 outputs") << 12 << QList<int>{12};
}

void TestOutputStrip::subwooferToggleOnTheLastChannels()
{
    QFETCH(int, outputs);
    QFETCH(QList<int>, withToggle);
    build(outputs);
    QCOMPARE(m_panel->boxes().size(), outputs);
    QList<int> shown;
    for (OutputConfigBox* box : m_panel->boxes()) {
        if (box->subToggle()->isVisibleTo(m_panel.get())) {
            shown << box->channel()->index() + 1;
            QCOMPARE(box->subToggle()->text(), QStringLiteral("SW CONTROL"));
        }
        QVERIFY(!box->speakerBox()->isVisibleTo(m_panel.get()));
    }
    QCOMPARE(shown, withToggle);
}

void TestOutputStrip::switchingSwControlOnAndOff()
{
    build(6);
    OutputConfigBox* box = m_panel->box(5);
    QSignalSpy keepNormal(m_rig->mementos.get(), &MementoManager::saveNorMem);
    QSignalSpy keepSub(m_rig->mementos.get(), &MementoManager::saveSubMem);

    QTest::mouseClick(box->subToggle(), Qt::LeftButton);
    QCOMPARE(m_rig->sentCount(), 1);
    const auto on = lastSent<wire::SpeakerRoleRecord>(CmdSetSpeakerRole);
    QCOMPARE(on.channel, 5u);
    QCOMPARE(on.role, quint32(SpeakerRoles::Sub1));
    QCOMPARE(on.argument, 0u);
    QCOMPARE(keepNormal.count(), 1);
    QCOMPARE(keepNormal.first().first().toInt(), 5);
    QCOMPARE(keepSub.count(), 0);
    // The redraw after the role change keeps the toggle on; switching selected the channel.
    QVERIFY(box->subToggle()->isChecked());
    QCOMPARE(box->speakerBox()->currentText(), QStringLiteral("SUB1"));
    QVERIFY(box->isChecked());
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(5));

    m_rig->backend.recorder().clear();
    QTest::mouseClick(box->subToggle(), Qt::LeftButton);
    QCOMPARE(m_rig->sentCount(), 1);
    const auto off = lastSent<wire::SpeakerRoleRecord>(CmdSetSpeakerRole);
    QCOMPARE(off.channel, 5u);
    QCOMPARE(off.role, quint32(SpeakerRoles::NotUsed));
    QCOMPARE(keepSub.count(), 1);
    QCOMPARE(keepSub.first().first().toInt(), 5);
    QVERIFY(!box->subToggle()->isChecked());
    QCOMPARE(box->speakerBox()->currentText(), QStringLiteral("NOTUSED"));
}

void TestOutputStrip::roleSetElsewhereShowsOnTheToggle_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("fromLoad");   // read from the processor rather than set by the facade
    QTest::addColumn<bool>("toggleOn");
    QTest::addColumn<QString>("text");
    QTest::newRow("SUB2") << 18 << false << true << "SUB2";
    QTest::newRow("SUB1") << 17 << false << true << "SUB1";
    QTest::newRow("FL TW") << 3 << false << false << "FL TW";
    QTest::newRow("SUB2 loaded") << 18 << true << true << "SUB2";
    QTest::newRow("21 loaded") << 21 << true << false << "NOTUSED";
}

void TestOutputStrip::roleSetElsewhereShowsOnTheToggle()
{
    QFETCH(int, role);
    QFETCH(bool, fromLoad);
    QFETCH(bool, toggleOn);
    QFETCH(QString, text);
    build(12);
    OutputConfigBox* box = m_panel->box(11);
    if (fromLoad) {
        m_rig->image().setSpeakerRole(11, role, 0);
        m_rig->data->doDspParaLoaded();
    } else {
        m_rig->data->setSpeakerType(11, role);
    }
    QCOMPARE(box->subToggle()->isChecked(), toggleOn);
    QCOMPARE(box->speakerBox()->currentText(), text);
    // The box did not switch anything itself.
    QCOMPARE(m_rig->sentCount(), fromLoad ? 0 : 1);
}

// ---- painted channel numbers ----

void TestOutputStrip::channelNumberTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wrong");   // what a faulty rule would have drawn
    QTest::newRow("CH10") << 9 << false << "CH10" << "CH010";
    QTest::newRow("CH09") << 8 << false << "CH09" << "CH9";
    QTest::newRow("CH01 selected") << 0 << true << "CH01" << "CH1";
    QTest::newRow("CH12 with toggle") << 11 << false << "CH12" << "CH012";
    QTest::newRow("CH10 selected") << 9 << true << "CH10" << "CH010";
}

void TestOutputStrip::channelNumberTexts()
{
    QFETCH(int, index);
    QFETCH(bool, selected);
    QFETCH(QString, text);
    QFETCH(QString, wrong);
    build(12);
    OutputConfigBox* box = m_panel->box(index);
    if (selected && !box->isChecked())
        clickBody(index);
    QCOMPARE(box->isChecked(), selected);
    QCOMPARE(OutputConfigBox::numberText(index), text);

    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QFont font = box->numberFont(text);
    const QPoint origin = box->numberOrigin();
    // Where either text would lie, short of the toggle or link square to its right.
    const int limit = box->subToggle()->isVisibleTo(box) ? box->subToggle()->geometry().left() : box->linkRect().left();
    const QRect area = textRect(font, origin, text).united(textRect(font, origin, wrong)) & QRect(0, 0, limit - 1, shot.height());
    const QVector<bool> seen = textMask(shot, area, selected);
    const QVector<bool> expected = textMask(drawnAlone(shot, area, font, origin, text, selected), area, selected);
    const QVector<bool> faulty = textMask(drawnAlone(shot, area, font, origin, wrong, selected), area, selected);
    const int inked = int(std::count(expected.begin(), expected.end(), true));
    QVERIFY(inked > 20);
    QVERIFY2(differences(seen, expected) * 10 < inked,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differences(seen, expected)).arg(inked)));
    QVERIFY(differences(seen, faulty) > 2 * differences(seen, expected) + 10);
}

// ---- role menu ----

void TestOutputStrip::roleMenuOffersEveryRoleAndAppliesOne_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("highPassHz");
    QTest::addColumn<int>("highPassOrder");
    QTest::addColumn<int>("lowPassHz");
    QTest::addColumn<int>("lowPassOrder");
    QTest::newRow("CENTER1") << "CENTER1" << 10 << 200 << 4 << 20000 << 0;
    QTest::newRow("CENTER2") << "CENTER2" << 9 << 200 << 4 << 20000 << 0;
    QTest::newRow("SUB2") << "SUB2" << 18 << 20 << 0 << 200 << 4;
    QTest::newRow("RL WF") << "RL WF" << 15 << 60 << 4 << 800 << 4;
    QTest::newRow("NOTUSED") << "NOTUSED" << 0 << 20 << 0 << 20000 << 0;
}

void TestOutputStrip::roleMenuOffersEveryRoleAndAppliesOne()
{
    QFETCH(QString, choice);
    QFETCH(int, role);
    QFETCH(int, highPassHz);
    QFETCH(int, highPassOrder);
    QFETCH(int, lowPassHz);
    QFETCH(int, lowPassOrder);
    build(6);
    // A role list bound to CH3 (role "FL FULL" in a new image) opens the channel's role menu.
    ComboBox combo;
    combo.setChannel(m_rig->ch(2));
    combo.setGeometry(100, 100, 120, 24);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    auto* menu = qobject_cast<ChnTypeCfgMenu*>(combo.roleMenu());
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());

    QStringList texts;
    QStringList checked;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        QVERIFY(action->isCheckable());
        if (action->isChecked())
            checked << action->text();
        if (action->text() == choice)
            chosen = action;
    }
    QCOMPARE(texts, (QStringList{"NOTUSED", "FL FULL", "FR FULL", "FL TW", "FR TW", "FL MR", "FR MR",
                                 "FL WF", "FR WF", "CENTER1", "CENTER2", "RL TW", "RR TW", "RL MR",
                                 "RR MR", "RL FULL", "RR FULL", "RL WF", "RR WF", "SUB1", "SUB2"}));
    QCOMPARE(checked, QStringList{"FL FULL"});
    QVERIFY(chosen);

    QPointer<ChnTypeCfgMenu> alive(menu);
    chosen->trigger();
    menu->close();
    QTRY_VERIFY(!alive);
    QVERIFY(!combo.roleMenu());

    const auto sentRole = lastSent<wire::SpeakerRoleRecord>(CmdSetSpeakerRole);
    QCOMPARE(sentRole.channel, 2u);
    QCOMPARE(sentRole.role, quint32(role));
    const auto hp = lastSent<wire::BandRecord>(CmdSetHighPass);
    const auto lp = lastSent<wire::BandRecord>(CmdSetLowPass);
    QCOMPARE(hp.channel, 2u);
    QCOMPARE(int(hp.frequency), highPassHz);
    QCOMPARE(int(hp.order), highPassOrder);
    QCOMPARE(lp.channel, 2u);
    QCOMPARE(int(lp.frequency), lowPassHz);
    QCOMPARE(int(lp.order), lowPassOrder);
    QCOMPARE(m_rig->sentCount(), 3);
    // The strip's box of the channel shows the new role.
    QCOMPARE(m_panel->box(2)->speakerBox()->currentText(), choice);
}

void TestOutputStrip::rightClickOpensTheRoleMenu()
{
    build(6);
    OutputConfigBox* box = m_panel->box(4);
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    ChnTypeCfgMenu* menu = box->roleMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->channel(), m_rig->ch(4));
    // A second right click while it is open opens no second menu.
    QApplication::sendEvent(box, &event);
    QCOMPARE(box->roleMenu(), menu);

    QAction* sub1 = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("SUB1"))
            sub1 = action;
    QVERIFY(sub1);
    sub1->trigger();
    menu->close();
    QTRY_VERIFY(!box->roleMenu());

    // The menu's role comes with its crossover, and the toggle of CH5 shows it.
    const auto sentRole = lastSent<wire::SpeakerRoleRecord>(CmdSetSpeakerRole);
    QCOMPARE(sentRole.channel, 4u);
    QCOMPARE(sentRole.role, 17u);
    QCOMPARE(int(lastSent<wire::BandRecord>(CmdSetLowPass).order), 4);
    QVERIFY(box->subToggle()->isChecked());
}

ChnTypeCfgMenu* TestOutputStrip::openMenu(int box)
{
    OutputConfigBox* b = m_panel->box(box);
    const QPoint at = b->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, b->mapToGlobal(at));
    QApplication::sendEvent(b, &event);
    return b->roleMenu();
}

void TestOutputStrip::copyAndMirror_data()
{
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("targets");   // as ticked in the question
    QTest::addColumn<bool>("withDelay");
    QTest::addColumn<QString>("stepName");
    // A new image: CH1 FL TW, CH2 FR TW, CH3 FL FULL, CH4 FR FULL, CH5 RL FULL, CH6 RR FULL.
    QTest::newRow("copy CH3 to CH5 and CH6") << false << 2 << QList<int>{4, 5} << false
                                             << "CH5+CH6 settings from CH3";
    QTest::newRow("mirror CH4 to CH3, delay too") << true << 3 << QList<int>{2} << true << "CH3 settings from CH4";
}

void TestOutputStrip::copyAndMirror()
{
    QFETCH(bool, mirror);
    QFETCH(int, from);
    QFETCH(QList<int>, targets);
    QFETCH(bool, withDelay);
    QFETCH(QString, stepName);
    build(6);
    DspConfig& image = m_rig->image();
    // The source: three bands moved, both filters on with a family of their own, its own
    // gain, phase and delay. The targets keep their on/off and bypass.
    image.setBand(from, 4, 1.0f, 55.0f, -4.5f, 3.0f);
    image.setBand(from, 17, 1.0f, 1100.0f, 2.5f, 1.5f);
    image.setBand(from, 30, 1.0f, 19000.0f, -7.0f, 0.9f);
    image.setBand(from, 31, 3.0f, 85.0f, DspConfig::CrossoverGainField, float(DspConfig::crossoverQFromType(2)));
    image.setBand(from, 32, 2.0f, 4500.0f, DspConfig::CrossoverGainField, float(DataManager::ButterworthQ));
    image.setOutputGain(from, -6.5);
    image.setOutputPhase(from, 180.0);
    image.setOutputDelay(from, 2.5);
    for (int t : targets) {
        image.setOutputDelay(t, 1.25);
        image.setOutputOn(t, t % 2 == 0);
        image.setEqBypass(t, t == 5);
    }
    image.setBand(targets.first(), 17, 1.0f, 1100.0f, 2.5f, 1.5f);   // already as the source's
    const DspConfig before = image;
    EditHistory history(m_rig->data.get());

    ChnTypeCfgMenu* menu = openMenu(from);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->copyAction() && menu->mirrorAction());
    QVERIFY(menu->mirrorAction()->isEnabled());
    QStringList ticked;
    bool sourceOffered = true;
    whenDialogShown<CopySettingsBox>([&](Dialog*, CopySettingsBox* box) {
        sourceOffered = box->channelBox(from) != nullptr;
        for (int c = 0; c < 6; ++c) {
            QCheckBox* tick = box->channelBox(c);
            if (c == from)
                continue;
            if (tick->isChecked())
                ticked << QString::number(c);
            if (!mirror && targets.contains(c))
                tick->setChecked(true);
        }
        box->delayBox()->setChecked(withDelay);
        box->okButton()->click();
    });
    (mirror ? menu->mirrorAction() : menu->copyAction())->trigger();
    menu->close();
    QTRY_VERIFY(!m_panel->box(from)->roleMenu());
    // Mirroring ticks the channel of the other side; a copy starts with none.
    QVERIFY(!sourceOffered);
    QStringList wantTicked;
    if (mirror)
        for (int t : targets)
            wantTicked << QString::number(t);
    QCOMPARE(ticked, wantTicked);

    // On the wire: each differing band as an ordinary record with the source's values, and one
    // channel value record per target with its own on/off and bypass.
    QMap<int, QList<int>> bandsOf;
    for (quint32 command : {CmdSetEqBand, CmdSetHighPass, CmdSetLowPass}) {
        for (const RecordedReport& r : m_rig->sent(command)) {
            const auto rec = r.as<wire::BandRecord>();
            const layout::FilterBand src = before.band(from, int(rec.band));
            QCOMPARE(rec.order, src.order);
            QCOMPARE(rec.frequency, src.frequency);
            QCOMPARE(rec.gain, src.gain);
            QCOMPARE(rec.q, src.q);
            bandsOf[int(rec.channel)] << int(rec.band);
        }
    }
    for (int t : targets) {
        QList<int> bands = bandsOf.value(t);
        std::sort(bands.begin(), bands.end());
        const QList<int> want = t == targets.first() ? QList<int>{4, 30, 31, 32} : QList<int>{4, 17, 30, 31, 32};
        QCOMPARE(bands, want);
    }
    QCOMPARE(bandsOf.keys(), QList<int>(targets.begin(), targets.end()));
    const QList<RecordedReport> values = m_rig->sent(CmdSetChannelGain);
    QCOMPARE(values.size(), targets.size());
    for (int i = 0; i < targets.size(); ++i) {
        const auto rec = values.at(i).as<wire::ChannelValueRecord>();
        const int t = targets.at(i);
        QCOMPARE(int(rec.channel), t);
        QCOMPARE(rec.gainDb, -6.5f);
        QCOMPARE(rec.phaseDeg, 180.0f);
        QCOMPARE(rec.delayMs, withDelay ? 2.5f : 1.25f);
        QCOMPARE(rec.outputOn, t % 2 == 0 ? 1.0f : 0.0f);
        QCOMPARE(rec.eqBypass, t == 5 ? 1.0f : 0.0f);
    }
    QCOMPARE(m_rig->sent(CmdSetSpeakerRole).size(), 0);

    // One step, named after what it did; undoing it sends the targets' old values back.
    history.flush();
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.undoText(), stepName);
    m_rig->backend.recorder().clear();
    history.undo();
    QVERIFY(m_rig->drain());
    QVERIFY(m_rig->sentCount() > 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&image.block()), sizeof(layout::DspConfigBlock)),
             QByteArray(reinterpret_cast<const char*>(&before.block()), sizeof(layout::DspConfigBlock)));
}

void TestOutputStrip::mirrorNeedsTheOtherSide()
{
    build(6);
    m_rig->image().setSpeakerRole(4, SpeakerRoles::Sub1, 0);   // CH5: no side
    m_rig->image().setSpeakerRole(1, 5, 0);                    // CH2 FL MR: no FR MR anywhere
    for (int box : {4, 1}) {
        ChnTypeCfgMenu* menu = openMenu(box);
        QVERIFY(menu);
        QVERIFY(menu->copyAction()->isEnabled());
        QVERIFY(!menu->mirrorAction()->isEnabled());
        menu->close();
        QTRY_VERIFY(!m_panel->box(box)->roleMenu());
    }
    QCOMPARE(m_rig->data->mirrorChannels(2), QVector<int>{3});   // FL FULL and FR FULL
    QCOMPARE(m_rig->data->mirrorChannels(3), QVector<int>{2});
}

void TestOutputStrip::roleChangeAsksBeforeReplacingATunedCrossover_data()
{
    QTest::addColumn<bool>("tuned");
    QTest::addColumn<bool>("answer");
    QTest::newRow("role's own crossover: no question") << false << false;
    QTest::newRow("tuned, declined") << true << false;
    QTest::newRow("tuned, accepted") << true << true;
}

void TestOutputStrip::roleChangeAsksBeforeReplacingATunedCrossover()
{
    QFETCH(bool, tuned);
    QFETCH(bool, answer);
    build(6);
    // CH3 is FL FULL, its filters off as the role has them, unless tuned.
    if (tuned)
        m_rig->image().setBand(2, 31, 3.0f, 85.0f, DspConfig::CrossoverGainField, DspConfig::crossoverQFromType(2));
    QVERIFY(m_rig->data->isCrossoverTuned(2) == tuned);

    ChnTypeCfgMenu menu(*m_rig->data, m_rig->ch(2));
    QAction* tweeter = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == QLatin1String("FL TW"))
            tweeter = action;
    QVERIFY(tweeter);
    QString question;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        auto* content = dialog ? qobject_cast<OptionDialog*>(dialog->content()) : nullptr;
        if (content && dialog->isVisible()) {
            question = content->question();
            dialog->closeDialog(answer ? 0 : 1);
        }
    });
    poll.start(10);
    tweeter->trigger();
    poll.stop();

    QCOMPARE(question.isEmpty(), !tuned);
    if (tuned)
        QCOMPARE(question, QStringLiteral("CH3 as FL TW takes that role's crossover in place of its tuned one:\n"
                                          "HP 85 Hz, 18 dB/oct, LINKWITZ; LP off\n"
                                          "→ HP 5000 Hz, 24 dB/oct; LP off\nChange the role?"));
    const bool changed = !tuned || answer;
    QCOMPARE(m_rig->sent(CmdSetSpeakerRole).size(), changed ? 1 : 0);
    QCOMPARE(m_rig->sent(CmdSetHighPass).size(), changed ? 1 : 0);
    QCOMPARE(m_rig->image().speakerRole(2), changed ? 3 : 1);
    if (!changed)
        QCOMPARE(m_rig->sentCount(), 0);
}

void TestOutputStrip::chineseTexts()
{
    build(6);
    useChinese(true);
    OutputConfigBox* box = m_panel->box(2);
    QCOMPARE(box->caption()->text(), QStringLiteral("通道3"));
    QCOMPARE(box->speakerBox()->currentText(), QStringLiteral("前左全频"));
    QCOMPARE(OutputConfigBox::numberText(2), QStringLiteral("通道03"));
    QCOMPARE(OutputConfigBox::numberText(9), QStringLiteral("通道10"));
    QCOMPARE(m_panel->box(5)->subToggle()->text(), QStringLiteral("SW CONTROL"));

    ChnTypeCfgMenu menu(*m_rig->data, m_rig->ch(2));
    const QList<QAction*> actions = menu.actions();
    QCOMPARE(actions.size(), 21);
    QCOMPARE(actions[0]->text(), QStringLiteral("空"));
    QCOMPARE(actions[9]->text(), QStringLiteral("中置1"));
    QCOMPARE(actions[10]->text(), QStringLiteral("中置2"));
    QCOMPARE(actions[20]->text(), QStringLiteral("超低音2"));

    useChinese(false);
    QCOMPARE(box->caption()->text(), QStringLiteral("CH3"));
    QCOMPARE(box->speakerBox()->currentText(), QStringLiteral("FL FULL"));
}

// ---- layout in the main window ----

void TestOutputStrip::layoutInTheMainWindow_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("toggleLeft");   // the toggle's design distance from the box's left edge
    for (int outputs : {12, 10, 8, 6}) {
        const int left = outputs == 6 ? 80 : outputs == 8 ? 60 : 40;
        for (bool chinese : {false, true}) {
            for (const QSize& size : {QSize(1198, 750), QSize(1400, 860)}) {
                QTest::addRow("%d outputs, %s, %dx%d", outputs, chinese ? "zh" : "en", size.width(), size.height())
                    << outputs << chinese << size << left;
            }
        }
    }
}

void TestOutputStrip::layoutInTheMainWindow()
{
    QFETCH(int, outputs);
    QFETCH(bool, chinese);
    QFETCH(QSize, windowSize);
    QFETCH(int, toggleLeft);
    useModel(outputs);
    ConfigManger config;
    EditHistory history(m_rig->data.get());
    const PageModel model{*m_rig->data, config, *m_rig->mementos};
    auto* mainPanel = new MainPanel(model);
    MainWindow window(model, history, nullptr, mainPanel);
    window.resize(windowSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    useChinese(chinese);
    QCoreApplication::processEvents();

    OutputConfigPanel* strip = mainPanel->outputPanel();
    QVERIFY(strip);
    QCOMPARE(strip->boxes().size(), outputs);
    int previousRight = -1;
    int widest = 0;
    int narrowest = INT_MAX;
    for (OutputConfigBox* box : strip->boxes()) {
        const QRect r = box->geometry();
        QVERIFY2(r.left() > previousRight, "boxes overlap");
        QVERIFY(strip->rect().contains(r));
        QVERIFY(r.height() >= 42);
        previousRight = r.right();
        widest = qMax(widest, r.width());
        narrowest = qMin(narrowest, r.width());

        const QRect inside = box->rect();
        const QRect link = box->linkRect();
        QVERIFY(inside.contains(link));
        QCOMPARE(link.width(), r.height() / 2);
        const QString number = OutputConfigBox::numberText(box->channel()->index());
        const QRect numberArea = textRect(box->numberFont(number), box->numberOrigin(), number);
        QVERIFY2(inside.contains(numberArea), qPrintable(number));
        QVERIFY2(!numberArea.intersects(link), qPrintable(number));
        QVERIFY(box->numberFont(number).pixelSize() >= 8);

        QPushButton* toggle = box->subToggle();
        if (!toggle->isVisibleTo(box))
            continue;
        const QRect t = toggle->geometry();
        QVERIFY(inside.contains(t));
        QVERIFY(!t.intersects(link));
        QVERIFY2(!t.intersects(numberArea), qPrintable(number));
        // "SW CONTROL" is not cut.
        QVERIFY(QFontMetrics(toggle->font()).horizontalAdvance(toggle->text()) <= t.width() - 2);
        // The design distance, or less where the toggle needs the room for its text.
        QVERIFY(t.left() <= UiScale::w(toggleLeft));
        if (outputs == 6)
            QCOMPARE(t.left(), UiScale::w(toggleLeft));
    }
    QVERIFY(previousRight <= strip->width());
    QVERIFY(widest - narrowest <= 1);
    // The strip reaches the main window's right edge, the source selector sits left of it.
    QVERIFY(strip->geometry().left() > 200);
    useChinese(false);
}

TUVO_ISOLATED_TEST_MAIN(TestOutputStrip)

#include "tst_outputstrip.moc"
