#pragma once

#include <QString>

// How tuvo-cli reaches the processor.
struct SessionOptions {
    int modelType = -1;      // the model asked for with --model, -1 for whichever is connected
    bool demo = false;       // the virtual processor instead of the USB bus
    QString demoState;       // where the virtual processor is kept between runs (empty: nowhere)
    QString demoModel;       // the model the virtual processor plays (empty: --model or MTQ-7B)
    QString demoFault;       // test hook: "unplugged", "denied", "silent", "loader" (the processor
                             // waits in its loader), "flash" (a flash word reads back wrong) or
                             // "pulled-in-image" (the cable goes during an upgrade's image)
    int demoLatencyUs = -1;  // test hook: the virtual link's latency each way (-1: the demo's own)
    bool quiet = false;      // no progress lines
};
