/*
 * Shows the state of the scene positions and runs saving, loading and deleting on the checked one.
 * The DataManager holds the scene state; syncDisplay() copies it to the buttons when
 * dspParamLoaded or paramStateChanged arrives, and applyPositionRule() then decides which actions
 * are open. doBtnClicked() picks the action by its sender. The three actions hold a
 * NoticeOperation while they work and test isStopped() along the way, so that a stop is noticed
 * between steps.
 */
#include "ui/ReadWriteOptionBox.h"

#include "model/Notices.h"
#include "model/DataManager.h"
#include "model/MessagePause.h"
#include "ui/ScenePosButton.h"
#include "widgets/Repolish.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>

using messagepause::pause;

ReadWriteOptionBox::ReadWriteOptionBox(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ReadWriteOptionBox"));

    m_pPosLabel = new QLabel(this);
    m_pPosLabel->setObjectName(QStringLiteral("m_pPosLabel"));
    m_pWriteBtn = new QPushButton(this);
    m_pWriteBtn->setObjectName(QStringLiteral("RWButton"));
    m_pReadBtn = new QPushButton(this);
    m_pReadBtn->setObjectName(QStringLiteral("RWButton"));
    m_pDelBtn = new QPushButton(this);
    m_pDelBtn->setObjectName(QStringLiteral("DelButton"));
    m_pDelBtn->setIcon(QIcon(QStringLiteral("://images/scene-delete.png")));

    m_topRow = new QHBoxLayout;
    m_topRow->setContentsMargins(0, 0, 0, 0);
    m_topRow->addWidget(m_pPosLabel);
    m_topRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_topRow->addWidget(m_pWriteBtn);
    m_topRow->addWidget(m_pReadBtn);
    m_topRow->addWidget(m_pDelBtn);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_posRow = new QHBoxLayout;
    m_posRow->setContentsMargins(0, 0, 0, 0);
    for (int pos = 0; pos < PositionCount; ++pos) {
        auto* button = new ScenePosButton(QString::number(pos + 1), this);
        button->setObjectName(QStringLiteral("m_pPosBtn%1").arg(pos + 1));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The 0-based position is the group id, so checkedId() can go straight to the facade's
        // calls; the button text and object name count from 1.
        m_group->addButton(button, pos);
        m_posRow->addWidget(button);
    }
    // Gives checkedId() a valid position before syncDisplay(), which checks a button only when the
    // facade's selected position is one of these.
    positionButton(0)->setChecked(true);

    m_grid = new QGridLayout(this);
    m_grid->addLayout(m_topRow, 0, 0);
    m_grid->addLayout(m_posRow, 1, 0);

    retranslate();
    resizeContents();

    for (QPushButton* button : {m_pWriteBtn, m_pReadBtn, m_pDelBtn})
        connect(button, &QPushButton::clicked, this, &ReadWriteOptionBox::doBtnClicked);
    connect(m_group, &QButtonGroup::buttonClicked, this, &ReadWriteOptionBox::doPosBtnClicked);
    connect(&dm, &DataManager::dspParamLoaded, this, &ReadWriteOptionBox::syncDisplay);
    connect(&dm, &DataManager::paramStateChanged, this, &ReadWriteOptionBox::syncDisplay);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &ReadWriteOptionBox::resizeContents);
    syncDisplay();
}

ScenePosButton* ReadWriteOptionBox::positionButton(int pos) const
{
    // Null for a position outside 0 to 9.
    return qobject_cast<ScenePosButton*>(m_group->button(pos));
}

void ReadWriteOptionBox::resizeContents()
{
    // In design pixels the rows need 4 + 22 + 5 + 26 + 4 = 61 of these 68, taking the buttons as
    // the tallest items.
    setFixedHeight(UiScale::h(68));
    m_grid->setHorizontalSpacing(UiScale::w(5));
    m_grid->setVerticalSpacing(UiScale::h(5));
    m_grid->setContentsMargins(UiScale::w(8), UiScale::h(4), UiScale::w(8), UiScale::h(4));
    m_topRow->setSpacing(UiScale::w(10));
    m_posRow->setSpacing(UiScale::w(5));
    const QFont font = UiScale::font(12);
    for (QPushButton* button : {m_pWriteBtn, m_pReadBtn}) {
        button->setFixedSize(UiScale::w(66), UiScale::h(22));
        button->setFont(font);
    }
    // Both sides use the height ratio, which keeps the button square when the window's width and
    // height scale differently.
    m_pDelBtn->setFixedSize(UiScale::h(22), UiScale::h(22));
    m_pDelBtn->setIconSize(QSize(UiScale::h(16), UiScale::h(16)));
    m_pDelBtn->setFont(font);
    for (QAbstractButton* button : m_group->buttons()) {
        button->setFixedHeight(UiScale::h(26));
        button->setFont(font);
    }
    m_pPosLabel->setFont(UiScale::font(16, true));
}

void ReadWriteOptionBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void ReadWriteOptionBox::retranslate()
{
    m_pPosLabel->setText(tr("POS"));
    m_pWriteBtn->setText(tr("Write"));
    m_pReadBtn->setText(tr("Read"));
    m_pDelBtn->setToolTip(tr("Delete"));
    m_pDelBtn->setText(QString());   // the icon says it
}

