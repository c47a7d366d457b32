#include "device/ProcessorModels.h"

namespace {

// Every model this tool knows, the selectable ones first.
constexpr ProcessorModel kModels[] = {
    // name, model word, type, inputs, outputs, panel position, slopes, families
    {"MTQ-7B", 0x4600A101, 0, 4, 6, 0, EvenSlopes, ButterworthOnly},
    {"MTQ-9D", 0x6800A102, 1, 6, 8, 1, AllSlopes, AllFamilies},
    {"MTQ-8C", 0x6800A103, 2, 6, 8, 3, AllSlopes, AllFamilies},
    {"MTQ-9E", 0x6A00A101, 3, 6, 10, 2, AllSlopes, AllFamilies},
    {"", 0, 4, 8, 12, -1, AllSlopes, AllFamilies},
    {"KSL-7A", 0x22EDA101, -1, 0, 0, -1, AllSlopes, AllFamilies},
    {"ULMAR S-3 PRO", 0x6800A001, -1, 0, 0, -1, AllSlopes, AllFamilies},
    {"ULMAR T-5", 0x6800A002, -1, 0, 0, -1, AllSlopes, AllFamilies},
    {"PEX-11", 0x6800AA01, -1, 0, 0, -1, AllSlopes, AllFamilies},
    {"PEX-12", 0x6800AB01, -1, 0, 0, -1, AllSlopes, AllFamilies},
    {"PEX-13", 0x6800AB02, -1, 0, 0, -1, AllSlopes, AllFamilies},
    {"ULMAR S-5 PRO", 0x6C00A001, -1, 0, 0, -1, AllSlopes, AllFamilies},
};

constexpr const char* FamilyName = "LUMO";

template <typename Match>
const ProcessorModel* findModel(Match match)
{
    for (const ProcessorModel& model : kModels) {
        if (match(model))
            return &model;
    }
    return nullptr;
}

} // namespace

const ProcessorModel* processorModel(int type)
{
    if (type < 0)
        return nullptr;
    return findModel([type](const ProcessorModel& m) { return m.type == type; });
}

const ProcessorModel* processorModelForWord(quint32 modelWord)
{
    if (modelWord == 0)
        return nullptr;
    return findModel([modelWord](const ProcessorModel& m) { return m.modelWord == modelWord; });
}

const ProcessorModel* processorModelAtPosition(int position)
{
    if (position < 0)
        return nullptr;
    return findModel([position](const ProcessorModel& m) { return m.panelPosition == position; });
}

const char* processorModelName(quint32 modelWord)
{
    const ProcessorModel* model = processorModelForWord(modelWord);
    return model && model->name[0] ? model->name : FamilyName;
}
