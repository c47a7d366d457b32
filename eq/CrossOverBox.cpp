/*
 * Shows and edits the selected channel's crossover: four exclusive buttons switch the high-pass
 * and low-pass, and two lists choose their families. User input goes to DataManager as an order or
 * a Q value for one of two band indexes. In the other direction syncDisplay() reads the channel
 * with the widgets' signals blocked, so that a refresh does not write back to it. When
 * MementoManager asks for a save, the panel also supplies the crossover snapshot.
 */
#include "eq/CrossOverBox.h"

#include "device/DspConfig.h"
#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "model/OutputChannel.h"
#include "widgets/ComboBox.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The crossover filters are addressed like EQ bands, at the two indexes after 0..30. Their order
// goes through setBandOrder and their family through setBandQ.
constexpr int HighPassBand = 31;
constexpr int LowPassBand = 32;

// The translation context is this fixed string, not the class name; changing it would lose the
// translations stored under it.
QString tr20(const char* text)
{
    return QCoreApplication::translate("CrossOverBox_Style20", text);
}

} // namespace

CrossOverBox::CrossOverBox(DataManager& dm, MementoManager& mementos, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
    , m_mementos(mementos)
{
    buildForm();

    m_modeGroup = new QButtonGroup(this);
    // In an exclusive group a click cannot uncheck the checked button, so once a mode is shown one
    // always stays chosen.
    m_modeGroup->setExclusive(true);
    for (QPushButton* b : {m_pHpBtn, m_pLpBtn, m_pOffBtn, m_pBpBtn}) {
        m_modeGroup->addButton(b);
        // toggled also fires for changes made in code, which is why syncDisplay() has to block the
        // buttons.
        connect(b, &QPushButton::toggled, this, &CrossOverBox::doBtnClicked);
    }
    fillFamilies(m_pTypeSelBox1);
    fillFamilies(m_pTypeSelBox2);
    connect(m_pTypeSelBox1, &QComboBox::currentIndexChanged, this, &CrossOverBox::doEqModeChanged);
    connect(m_pTypeSelBox2, &QComboBox::currentIndexChanged, this, &CrossOverBox::doEqModeChanged);

    connect(&dm, &DataManager::eqChannelChanged, this, &CrossOverBox::syncDisplay);
    connect(&dm, &DataManager::eqParamChanged, this, &CrossOverBox::syncDisplay);
    connect(&dm, &DataManager::dspParamLoaded, this, &CrossOverBox::syncDisplay);
    connect(&mementos, &MementoManager::saveNorMem, this, &CrossOverBox::saveNormalMem);
    connect(&mementos, &MementoManager::saveSubMem, this, &CrossOverBox::saveSubMem);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &CrossOverBox::resizeContents);

    resizeContents();
    syncDisplay();
}

void CrossOverBox::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CrossOverBox_Style20"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    top_grid = new QGridLayout(this);
    top_grid->setObjectName(QStringLiteral("top_grid"));
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_pCrossOverLabel = label("m_pCrossOverLabel");
    m_pHpLabel = label("m_pHpLabel");
    m_pLpLabel = label("m_pLpLabel");
    m_pHpLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pLpLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pTypeSelBox1 = new ComboBox(this);
    m_pTypeSelBox2 = new ComboBox(this);

    // Made without a parent; addLayout below hands it to top_grid.
    btn_h_layout = new QHBoxLayout();
    btn_h_layout->setObjectName(QStringLiteral("btn_h_layout"));
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        btn_h_layout->addWidget(b);
        return b;
    };
    m_pHpBtn = button("m_pHpBtn");
    m_pLpBtn = button("m_pLpBtn");
    m_pOffBtn = button("m_pOffBtn");
    m_pBpBtn = button("m_pBpBtn");

    top_grid->addWidget(m_pCrossOverLabel, 0, 0);
    top_grid->addWidget(m_pHpLabel, 0, 1);
    top_grid->addWidget(m_pTypeSelBox1, 0, 2);
    top_grid->addLayout(btn_h_layout, 1, 0);
    top_grid->addWidget(m_pLpLabel, 1, 1);
    top_grid->addWidget(m_pTypeSelBox2, 1, 2);
    top_grid->setColumnStretch(2, 1);
    retranslateUi();
}

// Also called at the end of buildForm(), because the labels and buttons must exist before their
// texts are set.
void CrossOverBox::retranslateUi()
{
    setWindowTitle(tr20("Frame"));
    m_pCrossOverLabel->setText(tr20("Crossover"));
    m_pHpLabel->setText(tr20("HP"));
    m_pLpLabel->setText(tr20("LP"));
    m_pHpBtn->setText(tr20("HP"));
    m_pLpBtn->setText(tr20("LP"));
    m_pOffBtn->setText(tr20("OFF"));
    m_pBpBtn->setText(tr20("BP"));
}

void CrossOverBox::fillFamilies(ComboBox* combo)
{
    // Bit t stands for family t, and the loop stops at the first clear bit: 0x05 offers family 0
    // alone, not 0 and 2. With no gaps, a list index equals its family number, which
    // doEqModeChanged() and syncDisplay() rely on.
    const quint8 families = m_dm.model().families;
    // Clearing and refilling move the current index, which on a connected list would write a Q
    // value to the channel.
    const QSignalBlocker block(combo);
    combo->clear();
    // Families are offered from Butterworth up; a model without a choice shows no arrow.
    for (int t = 0; t < DspConfig::CrossoverTypeCount && ((families >> t) & 1); ++t)
        combo->addItem(DspConfig::crossoverTypeName(t));
    combo->setObjectName(combo->count() > 1 ? QStringLiteral("TypeSelCom") : QStringLiteral("TypeNonSelCom"));
}

