// The source selector, the speaker map and the input page driven as the user drives them:
// what reaches the processor (bytes on the wire through the virtual processor) and what the
// panels then show.

#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "model/OutputChannel.h"
#include "ui/ChnTypeCfgMenu.h"
#include "model/ConfigManger.h"
#include "model/history/EditHistory.h"
#include "ui/DevSourceSelector.h"
#include "ui/HomePage.h"
#include "ui/InputCfgBox.h"
#include "ui/InputCfgPage.h"
#include "ui/InputCfgTitle.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/OutputConfigBox.h"
#include "ui/OutputConfigPanel.h"
#include "ui/Speaker.h"
#include "ui/SpeakerGroup.h"
#include "ui/SpeakerLocator.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "vproc/VirtualProcessor.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/KeyControler.h"
#include "widgets/Slider.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Row loops and channel numbers in the tests depend on these two sizes. The page still has six
// rows, because the fixed digital pairs use rows 0 to 5, so analogue tests expect cells only in
// rows below 4.
constexpr int Inputs = 4;    // the smallest model: 4 inputs, 6 outputs
constexpr int Outputs = 6;

// One mixing command as it reached the processor.
struct MixSend {
    // A field that the command does not carry stays at zero, so a zero mask in a level command or
    // a zero input in a switch command says nothing about the cell. Look at command first.
    quint32 command = 0;
    quint32 channel = 0;
    quint32 mask = 0;       // switch commands
    quint32 input = 0;      // level commands
    float level = 0.0f;
    quint32 source = 0;
};

} // namespace

// Each test follows one path: prepare the image, show the widget, click or type as a user, then
// compare the recorded commands with what the widget shows. One rig serves the whole run, so tests
// are kept apart by init() and cleanup(), and by clearing the recorder between the stages of a
// test. A test that uses showPage() must prepare the image before calling it.
class TestInputPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Source selector.
    void sourceButtonsSendTheirCodes_data();
    void sourceButtonsSendTheirCodes();
    void loadedSourceIsShownWithoutSending();
    void chineseSourceTexts();

    // Speaker map.
    void rolesOfOnePlaceShareItsGroup_data();
    void rolesOfOnePlaceShareItsGroup();
    void unusedRoleHidesTheSpeakerAndItsEmptyGroup();
    void selectionFollowsTheStripAndTheMap();

    // Input page.
    void digitalSourceShowsItsPairOnly_data();
    void digitalSourceShowsItsPairOnly();
    void digitalSwitchSetsItsBit_data();
    void digitalSwitchSetsItsBit();
    void fourInputModelHidesTheMissingRows_data();
    void fourInputModelHidesTheMissingRows();
    void analogueSwitchSendsTheColumnMask();
    void switchingOffAndOnRestoresTheLevel();
    void typedLevelAndTheMemory_data();
    void typedLevelAndTheMemory();
    void sourceChangeRetitlesAndRefills();
    void inputPageButtonShowsTheOverlay();

private:
    // The mixing commands received since the recorder was last cleared, in arrival order.
    QList<MixSend> mixSends();
    // A page on the facade, shown.
    void showPage();
    // Sets the image's source and a cell's state without sending anything.
    void setCell(int source, int output, int input, bool on, double level);

    // Declared before the page, and so destroyed after it: the page is built on the data and
    // mementos that the rig holds.
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<InputCfgPage> m_page;
};

void TestInputPage::initTestCase()
{
    m_rig = std::make_unique<ModelRig>(Inputs, Outputs, true);
    // If this fails, Qt Test runs none of the test functions.
    QVERIFY(m_rig->waitLoaded());
}

void TestInputPage::init()
{
    // Qt Test calls this before each test function, and again for each data row, so a row does not
    // build on the image edits of the row before it.
    QVERIFY(m_rig->reset());
}

