/*
 * Shows and switches the EQ bypass of the output channels, singly or all at once, resets the EQ
 * and stores the editing mode. Clicks go straight to DataManager or ConfigManger, and the buttons
 * hold no state beyond what they show. The way back is syncDisplay, which three DataManager
 * signals trigger and which sets the switches from the model. It blocks the buttons' signals
 * meanwhile, and setChecked emits no clicked signal, so a refresh is not sent back as a user's
 * change.
 */
#include "eq/EQWaveControler.h"

#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "widgets/UiScale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The grid gets this many switches whatever the model has; those from outputCount() up are hidden,
// not left out, so index i stays channel i.
constexpr int kChannelButtons = 12;

QPushButton* makeButton(const QString& name, QWidget* parent, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(checkable);
    return button;
}

} // namespace

EQWaveControler::EQWaveControler(DataManager& dm, ConfigManger& config, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
    , m_config(config)
{
    setObjectName(QStringLiteral("EQWaveControler"));
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("top_grid"));
    for (int i = 0; i < kChannelButtons; ++i) {
        QPushButton* button = makeButton(QStringLiteral("m_pChn%1Btn").arg(i + 1), this, true);
        // Odd channels on the first row, even ones beneath them.
        m_grid->addWidget(button, i % 2, i / 2);
        m_chnButtons.append(button);
        connect(button, &QPushButton::clicked, this, &EQWaveControler::doBypassBtnClicked);
    }
    m_pPEQBtn = makeButton(QStringLiteral("m_pPEQBtn"), this, true);
    m_pGEQBtn = makeButton(QStringLiteral("m_pGEQBtn"), this, true);
    m_pBypassBtn = makeButton(QStringLiteral("m_pBypassBtn"), this, true);
    m_pResetBtn = makeButton(QStringLiteral("m_pResetBtn"), this, false);
    // Twelve switches in two rows fill columns 0 to 5, since the last one has i = 11 and lands in
    // row 1, column 5; the control buttons follow in columns 6 and 7.
    m_grid->addWidget(m_pPEQBtn, 0, 6);
    m_grid->addWidget(m_pGEQBtn, 1, 6);
    m_grid->addWidget(m_pBypassBtn, 0, 7);
    m_grid->addWidget(m_pResetBtn, 1, 7);
    // The style sheet styles the four control buttons by this name.
    for (QPushButton* button : {m_pPEQBtn, m_pGEQBtn, m_pBypassBtn, m_pResetBtn})
        button->setObjectName(QStringLiteral("CtrlButton"));

    // A button group is exclusive by default, and the ids are the DataManager mode values, so
    // checkedId() can be stored as it is.
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->addButton(m_pPEQBtn, DataManager::Peq);
    m_typeGroup->addButton(m_pGEQBtn, DataManager::Geq);
    connect(m_typeGroup, &QButtonGroup::idClicked, this, &EQWaveControler::doEQTypeBtnClicked);
    connect(m_pBypassBtn, &QPushButton::clicked, this, &EQWaveControler::doBypassBtnClicked);
    connect(m_pResetBtn, &QPushButton::clicked, this, &EQWaveControler::doResetBtnClicked);

    // Any stored value other than Geq selects PEQ. setChecked raises no idClicked, so the setting
    // is not written again here.
    const int mode = config.eqTypeSetting();
    (mode == DataManager::Geq ? m_pGEQBtn : m_pPEQBtn)->setChecked(true);
    m_pPEQBtn->hide();
    m_pGEQBtn->hide();

    for (int i = dm.outputCount(); i < kChannelButtons; ++i)
        m_chnButtons.at(i)->hide();
    connect(&dm, &DataManager::eqChannelChanged, this, &EQWaveControler::syncDisplay);
    connect(&dm, &DataManager::eqParamChanged, this, &EQWaveControler::syncDisplay);
    connect(&dm, &DataManager::dspParamLoaded, this, &EQWaveControler::syncDisplay);
    retranslate();
    resizeContents();
    syncDisplay();
}

void EQWaveControler::retranslate()
{
    setWindowTitle(tr("Frame"));
    for (int i = 0; i < m_chnButtons.size(); ++i)
        m_chnButtons.at(i)->setText(tr("CH%1").arg(i + 1));
    m_pPEQBtn->setText(tr("PEQ"));
    m_pGEQBtn->setText(tr("GEQ"));
    m_pBypassBtn->setText(tr("Bypass"));
    m_pResetBtn->setText(tr("Reset"));
}

void EQWaveControler::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void EQWaveControler::syncDisplay()
{
    // Without this, zero bypassed out of zero channels would count as all bypassed and check the
    // master.
    if (m_dm.outputCount() == 0)
        return;
    int bypassed = 0;
    const int count = qMin(m_dm.outputCount(), int(m_chnButtons.size()));
    for (int j = 0; j < count; ++j) {
        const bool on = m_dm.isEqBypassed(j);
        const QSignalBlocker block(m_chnButtons.at(j));
        m_chnButtons.at(j)->setChecked(on);
        bypassed += on;
    }
    // A mixture leaves the master switch as it is.
    const QSignalBlocker block(m_pBypassBtn);
    if (bypassed == count)
        m_pBypassBtn->setChecked(true);
    else if (bypassed == 0)
        m_pBypassBtn->setChecked(false);
}

// Tells the pressed button by sender(), so it belongs behind a signal; called outside one it finds
// no button, gets index -1 and changes nothing.
void EQWaveControler::doBypassBtnClicked()
{
    if (sender() == m_pBypassBtn) {
        // Read once up front: should the model signal a change during the loop below, syncDisplay
        // may set the master midway.
        const bool state = m_pBypassBtn->isChecked();
        for (QPushButton* button : std::as_const(m_chnButtons)) {
            const QSignalBlocker block(button);
            button->setChecked(state);
        }
        // Every index; the facade ignores those beyond the model.
        for (int i = 0; i < kChannelButtons; ++i)
            m_dm.setEqBypass(i, state);
        return;
    }
    const int index = m_chnButtons.indexOf(qobject_cast<QPushButton*>(sender()));
    if (index >= 0)
        m_dm.setEqBypass(index, m_chnButtons.at(index)->isChecked());
}

void EQWaveControler::doResetBtnClicked()
{
    m_dm.resetEq();
}

void EQWaveControler::doEQTypeBtnClicked()
{
    m_config.setEqTypeSetting(m_typeGroup->checkedId());
}

// Every size is taken afresh from UiScale, so the call can be repeated after a change of scale.
void EQWaveControler::resizeContents()
{
    for (QPushButton* button : std::as_const(m_chnButtons)) {
        button->setMinimumHeight(UiScale::h(25));
        button->setFont(UiScale::font(10));
    }
    for (QPushButton* button : {m_pPEQBtn, m_pGEQBtn, m_pBypassBtn, m_pResetBtn}) {
        button->setFixedSize(UiScale::w(60), UiScale::h(22));
        button->setFont(UiScale::font(12));
    }
    m_grid->setHorizontalSpacing(UiScale::w(3));
    m_grid->setVerticalSpacing(UiScale::w(3));
    m_grid->setContentsMargins(UiScale::w(5), UiScale::h(3), UiScale::w(5), UiScale::h(3));
}
