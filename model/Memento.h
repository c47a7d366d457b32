#pragma once

#include <QObject>
#include <QVector>

// What one output channel remembers while a control is switched off, so switching it on again
// can bring the value back: the mix level of each input per source, and two crossover
// snapshots kept by the crossover box. Never written to the processor or to files.
class Memento : public QObject
{
    Q_OBJECT

public:
    // A crossover as the crossover box keeps it: both filter frequencies (each held twice) and
    // the filter buttons' state (0 high-pass, 1 low-pass, 2 band-pass, 3 off).
    struct CrossoverSnapshot {
        int highPassHz1;
        int highPassHz2;
        int lowPassHz1;
        int lowPassHz2;
        int state;
        bool operator==(const CrossoverSnapshot& o) const
        {
            return highPassHz1 == o.highPassHz1 && highPassHz2 == o.highPassHz2
                && lowPassHz1 == o.lowPassHz1 && lowPassHz2 == o.lowPassHz2 && state == o.state;
        }
    };

    Memento(int inputCount, QObject* parent = nullptr);

    // The remembered level of an input under a source: analogue sources (0, 1) one entry per
    // input; stereo sources (2..4) left for even, right for odd inputs. Out of range reads 0.0.
    float mixMemory(int source, int input) const;
    // Stores like mixMemory() reads; out-of-range arguments are ignored.
    void setMixMemory(int source, int input, float dB);

    const CrossoverSnapshot& normalSnapshot() const { return m_normal; }
    const CrossoverSnapshot& subSnapshot() const { return m_sub; }
    void setNormalSnapshot(const CrossoverSnapshot& s) { m_normal = s; }
    void setSubSnapshot(const CrossoverSnapshot& s) { m_sub = s; }

private:
    float* slot(int source, int input);

    QVector<float> m_analog[2];   // sources 0 "HIGH-IN" and 1 "LOW-IN"
    QVector<float> m_stereo[3];   // sources 2 "BT", 3 "SPDIF", 4 "DSD": left, right
    CrossoverSnapshot m_normal{20, 20, 20000, 20000, 3};
    CrossoverSnapshot m_sub{20, 20, 500, 500, 1};
};
