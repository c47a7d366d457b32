#pragma once

#include <QtGlobal>

class VirtualProcessor;

// Puts a tasteful tuning into a virtual processor, so that someone trying the tool without
// hardware sees curves and panels with content: the model's identity, crossovers that suit
// each speaker role, a few gentle equaliser moves, time alignment, and three stored scenes.
class DemoSeed
{
public:
    static constexpr quint32 FirmwareVersion = 0x00020104;   // V2.1.4

    // Seeds p; the model type decides the identity word (a type without one keeps p's).
    static void apply(VirtualProcessor& p, int modelType);
};
