#pragma once

#include "device/UCharBuffer.h"

#include <QStringList>

class HidBackend;
class VirtualHidBackend;
struct ProcessorModel;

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

// Installs and plugs a virtual processor that carries a tune file's scene for a model (its
// identity and channel counts; position 1 holds the same scene and is current), in place of
// the demo's or an earlier one: the window then edits the file as it would a processor, and
// nothing reaches the hardware. The device connection must let go of a real processor first.
void startOffline(const ProcessorModel& model, const UCharBuffer& scene);
// Whether the virtual processor installed carries a tune file.
bool offlineActive();

// Unplugs and removes the virtual processor (the demo's or a tune file's) and restores the HID
// access it replaced. Call after the device connection has let go of the device.
void stop();

// Whether a processor answers on the bus the virtual one stands in front of (the real HID
// access, or what a test installed before it): present, or present but refusing this user.
bool processorOnBus();

// The virtual processor of the running demo (null when none): for tests and diagnostics.
VirtualHidBackend* backend();

} // namespace demo

// True while the tool talks to the demo's virtual processor: the main window shows a mark.
// A tune file's virtual processor is not the demo (the window marks it otherwise).
bool demoActive();
