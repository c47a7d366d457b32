/*
 * Forwards each read to the data manager together with the channel's own index, so there is no
 * copy here that could go stale. The manager is also the QObject parent and deletes its channels
 * with itself.
 */
#include "model/OutputChannel.h"

#include "model/DataManager.h"

OutputChannel::OutputChannel(int index, DataManager* manager)
    : QObject(manager)
    , m_manager(manager)
    , m_index(index)
{
}

// The getters use the manager without a check, so the constructor must be given a non-null one.
// The index is passed on as it is; range handling is left to the manager.
double OutputChannel::gain() const { return m_manager->outputGain(m_index); }
double OutputChannel::delay() const { return m_manager->outputDelay(m_index); }
double OutputChannel::phase() const { return m_manager->outputPhase(m_index); }
bool OutputChannel::isOn() const { return m_manager->isOutputOn(m_index); }
bool OutputChannel::isEqBypassed() const { return m_manager->isEqBypassed(m_index); }
double OutputChannel::bandGain(int band) const { return m_manager->bandGain(m_index, band); }
double OutputChannel::bandQ(int band) const { return m_manager->bandQ(m_index, band); }
int OutputChannel::bandFrequency(int band) const { return m_manager->bandFrequency(m_index, band); }
double OutputChannel::bandOrder(int band) const { return m_manager->bandOrder(m_index, band); }
int OutputChannel::speakerType() const { return m_manager->speakerType(m_index); }
SweepCurve OutputChannel::sweepResult() const { return m_manager->sweepResult(m_index); }
SpeakerReading OutputChannel::testResults() const { return m_manager->testResults(m_index); }