void TestInputPage::cleanup()
{
    // The page goes first, while the rig it was built on is still there. In tests that made no
    // page this does nothing.
    m_page.reset();
    QVERIFY(m_rig->drain());
}

// Reads the recorder without clearing it, so a second call returns the earlier commands again. A
// test with two stages clears the recorder in between.
QList<MixSend> TestInputPage::mixSends()
{
    // The drain comes before the reading, so the list is taken after the outstanding traffic has
    // been dealt with.
    m_rig->drain();
    QList<MixSend> out;
    for (const RecordedReport& r : m_rig->backend.recorder().reports()) {
        MixSend s;
        s.command = r.command;
        // Each command has its own record layout, so the command number decides how the bytes are
        // read. Other commands are skipped, which lets the tests compare exact counts even when
        // unrelated reports were recorded.
        if (r.command == CmdSetMixSwitches) {
            const auto rec = r.as<wire::MixSwitchRecord>();
            s.channel = rec.channel;
            s.mask = rec.inputMask;
            s.source = rec.source;
        } else if (r.command == CmdSetMixLevel) {
            const auto rec = r.as<wire::MixLevelRecord>();
            s.channel = rec.channel;
            s.input = rec.input;
            s.level = rec.levelDb;
            s.source = rec.source;
        } else {
            continue;
        }
        out << s;
    }
    return out;
}

void TestInputPage::showPage()
{
    m_page = std::make_unique<InputCfgPage>(*m_rig->data, *m_rig->mementos);
    // The row checks rest on this height: six rows get about 332 / 6 = 55 pixels each, two rows
    // about 166.
    m_page->resize(969, 332);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Called again once the window is exposed, so that the geometry checks see rows laid out for
    // the final size.
    m_page->placeRows();
    // Last step on purpose: whatever was recorded while preparing and showing the page is dropped,
    // and the tests count only what their own clicks and keys send.
    m_rig->backend.recorder().clear();
}

// Also makes the given source the current one, so after several calls the last source stands. A
// test that wants to start on another source sets it afterwards.
void TestInputPage::setCell(int source, int output, int input, bool on, double level)
{
    DspConfig& image = m_rig->image();
    image.setInputSource(source);
    image.setMixLevel(output, input, level, source);
    quint32 mask = image.mixMask(output, source);
    // A stereo source has two mask bits starting at twice its code, and the low bit of the row
    // picks the side. Source 3 with row 2 gives 2 * 3 + 0 = 6, source 4 with row 5 gives 2 * 4 + 1
    // = 9. For other sources the bit is the input number itself.
    const int bit = DspConfig::isStereoSource(source) ? 2 * source + (input & 1) : input;
    // Only this cell's bit changes; the other inputs of the same output keep their state.
    mask = on ? mask | (1u << bit) : mask & ~(1u << bit);
    image.setMixMask(output, mask, source);
}

// ---- source selector ----

void TestInputPage::sourceButtonsSendTheirCodes_data()
{
    // Place and code are separate columns because the order on screen is not the order of the
    // codes: the first button sends 1, the third sends 3.
    QTest::addColumn<int>("place");   // from the left
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("LOW-IN, first") << 0 << "LOW-IN" << 1;
    QTest::newRow("HIGH-IN, second") << 1 << "HIGH-IN" << 0;
    QTest::newRow("SPDIF, third") << 2 << "SPDIF" << 3;
    QTest::newRow("BT, fourth") << 3 << "BT" << 2;
    QTest::newRow("DSD, fifth") << 4 << "DSD" << 4;
}

