#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class DSPDevice;
class Memento;

// The single access point to the channel mementos, one per live output, and the relay of the
// output boxes' subwoofer switch to the crossover box.
class MementoManager : public QObject
{
    Q_OBJECT

public:
    // The mix memory follows the input source in the device's image; without a device it is
    // kept under source 0.
    MementoManager(int outputCount, int inputCount, const DSPDevice* device, QObject* parent = nullptr);
    ~MementoManager() override;

    int count() const { return m_mementos.size(); }
    // The memento of a channel, null outside 0 .. outputs-1.
    Memento* memento(int chn) const;

    // The remembered mix level of an input of a channel under the current input source.
    float mixMemory(int chn, int input) const;
    void setMixMemory(int chn, int input, float dB);

    // Called by an output box just before its channel switches to the subwoofer role, and just
    // before it switches back; the crossover box keeps its snapshot on the signal.
    void keepNormalCrossover(int chn) { emit saveNorMem(chn); }
    void keepSubCrossover(int chn) { emit saveSubMem(chn); }

signals:
    void saveNorMem(int chn);
    void saveSubMem(int chn);

private:
    int currentSource() const;

    QList<Memento*> m_mementos;
    QPointer<const DSPDevice> m_device;
};
