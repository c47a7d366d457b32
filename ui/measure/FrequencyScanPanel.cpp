/*
 * Joins a column of scan boxes, the control box and the display to the data manager. Start turns
 * the display to the channel and then runs the sweep within the same call, while the points reach
 * the display through the data manager's own signal. Because events are still handled during that
 * call, m_scanning keeps a second start, an equalisation or an import from cutting in.
 */
#include "ui/measure/FrequencyScanPanel.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/measure/EqFitBox.h"
#include "ui/measure/FreqSpectrumBox.h"
#include "ui/measure/FrequencyScanBox.h"
#include "ui/measure/WaveControlBox.h"
#include "widgets/UiScale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPointer>

#include <algorithm>

FrequencyScanPanel::FrequencyScanPanel(DataManager& dm, ConfigManger& config, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
    , m_config(config)
{
    buildForm();
    connect(&dm, &DataManager::sweepImported, this, &FrequencyScanPanel::showImported);
    const QList<OutputChannel*>& channels = dm.outputChannels();
    // Boxes and outputs are paired by position up to the shorter list. A box left over gets
    // neither channel nor connections, so its buttons do nothing.
    for (int i = 0; i < channels.size() && i < m_scanBoxes.size(); ++i) {
        m_scanBoxes[i]->setChannel(channels.at(i));
        connect(m_scanBoxes[i], &FrequencyScanBox::startClicked, this, &FrequencyScanPanel::startScan);
        connect(m_scanBoxes[i], &FrequencyScanBox::eqClicked, this, &FrequencyScanPanel::openEqFit);
    }
    // The display ignores readings and sweep points until it has its control box.
    m_pSpectrumBox->setControlBox(m_pWaveCtrlBox);
    resizeContents();
}

void FrequencyScanPanel::buildForm()
{
    // A default name; a name set later by the owner, as RATInfoPage does, replaces it.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FrequencyScanPanel_Style20"));
    resize(1029, 270);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    top_grid = new QGridLayout(this);
    top_grid->setObjectName(QStringLiteral("top_grid"));
    top_grid->setSpacing(2);
    top_grid->setContentsMargins(0, 0, 0, 0);
    auto framed = [](QFrame* f, const QString& name) {
        f->setObjectName(name);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
    };
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new FrequencyScanBox(this);
        framed(box, QStringLiteral("m_pScanBox%1").arg(i + 1));
        top_grid->addWidget(box, i, 0);
        m_scanBoxes << box;
    }
    m_pWaveCtrlBox = new WaveControlBox(this);
    framed(m_pWaveCtrlBox, QStringLiteral("m_pWaveCtrlBox"));
    // Control box and display each span the rows of all the scan boxes.
    top_grid->addWidget(m_pWaveCtrlBox, 0, 1, BoxCount, 1);
    m_pSpectrumBox = new FreqSpectrumBox(m_dm, this);
    framed(m_pSpectrumBox, QStringLiteral("m_pSpectrumBox"));
    top_grid->addWidget(m_pSpectrumBox, 0, 2, BoxCount, 1);
    // Spare width goes to the display's column, the one column with a stretch.
    top_grid->setColumnStretch(2, 1);
    retranslateUi();
}

void FrequencyScanPanel::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("FrequencyScanPanel_Style20", "Frame"));
}

void FrequencyScanPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

void FrequencyScanPanel::startScan()
{
    // The channel is found through the signal's sender, so a direct call, which has none, ends
    // below without effect.
    auto* box = qobject_cast<FrequencyScanBox*>(sender());
    OutputChannel* channel = box ? box->channel() : nullptr;
    // One sweep at a time: a second Start while one runs would only turn the view to a
    // channel that is not being measured.
    if (!channel || m_scanning)
        return;
    // The view is switched before the sweep starts because the display takes over sweep points in
    // the sweep view alone; in the live view they would not be drawn.
    m_pWaveCtrlBox->setMode(WaveControlBox::SweepView);
    m_pSpectrumBox->update();
    m_pSpectrumBox->setSweepChannel(channel);
    // The same channel again: its last curve would stay up until the new points arrive.
    m_pSpectrumBox->clearSweep();
    // The sweep runs inside this call, with the event loop turning: the page may go away
    // meanwhile.
    const QPointer<FrequencyScanPanel> self(this);
    // Set before the call, since further clicks are handled while it runs.
    m_scanning = true;
    m_dm.startFreqSweep(channel->index());
    // If the panel was destroyed during the sweep, the pointer is null and writing the member
    // would touch freed memory.
    if (self)
        m_scanning = false;
}

void FrequencyScanPanel::openEqFit()
{
    auto* box = qobject_cast<FrequencyScanBox*>(sender());
    const OutputChannel* channel = box ? box->channel() : nullptr;
    // Refused during a sweep, while the channel's measurement may still be changing.
    if (!channel || m_scanning)
        return;
    // The channels linked with this one for editing may take the same bands.
    QVector<int> linked;
    for (const OutputChannel* c : m_dm.eqChannels()) {
        if (c)
            linked << c->index();
    }
    std::sort(linked.begin(), linked.end());
    // A channel outside the linked group is fitted alone. With channels 4 and 2 linked, channel 2
    // passes {2, 4}, but channel 7 passes {7}.
    if (!linked.contains(channel->index()))
        linked = {channel->index()};
    EqFitBox::open(m_dm, m_config, channel->index(), linked);
}

void FrequencyScanPanel::showImported(int chn)
{
    OutputChannel* channel = m_dm.outputChannel(chn);
    // A sweep running keeps the view on its channel.
    if (!channel || m_scanning)
        return;
    m_pWaveCtrlBox->setMode(WaveControlBox::SweepView);
    m_pSpectrumBox->setSweepChannel(channel);
    // setSweepChannel leaves a new channel's curve flat and does nothing for the same channel, so
    // the imported curve has to be fetched here. The mode must already be the sweep view, or this
    // call would return early.
    m_pSpectrumBox->doFreqSweepChanged();
}

void FrequencyScanPanel::resizeContents()
{
    // Each child rescales itself; the panel then rescales the spacing and margins that buildForm
    // set to plain pixel values.
    m_pSpectrumBox->resizeContents();
    for (FrequencyScanBox* box : std::as_const(m_scanBoxes))
        box->resizeContents();
    m_pWaveCtrlBox->resizeContents();
    top_grid->setSpacing(UiScale::w(2));
    top_grid->setContentsMargins(UiScale::w(6), UiScale::h(6), UiScale::w(10), UiScale::h(8));
}
