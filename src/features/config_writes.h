#pragma once

#include "core/stages.h"
#include "features/device_state.h"

#include <vector>

namespace vodash {

// What a button of the configuration form asks of the controller, apart from the form: the
// commands it queues, oldest first. A write leaves its setting's address and two bytes in the
// device state's write fields, where the queued command takes them from.
struct ConfigRequest {
    std::vector<RcCommand> queued;
    // The controller's answer is seen in the configuration read again kConfigReadBackMs later.
    bool readBack = false;
};
inline constexpr int kConfigReadBackMs = 2000;

// The fuel calculator page's button: a connected controller that has no calculator configured
// gets one; otherwise nothing is asked.
ConfigRequest FCC_Button(const DeviceState& d, bool linkActive);

// The software level sensor page's buttons: 0 asks for the current count to be cleared, 1
// clears the reference, 2 writes the reference typed, 3 moves the sensor on to its next state,
// or installs it once it has gone through them all.
ConfigRequest SWL_Button(DeviceState& d, int tag);

} // namespace vodash