void TestInputPage::sourceButtonsSendTheirCodes()
{
    QFETCH(int, place);
    QFETCH(QString, text);
    QFETCH(int, code);
    // Starts on a source other than the one under test, 0 for code 1 and 1 for the rest, so the
    // button is unchecked and the click is a real change.
    m_rig->image().setInputSource(code == 1 ? 0 : 1);
    DevSourceSelector selector(*m_rig->data);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    // buttons() is indexed by place from the left, whereas button() used further down takes the
    // source code.
    QPushButton* button = selector.buttons().at(place);
    QCOMPARE(button->text(), text);
    QVERIFY(!button->isChecked());

    QTest::mouseClick(button, Qt::LeftButton);
    const QList<RecordedReport> sent = m_rig->sent(CmdSetInputSource);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().word(0), quint32(code));
    QVERIFY(button->isChecked());
    int held = -1;
    // Reads the processor's own configuration, which shows that the command was applied and not
    // merely sent.
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { held = p.config().rawSource(); });
    QCOMPARE(held, code);
}

void TestInputPage::loadedSourceIsShownWithoutSending()
{
    m_rig->image().setInputSource(1);
    DevSourceSelector selector(*m_rig->data);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QVERIFY(selector.buttons().at(0)->isChecked());

    // Changes the processor behind the image's back. The selector can learn of it only through the
    // reload below.
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.config().setInputSource(4); });
    // The spy must exist before the reload starts, or the signal could pass unseen and the wait
    // would time out.
    QSignalSpy loaded(m_rig->data.get(), &DataManager::dspParamLoaded);
    m_rig->data->reloadParams();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    QCOMPARE(selector.buttons().at(4)->text(), QStringLiteral("DSD"));
    QVERIFY(selector.buttons().at(4)->isChecked());
    // Showing a loaded source must not be taken for a user's choice; otherwise each load would
    // write the source back to the processor.
    QCOMPARE(m_rig->sent(CmdSetInputSource).size(), 0);
    // The processor was changed directly, so its source is put back directly too.
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.config().setInputSource(0); });
}

void TestInputPage::chineseSourceTexts()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/lang_zh_cn.qm")));
    QCoreApplication::installTranslator(&chinese);
    DevSourceSelector selector(*m_rig->data);
    QStringList texts;
    for (const QPushButton* b : selector.buttons())
        texts << b->text();
    // The texts are collected while the translator is installed and compared only after its
    // removal, so a failed comparison cannot leave the program in Chinese for the following tests.
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(texts, (QStringList{"低输入", "高输入", "光纤", "蓝牙", "线控"}));
    // Back in English once the language-change event arrives.
    QTRY_COMPARE(selector.buttons().at(1)->text(), QStringLiteral("HIGH-IN"));
}

// ---- speaker map ----

void TestInputPage::rolesOfOnePlaceShareItsGroup_data()
{
    // Two different roles can belong to one place, as roles 1 and 5 do for group 1. The last row
    // gives the same role to two channels, which must then stand side by side and not replace each
    // other.
    QTest::addColumn<int>("firstChannel");
    QTest::addColumn<int>("firstRole");
    QTest::addColumn<int>("secondChannel");
    QTest::addColumn<int>("secondRole");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("leftwards");
    QTest::newRow("FL FULL and FL MR, front left") << 1 << 1 << 4 << 5 << 1 << true;
    QTest::newRow("FR FULL and FR MR, front right") << 0 << 2 << 3 << 6 << 4 << false;
    QTest::newRow("RL MR and RL FULL, rear left") << 2 << 13 << 5 << 19 << 7 << true;
    QTest::newRow("SUB1 twice, rear shelf left") << 0 << 17 << 1 << 17 << 12 << true;
}

