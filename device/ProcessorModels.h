#pragma once

#include <QtGlobal>

// A processor model the user can choose at start-up: it fixes the numbers of inputs and
// outputs for the whole run, and names the identity code the processor reports.
struct ProcessorModel {
    const char* name;    // empty for a configuration without a model of its own
    int inputs;
    int outputs;
    quint32 identity;    // 0 when no processor reports it
};

// The model of a type 0..4, null for any other. Type 4 (8 inputs, 12 outputs) has no name
// and no identity yet.
const ProcessorModel* processorModel(int type);
