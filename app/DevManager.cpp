#include "app/DevManager.h"

#include <iterator>

namespace {

DevManager* g_devManager = nullptr;

struct ModelInfo
{
    const char* name;
    int inputs;
    int outputs;
    quint32 identity;
};

// Indexed by model type. Type 4 (8 inputs, 12 outputs) has no model of its own yet.
constexpr ModelInfo kModels[] = {
    {"MTQ-7B", 4, 6, 0x4600a101},
    {"MTQ-9D", 6, 8, 0x6800a102},
    {"MTQ-8C", 6, 8, 0x6800a103},
    {"MTQ-9E", 6, 10, 0x6a00a101},
    {"", 8, 12, 0},
};
constexpr int kModelCount = int(std::size(kModels));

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
    if (type >= 0 && type < kModelCount) {
        m_inputCount = kModels[type].inputs;
        m_outputCount = kModels[type].outputs;
    }
    emit DspDevChanged();
}

QString DevManager::modelName(int type)
{
    if (type < 0 || type >= kModelCount)
        return {};
    return QString::fromLatin1(kModels[type].name);
}

quint32 DevManager::identityCode(int type)
{
    if (type < 0 || type >= kModelCount)
        return 0;
    return kModels[type].identity;
}
