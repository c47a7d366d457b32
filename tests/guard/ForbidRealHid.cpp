// Linked into every test executable: from before main() on, an open through the real HID
// backend ends the test, so no test can reach a processor plugged into the machine.

#include "device/HidBackend.h"

namespace {

const bool g_realHidForbidden = [] {
    setRealHidForbidden(true);
    return true;
}();

} // namespace
