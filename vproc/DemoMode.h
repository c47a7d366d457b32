#pragma once

#include <QStringList>

class VirtualHidBackend;

// Lets the tool run without hardware: when no processor is on the bus (or when asked to),
// the virtual processor is installed behind the HID seam, seeded with a demo tuning and
// plugged in, and the rest of the tool cannot tell it from a real one. All functions run on
// the GUI thread, after the model has been chosen and before the device connection starts.
namespace demo {

enum class Choice {
    Auto,     // demo only when no processor is present
    Always,   // demo even when a processor is present ("--demo", TUVO_DEMO=1)
    Never,    // never ("--no-demo", TUVO_DEMO=0)
};

// The choice the command line makes ("--demo" or "--no-demo"), else the environment
// variable TUVO_DEMO ("1" or "0"), else Auto.
Choice choiceFrom(const QStringList& arguments);

// Whether a processor answers on the bus: present, or present but refusing this user (then
// the tool's own hint about permissions should be seen, not the demo).
bool processorPresent();

// Installs, seeds and plugs the virtual processor for this model when the choice calls for
// it; returns whether the demo is active. Does nothing more once it is active. With the
// environment variable TUVO_DEMO_LOADER=1 the processor starts in its firmware loader, as an
// upgrade that did not finish leaves it.
bool start(int modelType, int inputCount, int outputCount, Choice choice);

// Unplugs and removes the virtual processor and restores the real HID access. Call after the
// device connection has let go of the device.
void stop();

// The virtual processor of the running demo (null when none): for tests and diagnostics.
VirtualHidBackend* backend();

} // namespace demo

// True while the tool talks to the virtual processor: the main window shows a mark.
bool demoActive();