void TestInputPage::rolesOfOnePlaceShareItsGroup()
{
    QFETCH(int, firstChannel);
    QFETCH(int, firstRole);
    QFETCH(int, secondChannel);
    QFETCH(int, secondRole);
    QFETCH(int, group);
    QFETCH(bool, leftwards);
    // Role 0 hides a speaker, so the map starts empty and the group count at the end depends only
    // on the two roles applied here.
    for (int c = 0; c < Outputs; ++c)
        m_rig->image().setSpeakerRole(c, 0, 0);
    SpeakerLocator map(*m_rig->data);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    map.updateSpeakerState();
    for (const Speaker* s : map.speakers())
        QVERIFY(!s->isVisible());

    // As the role menu applies a role.
    m_rig->data->applySpeakerType(firstChannel, firstRole, 0);
    // Unlike the direct image edits above, this goes through the data manager and sends a command,
    // hence exactly two role reports.
    m_rig->data->applySpeakerType(secondChannel, secondRole, 0);
    const QList<RecordedReport> roles = m_rig->sent(CmdSetSpeakerRole);
    QCOMPARE(roles.size(), 2);
    QCOMPARE(roles.last().as<wire::SpeakerRoleRecord>().role, quint32(secondRole));

    const Speaker* first = map.speakers().at(firstChannel);
    const Speaker* second = map.speakers().at(secondChannel);
    // Polled, because the map need not have followed the change by the time the calls return.
    QTRY_VERIFY(first->isVisible() && second->isVisible());
    // Channels count from 0 and labels from 1, so channel 4 shows "5".
    QCOMPARE(first->text(), QString::number(firstChannel + 1));
    const SpeakerGroup* place = map.groups().at(group);
    QVERIFY(place->isVisible());
    QCOMPARE(first->group(), place);
    QCOMPARE(second->group(), place);
    QCOMPARE(first->geometry().top(), place->geometry().top());
    QCOMPARE(second->geometry().top(), place->geometry().top());
    // Speakers line up outwards from their group: in the first data row the order from the left is
    // speaker 5, speaker 2, group. The strict comparisons also rule out overlap.
    if (leftwards) {
        QVERIFY(first->geometry().right() < place->geometry().left());
        QVERIFY(second->geometry().right() < first->geometry().left());
    } else {
        QVERIFY(first->geometry().left() > place->geometry().right());
        QVERIFY(second->geometry().left() > first->geometry().right());
    }
    int shownGroups = 0;
    for (const SpeakerGroup* g : map.groups())
        shownGroups += g->isVisible() ? 1 : 0;
    // Exactly one visible group means that no place without a speaker is drawn.
    QCOMPARE(shownGroups, 1);
}

void TestInputPage::unusedRoleHidesTheSpeakerAndItsEmptyGroup()
{
    for (int c = 0; c < Outputs; ++c)
        m_rig->image().setSpeakerRole(c, 0, 0);
    // Two neighbouring places with one speaker each: channel 2 in group 1 and channel 3 in group
    // 0. Emptying one must leave the other as it is.
    m_rig->image().setSpeakerRole(2, 1, 0);   // FL FULL, front left
    m_rig->image().setSpeakerRole(3, 3, 0);   // FL TW, above it
    SpeakerLocator map(*m_rig->data);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    map.updateSpeakerState();
    QVERIFY(map.speakers().at(2)->isVisible());
    QVERIFY(map.groups().at(1)->isVisible());

    m_rig->data->applySpeakerType(2, 0, 0);
    QCOMPARE(m_rig->sent(CmdSetSpeakerRole).last().as<wire::SpeakerRoleRecord>().role, 0u);
    QTRY_VERIFY(!map.speakers().at(2)->isVisible());
    QVERIFY(!map.groups().at(1)->isVisible());
    // The speaker also lets go of its group, so hiding it does not leave it counted at the old
    // place.
    QVERIFY(!map.speakers().at(2)->group());
    QVERIFY(map.speakers().at(3)->isVisible());
    QVERIFY(map.groups().at(0)->isVisible());
}

