#pragma once

#include <QObject>
#include <QString>

// The processor model chosen at start-up. The choice fixes the numbers of inputs and outputs
// for the whole run; every part that builds channels reads them once, after the choice. The
// shell keeps one and builds for its choice.
class DevManager : public QObject
{
    Q_OBJECT

public:
    explicit DevManager(QObject* parent = nullptr);
    ~DevManager() override;

    int devType() const { return m_devType; }
    int inputCount() const { return m_inputCount; }
    int outputCount() const { return m_outputCount; }

    // Sets the type and both counts from the model table and emits DspDevChanged() on every
    // call, also when the type does not change. A type outside the table keeps the previous
    // counts but is still stored.
    void setDevType(int type);

    // The name of a model type ("MTQ-7B" ...); empty for a type without a name.
    static QString modelName(int type);
    // The identity code the processor of a model type reports; 0 for a type without one.
    static quint32 identityCode(int type);

signals:
    void DspDevChanged();

private:
    int m_devType = 0;
    int m_inputCount = 4;
    int m_outputCount = 6;
};