void ReadWriteOptionBox::syncDisplay()
{
    const QVector<bool> occupied = m_dm.sceneStates();
    const int current = m_dm.currentScene();
    const int selected = m_dm.selectedScenePos();
    for (int pos = 0; pos < PositionCount; ++pos) {
        ScenePosButton* button = positionButton(pos);
        const bool flat = !occupied.value(pos);
        // value() gives false past the end of the list, so a position the facade does not report
        // is drawn as empty.
        if (button->isFlat() != flat) {
            button->setFlat(flat);
            // The style sheet draws empty positions by this property: apply it again.
            repolish(button);
        }
        button->setCurrentScene(pos == current);
        button->setDoubtful(!m_dm.isSceneReliable(pos));
        button->setSelectedPos(pos == selected);
        if (pos == selected)
            button->setChecked(true);
    }
    // Goes by the checked button, not by selected: when the facade has no position selected, the
    // earlier check stays and still rules the buttons.
    applyPositionRule(m_group->checkedId());
}

void ReadWriteOptionBox::applyPositionRule(int pos)
{
    const QVector<bool> occupied = m_dm.sceneStates();
    // With nothing checked pos is -1 and value() gives false, so Read and Delete go off.
    const bool here = occupied.value(pos);
    m_pReadBtn->setEnabled(here);
    m_pDelBtn->setEnabled(here && occupied.count(true) >= 2);
    m_pWriteBtn->setEnabled(true);
}

void ReadWriteOptionBox::doPosBtnClicked(QAbstractButton* button)
{
    // Nothing is sent to the facade: a click just chooses the position that Write, Read or Delete
    // will work on.
    applyPositionRule(m_group->id(button));
}

void ReadWriteOptionBox::doBtnClicked()
{
    const int pos = m_group->checkedId();
    if (pos < 0 || !noticeAllowsStart())
        return;
    // sender() is set while a signal calls this slot; a plain direct call matches none of the
    // buttons and does nothing.
    QObject* from = sender();
    if (from == m_pWriteBtn)
        writePosition(pos);
    else if (from == m_pReadBtn)
        readPosition(pos);
    else if (from == m_pDelBtn)
        deletePosition(pos);
}

void ReadWriteOptionBox::writePosition(int pos)
{
    DataManager* dm = &m_dm;
    // A stored scene is replaced only when the user says so.
    if (dm->sceneStates().value(pos) && !notices().confirm(tr("Overwrite scene %1?").arg(pos + 1)))
        return;
    // Created after the question, so a refusal leaves without having begun an operation.
    NoticeOperation op;
    // On screen, with its Cancel, while the processor stores the scene.
    if (dm->isConnected())
        notices().showMsg(tr("Saving ... %1%").arg(0), QString(), false);
    if (!dm->saveScene(pos)) {
        // A position left half written has said so; a stopped save has said why.
        if (!op.isStopped() && dm->isSceneReliable(pos))
            notices().showMsg(tr("Failed to save current configuration !"), QString(), true);
        return;
    }
    // Read back: a difference has said so.
    if (!dm->verifySavedScene(pos))
        return;
    // A paced confirmation once the processor has stored the scene, not transfer progress.
    for (int percent = 1; percent <= 100 && !op.isStopped(); ++percent) {
        // The 100 steps with pause(20) add up to 2000 in the unit of pause(); a stop ends the
        // count early.
        notices().showMsg(tr("Saving ... %1%").arg(percent), QString(), true);
        pause(20);
    }
    notices().closeAfter(1000);
}

void ReadWriteOptionBox::readPosition(int pos)
{
    DataManager* dm = &m_dm;
    NoticeOperation op;
    // When not connected, no notice is shown but the load is still tried, and the failure branch
    // below then leaves the notices alone.
    if (dm->isConnected())
        notices().showMsg(tr("Loading ..."), QString(), false);
    if (!dm->loadScene(pos)) {
        // Refused: nothing is waited for any more. (A stop has said why, and a pulled cable
        // leaves its own notice.)
        if (!op.isStopped() && dm->isConnected())
            notices().closeAfter(0);
        return;
    }
    // The parameters are read back after this wait, not straight after the load, and a stop during
    // it cancels the reload.
    pause(3500);
    if (!op.isStopped())
        dm->reloadParams();
}

void ReadWriteOptionBox::deletePosition(int pos)
{
    DataManager* dm = &m_dm;
    if (!notices().confirm(tr("Delete scene %1?").arg(pos + 1)))
        return;
    NoticeOperation op;
    notices().showMsg(tr("Delete sence %1 ...").arg(pos + 1), QString(), true);
    pause(20);
    // Last point at which a stop prevents the deletion; past it deleteScene() runs.
    if (op.isStopped())
        return;
    if (dm->deleteScene(pos))
        notices().showMsg(tr("Delete sence %1 successfully !").arg(pos + 1), QString(), true);
    else
        notices().showMsg(tr("Delete sence %1 failed !").arg(pos + 1), QString(), true);
    const int selected = dm->selectedScenePos();
    // If the facade has another position selected, the check moves to its button: deleting
    // position 3 while 0 is selected checks the button labelled 1. With none selected (below 0)
    // the check stays where it is.
    if (selected >= 0 && selected != pos)
        positionButton(selected)->setChecked(true);
}