void TestInputPage::selectionFollowsTheStripAndTheMap()
{
    // Roles 1 to 6, one per channel, so each speaker has a role and can be clicked on the map.
    for (int c = 0; c < Outputs; ++c)
        m_rig->image().setSpeakerRole(c, c + 1, 0);
    OutputConfigPanel strip(*m_rig->data, *m_rig->mementos);
    strip.resize(978, 42);
    strip.show();
    SpeakerLocator map(*m_rig->data);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    map.updateSpeakerState();
    // Collects every checked speaker, so comparing with a list of one number also proves that the
    // previous selection was cleared.
    auto checked = [&] {
        QStringList numbers;
        for (const Speaker* s : map.speakers())
            if (s->isChecked())
                numbers << s->text();
        return numbers;
    };

    // Clicked near the top left corner instead of the centre, which is the default when no point
    // is given.
    QTest::mouseClick(strip.box(2), Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(2));
    QCOMPARE(checked(), QStringList{"3"});

    Speaker* fifth = map.speakers().at(4);
    QVERIFY(fifth->isVisible());
    // Now the other way round: a click on the map has to move the selection in the strip. The two
    // widgets share only the data manager.
    QTest::mouseClick(fifth, Qt::LeftButton);
    QCOMPARE(m_rig->data->selectedChannel(), m_rig->ch(4));
    QCOMPARE(checked(), QStringList{"5"});
    QVERIFY(strip.box(4)->isChecked());
    QVERIFY(!strip.box(2)->isChecked());
}

// ---- input page ----

void TestInputPage::digitalSourceShowsItsPairOnly_data()
{
    // "left" is the first row of the source's pair, 2 * (source - 2): 0 for BT, 2 for SPDIF, 4 for
    // DSD. The right side is the row after it.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("BT") << 2 << 0 << "BT IN" << "蓝牙输入";
    QTest::newRow("SPDIF") << 3 << 2 << "SPDIF IN" << "光纤输入";
    QTest::newRow("DSD") << 4 << 4 << "DSD IN" << "线控输入";
}

void TestInputPage::digitalSourceShowsItsPairOnly()
{
    QFETCH(int, source);
    QFETCH(int, left);
    QFETCH(QString, name);
    QFETCH(QString, chinese);
    m_rig->image().setInputSource(source);
    showPage();
    // Six rows even though the model has four inputs, since the DSD pair sits in rows 4 and 5.
    QCOMPARE(m_page->rowCount(), 6);
    QCOMPARE(m_page->columnCount(), Outputs);
    for (int r = 0; r < m_page->rowCount(); ++r) {
        const bool shown = r == left || r == left + 1;
        QCOMPARE(m_page->titles().at(r)->isVisible(), shown);
        for (int c = 0; c < Outputs; ++c)
            QCOMPARE(m_page->box(r, c)->isVisible(), shown);
    }
    QCOMPARE(InputCfgTitle::numberText(left, source), name);
    QCOMPARE(InputCfgTitle::nameText(left, source), QStringLiteral("L"));
    QCOMPARE(InputCfgTitle::numberText(left + 1, source), name);
    QCOMPARE(InputCfgTitle::nameText(left + 1, source), QStringLiteral("R"));
    // The two rows share the page's height.
    const int top = m_page->titles().at(left)->geometry().top();
    // A third of 332 is 110. Two rows sharing the page are further apart than that, while rows
    // left at the six-row pitch of about 55 would fail.
    QVERIFY(m_page->titles().at(left + 1)->geometry().top() > top + m_page->height() / 3);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/language/lang_zh_cn.qm")));
    QCoreApplication::installTranslator(&translator);
    const QString shownName = InputCfgTitle::numberText(left, source);
    const QString shownSide = InputCfgTitle::nameText(left + 1, source);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shownName, chinese);
    QCOMPARE(shownSide, QStringLiteral("右"));
}

void TestInputPage::digitalSwitchSetsItsBit_data()
{
    // The expected bit is twice the source code plus the side, which for these sources equals row
    // + 4: SPDIF right is row 3 and bit 7.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("output");
    QTest::addColumn<quint32>("mask");
    QTest::newRow("BT right, output 3") << 2 << 1 << 3 << (1u << 5);
    QTest::newRow("BT left, output 0") << 2 << 0 << 0 << (1u << 4);
    QTest::newRow("SPDIF right, output 5") << 3 << 3 << 5 << (1u << 7);
    QTest::newRow("DSD left, output 2") << 4 << 4 << 2 << (1u << 8);
    QTest::newRow("DSD right, output 2") << 4 << 5 << 2 << (1u << 9);
}

