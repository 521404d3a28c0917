#pragma once

namespace vodash {

// Program-wide flags: the state of the device link and of the program.
struct ProgramFlags {
    bool Link_Active = false;       // the connect script declared the link up; polling runs
    bool Link_Interrupted = false;  // the last link was lost, not refused
    bool Link_Behind = false;       // the window went behind others while reconnecting
    bool Reconnect_Pending = false; // stop at the next answer and connect anew
    bool Discovery_Pending = false; // stop at the next answer and start Bluetooth discovery
    bool Program_Running = false;   // false while starting and while closing
    bool Program_Closing = false;   // a termination was asked for: nothing may undo it
    bool RC_Strip_Built = false;    // the remote-control strip is on screen (gas level smoothing)
};

} // namespace vodash
