#include "device/ProcessorModels.h"

#include <iterator>

namespace {

// Indexed by model type.
constexpr ProcessorModel kModels[] = {
    {"MTQ-7B", 4, 6, 0x4600a101},
    {"MTQ-9D", 6, 8, 0x6800a102},
    {"MTQ-8C", 6, 8, 0x6800a103},
    {"MTQ-9E", 6, 10, 0x6a00a101},
    {"", 8, 12, 0},
};

} // namespace

const ProcessorModel* processorModel(int type)
{
    if (type < 0 || type >= int(std::size(kModels)))
        return nullptr;
    return &kModels[type];
}