void TestInputPage::digitalSwitchSetsItsBit()
{
    QFETCH(int, source);
    QFETCH(int, row);
    QFETCH(int, output);
    QFETCH(quint32, mask);
    // The whole column off for this source, the cell at the off level.
    setCell(source, output, row ^ 1, false, -40.0);
    // row ^ 1 in the call above is the other side of the pair (2 and 3 swap). With both sides off,
    // the expected mask holds just the clicked cell's bit.
    setCell(source, output, row, false, -40.0);
    showPage();
    InputCfgBox* cell = m_page->box(row, output);
    QVERIFY(cell->isVisible());
    QVERIFY(!cell->isOn());
    QVERIFY(!cell->levelEdit()->isEnabled());

    QTest::mouseClick(cell->switchButton(), Qt::LeftButton);
    const QList<MixSend> sent = mixSends();
    // One click gives two commands in a fixed order, the switches first and then the level.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].command, quint32(CmdSetMixSwitches));
    QCOMPARE(sent[0].channel, quint32(output));
    QCOMPARE(sent[0].mask, mask);
    QCOMPARE(sent[0].source, quint32(source));
    // A cell that was off when loaded comes on at -15 dB.
    QCOMPARE(sent[1].command, quint32(CmdSetMixLevel));
    QCOMPARE(sent[1].channel, quint32(output));
    // The level command names the row, not the mask bit: for SPDIF right it carries 3, while the
    // switch mask has bit 7 set.
    QCOMPARE(sent[1].input, quint32(row));
    QCOMPARE(sent[1].level, -15.0f);
    QVERIFY(cell->levelEdit()->isEnabled());
    QCOMPARE(cell->levelEdit()->value(), -15.0);
    QVERIFY(m_rig->data->isMixEnabled(output, row));
}

void TestInputPage::fourInputModelHidesTheMissingRows_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("HIGH-IN") << 0 << "HIGH IN";
    QTest::newRow("LOW-IN") << 1 << "LOW IN";
}

void TestInputPage::fourInputModelHidesTheMissingRows()
{
    QFETCH(int, source);
    QFETCH(QString, name);
    m_rig->image().setInputSource(source);
    showPage();
    for (int r = 0; r < 6; ++r) {
        // Titles are shown for all six rows, but cells only for the inputs the model has.
        QVERIFY(m_page->titles().at(r)->isVisible());
        QCOMPARE(InputCfgTitle::numberText(r, source), QString::number(r + 1));
        QCOMPARE(InputCfgTitle::nameText(r, source), name);
        for (int c = 0; c < Outputs; ++c)
            QCOMPARE(m_page->box(r, c)->isVisible(), r < 4);
    }
    // Six rows of even height down the page, the last two headed but empty.
    const int rowPitch = m_page->titles().at(1)->geometry().top() - m_page->titles().at(0)->geometry().top();
    QVERIFY(rowPitch > 40);
    QCOMPARE(m_page->titles().at(5)->geometry().top() - m_page->titles().at(4)->geometry().top(), rowPitch);
}

void TestInputPage::analogueSwitchSendsTheColumnMask()
{
    // Output 0 takes input 0 by default; switching input 2 on adds bit 2.
    m_rig->image().setInputSource(0);
    showPage();
    QVERIFY(m_page->box(0, 0)->isOn());
    QTest::mouseClick(m_page->box(2, 0)->switchButton(), Qt::LeftButton);
    const QList<MixSend> sent = mixSends();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].command, quint32(CmdSetMixSwitches));
    // The command carries the output's whole mask and not just the change: bit 0 was already on
    // and bit 2 joins it, 0b001 | 0b100 = 0b101.
    QCOMPARE(sent[0].mask, 0b101u);
    QCOMPARE(sent[0].source, 0u);
    // A cell that was off when loaded comes on at 0 dB.
    QCOMPARE(sent[1].input, 2u);
    QCOMPARE(sent[1].level, 0.0f);
}