// With no button checked the mode reads as Off.
int CrossOverBox::mode() const
{
    if (m_pBpBtn->isChecked())
        return BandPass;
    if (m_pHpBtn->isChecked())
        return HighPass;
    if (m_pLpBtn->isChecked())
        return LowPass;
    return Off;
}

void CrossOverBox::doBtnClicked()
{
    // sender() is set only while a signal is being delivered; called directly, this slot does
    // nothing.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || !button->isChecked())
        return;   // the button that lost its check
    const bool hp = button == m_pHpBtn || button == m_pBpBtn;
    const bool lp = button == m_pLpBtn || button == m_pBpBtn;
    // A filter starts at the shallowest slope the model offers.
    const double start = m_dm.model().lowestOrder();
    // Both filters are one action: a tweeter's question covers it whole.
    m_dm.protectTweeters([&] {
        // Order 0 switches a filter off, so OFF clears both. Both orders are written on each mode
        // change: going from HP at order 4 to BP puts the high-pass back to the lowest order as
        // well.
        m_dm.setBandOrder(HighPassBand, hp ? start : 0.0);
        m_dm.setBandOrder(LowPassBand, lp ? start : 0.0);
    });
}

void CrossOverBox::doEqModeChanged(int index)
{
    // A combo box reports -1 when nothing is selected, which is no family.
    if (index < 0)
        return;
    // The family has no field of its own here: it is stored as the band's Q, converted from the
    // list index.
    if (sender() == m_pTypeSelBox1)
        m_dm.setBandQ(HighPassBand, DspConfig::crossoverQFromType(index));
    else if (sender() == m_pTypeSelBox2)
        m_dm.setBandQ(LowPassBand, DspConfig::crossoverQFromType(index));
}

void CrossOverBox::syncDisplay()
{
    const OutputChannel* chn = m_dm.selectedChannel();
    if (!chn)
        return;
    // Unblocked, showing a channel whose high-pass has order 4 would run doBtnClicked() and reset
    // it to the lowest order. The lists would likewise write their family back.
    const QSignalBlocker b1(m_pHpBtn), b2(m_pLpBtn), b3(m_pOffBtn), b4(m_pBpBtn);
    const QSignalBlocker b5(m_pTypeSelBox1), b6(m_pTypeSelBox2);
    const bool hp = chn->bandOrder(HighPassBand) != 0.0;
    const bool lp = chn->bandOrder(LowPassBand) != 0.0;
    QPushButton* checked = hp && lp ? m_pBpBtn : hp ? m_pHpBtn : lp ? m_pLpBtn : m_pOffBtn;
    // Checking one button makes the group uncheck the previous one.
    checked->setChecked(true);
    // A family the list does not hold (a model with Butterworth only) shows the last offered.
    m_pTypeSelBox1->setCurrentIndex(
        qMin(DspConfig::crossoverTypeFromQ(chn->bandQ(HighPassBand)), m_pTypeSelBox1->count() - 1));
    // With one family in the list, type 2 is limited to index 0; an empty list gives -1, no
    // selection.
    m_pTypeSelBox2->setCurrentIndex(
        qMin(DspConfig::crossoverTypeFromQ(chn->bandQ(LowPassBand)), m_pTypeSelBox2->count() - 1));
}

// Reads the selected channel and the buttons. The save slots use their channel number only to find
// the memento, so they rely on that channel being the selected one and already displayed. Without
// a selected channel the frequencies are 0.
Memento::CrossoverSnapshot CrossOverBox::snapshot() const
{
    const OutputChannel* chn = m_dm.selectedChannel();
    const int f31 = chn ? chn->bandFrequency(HighPassBand) : 0;
    const int f32 = chn ? chn->bandFrequency(LowPassBand) : 0;
    return Memento::CrossoverSnapshot{f31, f31, f32, f32, mode()};
}

void CrossOverBox::saveNormalMem(int chn)
{
    if (Memento* m = m_mementos.memento(chn))
        m->setNormalSnapshot(snapshot());
}

void CrossOverBox::saveSubMem(int chn)
{
    if (Memento* m = m_mementos.memento(chn))
        m->setSubSnapshot(snapshot());
}

void CrossOverBox::resizeContents()
{
    // The fixed height must hold both rows: two of 26 and margins of 3 + 3 make 58, which leaves
    // 10 of the 68 for the grid's spacing. Raise it along with the button or list heights.
    setFixedHeight(UiScale::h(68));
    for (QPushButton* b : {m_pHpBtn, m_pLpBtn, m_pOffBtn, m_pBpBtn}) {
        b->setFixedSize(UiScale::w(40), UiScale::h(26));
        b->setFont(UiScale::font(12));
    }
    for (ComboBox* c : {m_pTypeSelBox1, m_pTypeSelBox2}) {
        c->setFixedHeight(UiScale::h(26));
        c->setFont(UiScale::font(10));
    }
    m_pHpLabel->setFont(UiScale::font(10));
    m_pLpLabel->setFont(UiScale::font(10));
    m_pCrossOverLabel->setFont(UiScale::font(16, true));
    btn_h_layout->setSpacing(UiScale::w(9));
    top_grid->setContentsMargins(UiScale::w(9), UiScale::h(3), UiScale::w(3), UiScale::h(3));
}

void CrossOverBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
