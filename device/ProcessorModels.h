#pragma once

#include <QStringView>
#include <QtGlobal>

#include <vector>

// The processor on its USB cable, whatever the model.
constexpr quint16 ProcessorVendorId = 0x2018;
constexpr quint16 ProcessorProductId = 0x0101;

// Crossover filter families, by the index their code in the image carries.
enum CrossoverFamily { Butterworth = 0, Bessel = 1, Linkwitz = 2 };

// Sets of crossover slopes (bit n - 1 = filter order n, 6·n dB/oct) and of families (bit t).
constexpr quint8 AllSlopes = 0xFF;        // 6, 12, ... 48 dB/oct
constexpr quint8 EvenSlopes = 0xAA;       // 12, 24, 36, 48 dB/oct
constexpr quint8 AllFamilies = 0x07;
constexpr quint8 ButterworthOnly = 0x01;

// The pictures on the model choice at start-up, left to right: its background has room for
// this many, and a model offered at a position beyond them could never be chosen.
constexpr int ModelPanelPlaces = 4;

// Every fact the tool knows of one processor model; nothing elsewhere keys on a model type or
// a channel count. Models the user can choose at start-up carry a model type and their channel
// counts; the others are only named in the version text.
struct ProcessorModel {
    const char* name;        // as the version text and the model choice show it; empty for none
    quint32 modelWord;       // the identity code its processor reports in the image; 0 for none
    int type;                // the model type chosen at start-up, -1 when it cannot be chosen
    int inputs;
    int outputs;
    int panelPosition;       // its picture on the model choice (0 .. ModelPanelPlaces - 1), -1 when not offered
    quint8 slopes;           // crossover slopes it offers
    quint8 families;         // crossover families it offers
    int subwooferOutputs;    // how many of the last outputs can be switched to a subwoofer
    // What the user is told when this model is connected while another one was chosen; the
    // chosen model's name follows it. A catalogue entry of the main window; null for a model
    // that cannot be chosen.
    const char* mismatchText;

    constexpr bool isSelectable() const { return type >= 0; }
    constexpr bool isNamed() const { return name[0] != '\0'; }
    // The lowest slope order it offers (1 = 6 dB/oct), 0 when it offers none.
    constexpr int lowestOrder() const
    {
        for (int order = 1; order <= 8; ++order) {
            if (offersSlope(order))
                return order;
        }
        return 0;
    }

    constexpr bool offersSlope(int order) const { return order >= 1 && order <= 8 && (slopes >> (order - 1)) & 1; }
    // The filter order `steps` offered slopes steeper (negative: shallower) than `order`,
    // where 0 (off) sits below the shallowest; it stops at off and at the steepest offered.
    constexpr int steppedOrder(int order, int steps) const
    {
        int now = order < 0 ? 0 : order > 8 ? 8 : order;
        for (; steps > 0; --steps) {
            int next = now + 1;
            while (next <= 8 && !offersSlope(next))
                ++next;
            if (next > 8)
                break;
            now = next;
        }
        for (; steps < 0; ++steps) {
            int next = now - 1;
            while (next >= 1 && !offersSlope(next))
                --next;
            now = next < 1 ? 0 : next;
        }
        return now;
    }
    constexpr bool offersFamily(int family) const { return family >= 0 && family <= 2 && (families >> family) & 1; }
};

// The model of a type 0..4, null for any other. Type 4 (8 inputs, 12 outputs) has no name
// and no identity yet.
const ProcessorModel* processorModel(int type);
// The model whose processor reports this identity code; null for an unknown or zero code.
const ProcessorModel* processorModelForWord(quint32 modelWord);
// The first selectable model with these channel counts; null when none has them.
const ProcessorModel* processorModelForCounts(int inputs, int outputs);
// Every selectable model with these channel counts, by type: a scene file names only its
// counts, which two models may share.
std::vector<const ProcessorModel*> processorModelsForCounts(int inputs, int outputs);
// The model offered at a picture of the model choice (0-based); null where none is offered.
const ProcessorModel* processorModelAtPosition(int position);
// The model name the version text shows for an identity code: the family name for a code
// no model of this table reports.
const char* processorModelName(quint32 modelWord);
// The models the user can choose that have a name, by type: the ones a processor on the cable
// can be checked against.
std::vector<const ProcessorModel*> namedSelectableModels();
// Whether a processor's version text names a model of this family at all.
bool isFamilyVersionText(QStringView versionText);
