/*
 * Holds the constant table of processor models and answers questions about it by linear search,
 * handing out pointers into the table that stay valid for the whole run and must not be deleted. A
 * row that lacks a fact carries a sentinel, 0 for the identity code and -1 for type and position,
 * so lookups by these keys turn the sentinels away before searching. Compile-time checks keep the
 * remaining keys unique, which makes those lookups unambiguous.
 */
#include "device/ProcessorModels.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// What the main window says when a chosen model meets another one (the catalogues key on each
// whole text, in the main window's context).
constexpr const char* Mismatch7B = QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-7B, The device selected by UI is ");
constexpr const char* Mismatch9D = QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-9D, The device selected by UI is ");
constexpr const char* Mismatch8C = QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-8C, The device selected by UI is ");
constexpr const char* Mismatch9E = QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-9E, The device selected by UI is ");

// Every model this tool knows, the selectable ones first.
constexpr ProcessorModel kModels[] = {
    // name, model word, type, inputs, outputs, panel position, slopes, families,
    // subwoofer outputs, mismatch text
    {"MTQ-7B", 0x4600A101, 0, 4, 6, 0, EvenSlopes, ButterworthOnly, 2, Mismatch7B},
    {"MTQ-9D", 0x6800A102, 1, 6, 8, 1, AllSlopes, AllFamilies, 1, Mismatch9D},
    {"MTQ-8C", 0x6800A103, 2, 6, 8, 3, AllSlopes, AllFamilies, 1, Mismatch8C},
    {"MTQ-9E", 0x6A00A101, 3, 6, 10, 2, AllSlopes, AllFamilies, 1, Mismatch9E},
    {"", 0, 4, 8, 12, -1, AllSlopes, AllFamilies, 1, nullptr},
    {"KSL-7A", 0x22EDA101, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
    {"ULMAR S-3 PRO", 0x6800A001, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
    {"ULMAR T-5", 0x6800A002, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
    {"PEX-11", 0x6800AA01, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
    {"PEX-12", 0x6800AB01, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
    {"PEX-13", 0x6800AB02, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
    {"ULMAR S-5 PRO", 0x6C00A001, -1, 0, 0, -1, AllSlopes, AllFamilies, 0, nullptr},
};
constexpr int kModelCount = int(std::size(kModels));

// The version text of a processor of this family names one of these.
constexpr const char* kFamilyPrefixes[] = {"KSL", "MTQ"};

// The table's invariants, checked by the compiler: a row that breaks one does not build.
constexpr bool uniqueIdentities()
{
    // Sentinels are exempt from the comparison: seven rows share type -1 and eight share position
    // -1.
    for (int i = 0; i < kModelCount; ++i) {
        for (int j = i + 1; j < kModelCount; ++j) {
            if (kModels[i].modelWord != 0 && kModels[i].modelWord == kModels[j].modelWord)
                return false;
            if (kModels[i].type >= 0 && kModels[i].type == kModels[j].type)
                return false;
            if (kModels[i].panelPosition >= 0 && kModels[i].panelPosition == kModels[j].panelPosition)
                return false;
        }
    }
    return true;
}

constexpr bool offeredOnThePanel()
{
    for (const ProcessorModel& m : kModels) {
        if (m.panelPosition < -1 || m.panelPosition >= ModelPanelPlaces)
            return false;
    }
    return true;
}

constexpr bool selectableModelsComplete()
{
    // The index is needed because it must equal the type: the nameless model is row 4 and type 4.
    // A row with type -1 put ahead of it would shift the index and stop the build.
    for (int i = 0; i < kModelCount; ++i) {
        const ProcessorModel& m = kModels[i];
        if (!m.isSelectable())
            continue;
        // Types count from 0 without a gap, the selectable models first.
        if (m.type != i)
            return false;
        if (m.inputs < 2 || m.inputs > 8 || m.outputs < 2 || m.outputs > 12 || m.inputs % 2 || m.outputs % 2)
            return false;
        // Subwoofer outputs count back from the last output, so more of them than outputs would
        // reach below the first.
        if (m.subwooferOutputs < 1 || m.subwooferOutputs > m.outputs)
            return false;
        if (m.lowestOrder() == 0 || !m.offersFamily(Butterworth))
            return false;
        // A named model can be told apart on the cable, and named in a mismatch.
        if (m.isNamed() != (m.modelWord != 0) || m.isNamed() != (m.mismatchText != nullptr))
            return false;
    }
    return true;
}

static_assert(uniqueIdentities(), "model types, identity codes and picture positions must be unique");
static_assert(offeredOnThePanel(), "a model's picture position must be one of the ModelPanelPlaces, or -1");
static_assert(selectableModelsComplete(), "a selectable model needs its counts, slopes and texts in range");

constexpr const char* FamilyName = "LUMO";

// The first hit in table order wins; selectable rows come first, so among several matches the
// lowest type is returned.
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
    // Without this, -1 would match KSL-7A, the first row that cannot be chosen.
    if (type < 0)
        return nullptr;
    return findModel([type](const ProcessorModel& m) { return m.type == type; });
}

const ProcessorModel* processorModelForWord(quint32 modelWord)
{
    // Searching for 0 would return the nameless model, which has no identity code.
    if (modelWord == 0)
        return nullptr;
    return findModel([modelWord](const ProcessorModel& m) { return m.modelWord == modelWord; });
}

const ProcessorModel* processorModelForCounts(int inputs, int outputs)
{
    // MTQ-9D and MTQ-8C share 6 inputs and 8 outputs, and the search stops at MTQ-9D. The
    // isSelectable() test keeps 0 and 0 from matching the rows without counts.
    return findModel([inputs, outputs](const ProcessorModel& m) {
        return m.isSelectable() && m.inputs == inputs && m.outputs == outputs;
    });
}

std::vector<const ProcessorModel*> processorModelsForCounts(int inputs, int outputs)
{
    std::vector<const ProcessorModel*> models;
    for (const ProcessorModel& model : kModels) {
        // The nameless model is left out, so 8 and 12 give an empty list here, although
        // processorModelForCounts() finds a row for them.
        if (model.isSelectable() && model.isNamed() && model.inputs == inputs && model.outputs == outputs)
            models.push_back(&model);
    }
    return models;
}

const ProcessorModel* processorModelAtPosition(int position)
{
    // Position -1 would match the nameless model. Positions are not types: position 2 gives
    // MTQ-9E, whose type is 3.
    if (position < 0)
        return nullptr;
    return findModel([position](const ProcessorModel& m) { return m.panelPosition == position; });
}

const char* processorModelName(quint32 modelWord)
{
    const ProcessorModel* model = processorModelForWord(modelWord);
    // The null test must come before the name is read; code 0 also ends at the family name.
    return model && model->name[0] ? model->name : FamilyName;
}

std::vector<const ProcessorModel*> namedSelectableModels()
{
    std::vector<const ProcessorModel*> models;
    for (const ProcessorModel& model : kModels) {
        if (model.isSelectable() && model.isNamed())
            models.push_back(&model);
    }
    return models;
}

bool isFamilyVersionText(QStringView versionText)
{
    // A prefix counts anywhere in the text, but only in capitals; an empty text gives false.
    for (const char* prefix : kFamilyPrefixes) {
        if (versionText.contains(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Stepping through the slopes of a model without the odd orders skips them, and stops at off
// and at the steepest.
constexpr ProcessorModel EvenSlopeProbe{"", 0, -1, 0, 0, -1, EvenSlopes, ButterworthOnly, 0, nullptr};
// 0xAA offers orders 2, 4, 6 and 8. Two steps up from 4 pass 6 and reach 8; five down from 6 pass
// 4 and 2, reach 0 and stay there. Order 1 is not offered but may be a start: up gives 2, down
// gives 0.
static_assert(EvenSlopeProbe.steppedOrder(0, 1) == 2 && EvenSlopeProbe.steppedOrder(4, 2) == 8
                  && EvenSlopeProbe.steppedOrder(8, 1) == 8 && EvenSlopeProbe.steppedOrder(2, -1) == 0
                  && EvenSlopeProbe.steppedOrder(1, -1) == 0 && EvenSlopeProbe.steppedOrder(1, 1) == 2
                  && EvenSlopeProbe.steppedOrder(6, -5) == 0,
              "stepping through offered slopes");
