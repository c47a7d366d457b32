/*
 * Keeps mix levels in memory per source and input, with one bounds-checked lookup, slot(), serving
 * both reading and writing.
 */
#include "model/Memento.h"

Memento::Memento(int inputCount, QObject* parent)
    : QObject(parent)
{
    const int inputs = qMax(0, inputCount);
    for (QVector<float>& v : m_analog)
        v = QVector<float>(inputs, 0.0f);
    for (QVector<float>& v : m_stereo)
        v = QVector<float>(2, 0.0f);
}

float* Memento::slot(int source, int input)
{
    if (input < 0)
        return nullptr;
    if (source == 0 || source == 1) {
        QVector<float>& v = m_analog[source];
        return input < v.size() ? &v[input] : nullptr;
    }
    // Only the input's parity counts here: source 3 with input 5 lands in m_stereo[1][1], shared
    // by all odd inputs.
    if (source >= 2 && source <= 4)
        return &m_stereo[source - 2][input & 1];
    return nullptr;
}

float Memento::mixMemory(int source, int input) const
{
    const float* p = const_cast<Memento*>(this)->slot(source, input);
    return p ? *p : 0.0f;
}

void Memento::setMixMemory(int source, int input, float dB)
{
    if (float* p = slot(source, input))
        *p = dB;
}
