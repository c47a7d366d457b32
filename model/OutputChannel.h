#pragma once

#include "device/MeasureResults.h"

#include <QObject>

class DataManager;

// One live output of the processor. Holds only its index; every value is asked of the
// parameter facade, so widgets can pass channels around without caching anything.
class OutputChannel : public QObject
{
    Q_OBJECT

public:
    // Created by DataManager in index order, as its child.
    OutputChannel(int index, DataManager* manager);

    // 0-based; shown as "CH%1" with index() + 1.
    int index() const { return m_index; }

    double gain() const;
    double delay() const;
    double phase() const;
    bool isOn() const;
    bool isEqBypassed() const;

    // Bands 0..30 EQ, 31 high-pass, 32 low-pass: gain (slope for 31/32), Q (type code for
    // 31/32), frequency in Hz, and the order field.
    double bandGain(int band) const;
    double bandQ(int band) const;
    int bandFrequency(int band) const;
    double bandOrder(int band) const;

    int speakerType() const;

    // The channel's frequency-sweep curve and its delay, phase and distance from the speaker test.
    SweepCurve sweepResult() const;
    SpeakerReading testResults() const;

private:
    DataManager* m_manager;
    int m_index;
};