void TestInputPage::switchingOffAndOnRestoresTheLevel()
{
    // Source 1, output 1, input 1: an analogue source, so the cell is bit 1 of the mask, 0b10 when
    // on.
    setCell(1, 1, 1, true, -12.5);
    showPage();
    InputCfgBox* cell = m_page->box(1, 1);
    QVERIFY(cell->isOn());
    QCOMPARE(cell->levelEdit()->value(), -12.5);

    QTest::mouseClick(cell->switchButton(), Qt::LeftButton);
    QList<MixSend> sent = mixSends();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].command, quint32(CmdSetMixSwitches));
    QCOMPARE(sent[0].channel, 1u);
    QCOMPARE(sent[0].mask, 0u);
    QCOMPARE(sent[1].command, quint32(CmdSetMixLevel));
    // Switching off also sends the off level. The -12.5 is then neither on the wire nor on the
    // slider, so the cell must remember it for the next switching on.
    QCOMPARE(sent[1].level, -40.0f);
    QCOMPARE(sent[1].source, 1u);
    QCOMPARE(cell->levelSlider()->value(), -40.0);
    QVERIFY(!cell->levelEdit()->isEnabled());
    QVERIFY(!cell->levelSlider()->isEnabled());

    // Drained before clearing, so that nothing from the first click can arrive late and be counted
    // with the second.
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();
    QTest::mouseClick(cell->switchButton(), Qt::LeftButton);
    sent = mixSends();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].command, quint32(CmdSetMixSwitches));
    QCOMPARE(sent[0].mask, 0b10u);
    QCOMPARE(sent[1].command, quint32(CmdSetMixLevel));
    QCOMPARE(sent[1].input, 1u);
    // Exact comparison works because -12.5 has an exact binary form, as do the other levels used
    // in these tests.
    QCOMPARE(sent[1].level, -12.5f);
    QCOMPARE(cell->levelEdit()->value(), -12.5);
    QCOMPARE(cell->levelSlider()->value(), -12.5);
    QVERIFY(cell->levelEdit()->isEnabled());
}

void TestInputPage::typedLevelAndTheMemory_data()
{
    // The cell starts at -12.5. Typing -40 leaves that memory alone, so switching off and on
    // brings back -12.5; typing -20.25 replaces it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("restored");
    QTest::newRow("the off level is not remembered") << "-40" << -12.5f;
    QTest::newRow("another level is") << "-20.25" << -20.25f;
}

