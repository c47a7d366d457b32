#pragma once

#include <QtGlobal>

class VirtualProcessor;

// A selectable processor model as the demo presents it.
struct DemoModel {
    int type;
    const char* name;
    quint32 modelCode;
    int inputCount;
    int outputCount;
};

// Puts a tasteful tuning into a virtual processor, so that someone trying the tool without
// hardware sees curves and panels with content: the model's identity, crossovers that suit
// each speaker role, a few gentle equaliser moves, time alignment, and three stored scenes.
class DemoSeed
{
public:
    static constexpr quint32 FirmwareVersion = 0x00020104;   // V2.1.4

    // The model of a type 0..3; null for any other.
    static const DemoModel* model(int type);

    // Seeds p; the model type decides the identity word (an unknown type keeps p's).
    static void apply(VirtualProcessor& p, int modelType);
};
