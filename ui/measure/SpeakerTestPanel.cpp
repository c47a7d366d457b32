/*
 * Arranges the test box between two columns of state boxes and has all of them read their results
 * again whenever the DataManager emits speakerStateChanged.
 */
#include "ui/measure/SpeakerTestPanel.h"

#include "model/DataManager.h"
#include "ui/measure/SpeakerStateBox.h"
#include "ui/measure/SpeakerTestBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>

SpeakerTestPanel::SpeakerTestPanel(DataManager& dm, QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SpeakerTestPanel"));
    resize(1065, 218);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    top_grid = new QGridLayout(this);
    top_grid->setObjectName(QStringLiteral("top_grid"));
    top_grid->setContentsMargins(0, 0, 0, 0);
    top_grid->setSpacing(2);
    // Two boxes per row, even i in grid column 0 and odd i in column 2: i = 7 lands in row 3 on
    // the right.
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new SpeakerStateBox(this);
        box->setObjectName(QStringLiteral("m_pSpeaker%1").arg(i + 1));
        top_grid->addWidget(box, i / 2, i % 2 ? 2 : 0);
        m_boxes << box;
    }
    m_pTestBox = new SpeakerTestBox(dm, this);
    m_pTestBox->setObjectName(QStringLiteral("m_pTestBox"));
    // The span of 6 is BoxCount / 2 and must follow if BoxCount changes. The stretch set below
    // gives this middle column the spare width.
    top_grid->addWidget(m_pTestBox, 0, 1, 6, 1);
    top_grid->setColumnStretch(1, 1);
    retranslateUi();

    const QList<OutputChannel*>& channels = dm.outputChannels();
    // The smaller count ends the loop, so a model with more than 12 outputs does not index past
    // m_boxes.
    for (int i = 0; i < channels.size() && i < BoxCount; ++i)
        m_boxes[i]->setChannel(channels.at(i));
    connect(&dm, &DataManager::speakerStateChanged, this, &SpeakerTestPanel::syncDisplay);
}

void SpeakerTestPanel::syncDisplay()
{
    for (SpeakerStateBox* box : std::as_const(m_boxes))
        box->syncDisplay();
    m_pTestBox->syncDisplay();
}

void SpeakerTestPanel::resizeContents()
{
    for (SpeakerStateBox* box : std::as_const(m_boxes))
        box->resizeContents();
    m_pTestBox->resizeContents();
}

void SpeakerTestPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void SpeakerTestPanel::retranslateUi()
{
    setWindowTitle(QStringLiteral("Frame"));
}