void TestInputPage::typedLevelAndTheMemory()
{
    QFETCH(QString, typed);
    QFETCH(float, restored);
    setCell(0, 3, 3, true, -12.5);
    showPage();
    InputCfgBox* cell = m_page->box(3, 3);
    DoubleSpinBox* edit = cell->levelEdit();
    // Typed with the keyboard filter of the window in place: the field takes the minus sign.
    KeyControler keys;
    keys.setMainWindow(m_page.get());
    edit->setFocus();
    // Selecting everything makes the typed text replace the old value instead of being inserted
    // into it.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Checked before Return, so a key swallowed on the way to the field shows up here and not as a
    // wrong level later.
    QCOMPARE(edit->findChild<QLineEdit*>()->text(), typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QList<MixSend> sent = mixSends();
    // One command in all: the single keystrokes send nothing, and committing a level does not
    // resend the switches.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].command, quint32(CmdSetMixLevel));
    QCOMPARE(sent[0].level, typed.toFloat());
    QCOMPARE(cell->levelSlider()->value(), typed.toDouble());
    // Typing the off level is not the same as switching off: even at -40 the cell stays on.
    QVERIFY(cell->isOn());

    // Off and on again: the level comes back as remembered.
    QTest::mouseClick(cell->switchButton(), Qt::LeftButton);
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();
    QTest::mouseClick(cell->switchButton(), Qt::LeftButton);
    sent = mixSends();
    QCOMPARE(sent.size(), 2);
    // Input 3 of an analogue source is bit 3, 0b1000.
    QCOMPARE(sent[0].mask, 0b1000u);
    QCOMPARE(sent[1].level, restored);
}

void TestInputPage::sourceChangeRetitlesAndRefills()
{
    setCell(3, 2, 2, true, -7.5);   // SPDIF left into output 2
    // Must follow setCell(), which has just made source 3 the current one. The page is to open on
    // the analogue source with the SPDIF cell already prepared.
    m_rig->image().setInputSource(0);
    showPage();
    DevSourceSelector selector(*m_rig->data);
    QVERIFY(m_page->box(3, 0)->isVisible());

    // Addressed by source code, so 3 is SPDIF; by place, index 3 would be BT.
    QTest::mouseClick(selector.button(3), Qt::LeftButton);
    QCOMPARE(m_rig->sent(CmdSetInputSource).size(), 1);
    QVERIFY(!m_page->titles().at(0)->isVisible());
    QVERIFY(m_page->titles().at(2)->isVisible());
    QVERIFY(m_page->box(2, 2)->isOn());
    QCOMPARE(m_page->box(2, 2)->levelEdit()->value(), -7.5);
    QVERIFY(!m_page->box(0, 0)->isVisible());
    // Showing another source's values sends nothing back.
    QCOMPARE(mixSends().size(), 0);
}

void TestInputPage::inputPageButtonShowsTheOverlay()
{
    ConfigManger config;
    EditHistory history(m_rig->data.get());
    m_rig->image().setInputSource(1);
    const PageModel model{*m_rig->data, config, *m_rig->mementos};
    auto* panel = new MainPanel(model);
    MainWindow window(model, history, nullptr, panel);
    // Connected here by the test itself; the overlay checks below depend on the panel hearing of
    // page changes.
    connect(&window, &MainWindow::currentPageChanged, panel, &MainPanel::doCurrentPageChanged);
    window.resize(1198, 750);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    InputCfgPage* overlay = panel->home()->inputOverlay();
    QVERIFY(!overlay->isVisible());
    const auto* pages = window.titleBar()->pageBar()->findChild<QButtonGroup*>();
    QVERIFY(pages);

    // The local variable does not hide the namespace in pages::Input, because a name before :: is
    // looked up only among namespaces and types. The page number serves as the button's id in the
    // group.
    QTest::mouseClick(pages->button(pages::Input), Qt::LeftButton);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->pos(), QPoint(0, 0));
    QVERIFY(overlay->width() >= panel->home()->width());
    // An analogue source: every input row of the model, over eight rows' height.
    QVERIFY(overlay->box(3, 5)->isVisible());
    // Taken before the source changes, as the reference for the digital height.
    const int analogueHeight = overlay->height();

    // A digital source: the overlay shrinks to its two rows.
    QTest::mouseClick(panel->sourceSelector()->button(2), Qt::LeftButton);
    // The same overlay object is resized while open, without leaving the page.
    QVERIFY(overlay->height() < analogueHeight / 2);
    QVERIFY(overlay->box(1, 5)->isVisible());
    // Row 3 belongs to the SPDIF pair, so it must vanish when BT, rows 0 and 1, is chosen.
    QVERIFY(!overlay->box(3, 5)->isVisible());

    QTest::mouseClick(pages->button(pages::Home), Qt::LeftButton);
    QVERIFY(!overlay->isVisible());
}

TUVO_ISOLATED_TEST_MAIN(TestInputPage)
#include "tst_inputpage.moc"
