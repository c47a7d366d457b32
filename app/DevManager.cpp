/*
 * Turns a model type into its channel counts, name and identity code through the processor table,
 * and announces each choice to the connected objects.
 */
#include "app/DevManager.h"

#include "device/ProcessorModels.h"

DevManager::DevManager(QObject* parent)
    : QObject(parent)
{
}

DevManager::~DevManager() = default;

void DevManager::setDevType(int type)
{
    m_devType = type;
    if (const ProcessorModel* model = processorModel(type)) {
        m_inputCount = model->inputs;
        m_outputCount = model->outputs;
    }
    // Comes last, so directly connected slots already read the new type and counts.
    emit DspDevChanged();
}

QString DevManager::modelName(int type)
{
    const ProcessorModel* model = processorModel(type);
    return model ? QString::fromLatin1(model->name) : QString();
}

quint32 DevManager::identityCode(int type)
{
    const ProcessorModel* model = processorModel(type);
    return model ? model->modelWord : 0;
}
