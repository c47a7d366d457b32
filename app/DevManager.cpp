#include "app/DevManager.h"

#include "device/ProcessorModels.h"
#include "model/DataManager.h"

namespace {

DevManager* g_devManager = nullptr;

} // namespace

DevManager* DevManager::instance()
{
    return g_devManager;
}

DevManager::DevManager(QObject* parent)
    : QObject(parent)
{
    if (!g_devManager)
        g_devManager = this;
}

DevManager::~DevManager()
{
    if (g_devManager == this)
        g_devManager = nullptr;
}

void DevManager::setDevType(int type)
{
    m_devType = type;
    if (const ProcessorModel* model = processorModel(type)) {
        m_inputCount = model->inputs;
        m_outputCount = model->outputs;
        // The facade answers the pages' questions about the model from now on.
        if (DataManager* dm = DataManager::instance())
            dm->setModel(model);
    }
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
