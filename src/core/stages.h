#pragma once

namespace vodash {

// The event stages: deferred steps of the program, run one after another by the shell's event
// queue (each with the delay it was added with).
enum class Stage : int {
    StartupFinish = 1,      // the window is shown: finish start-up
    Relayout = 2,           // a size change has ended: rescale and refit
    MessageClose = 3,       // a message ends
    ProgramCloses = 4,      // "The program closes" is shown, then the program ends
    LinkStart = 5,          // a connection attempt starts
    LinkConnect = 6,        // the transport opens
    ConnectFailed = 7,      // "Failed to connect to device"
    ConnectSucceeded = 8,   // "Connection to device successful"
    DiscoveryStart = 9,     // Bluetooth discovery starts
    SideFormFit = 10,       // a side form takes its size (the form's number is the tag)
    Nothing = 11,           // runs nothing
    EditorDeferred = 12,    // the layout editor's deferred step
    SelectionClose = 13,    // the selection list closes
    ReadConfiguration = 14, // the configuration is read again through the script
    FreeSplitter = 15,      // the strip's splitter goes
    DialogClose = 16,       // the file dialog closes
    DialogOpenLoad = 17,    // the file dialog opens for loading a layout
    OptimalModeRefresh = 18,
    OscilloscopeSave = 19, // the oscilloscope's recording is written
};

// The kinds of message the overlay shows: each decides the buttons, how long the message stays
// and what follows when it ends by itself.
enum class MsgKind : int {
    None = 0,
    Connected = 2,          // "Connection to device successful"
    Saved = 3,              // "The current general data location has been saved."
    Error = 5,              // OK, stays until answered
    Notice = 7,             // OK, 2 s
    OldVersion = 20,        // the program closes when it ends
    ProgramCloses = 21,     // the main window closes when it ends
    Connecting = 22,        // Cancel; the link is lost when it ends
    Interrupted = 23,       // the link is lost when it ends
    ConnectFailed = 24,     // with automatic connection, a new attempt follows
    FitScreen = 25,         // Yes, No
    ClearLayout = 26,       // Yes, No
    SaveBeforeDefault = 27, // Yes, No
    SaveBeforeLoad = 29,    // Yes, No
    EditorQuestion = 30,    // Yes, No
    OscilloscopeSave = 31,  // Yes, No
};

// The remote-control commands the user interface queues for the controller; each runs as a
// short command script between two polling requests.
enum class RcCommand : int {
    ModeButton = 1,          // the strip's button: gas or diesel
    WriteSetting = 5,        // write enable, then a write of one setting
    ReadValue = 6,           // one value asked for
    ReadConfiguration = 7,   // the configuration read again
    ConfigureCalculator = 8, // the fuel calculator configured
};

// What the file dialog opens for.
enum class DialogMode : int {
    SaveThenDefault = 2, // save the layout, then the default layout
    SaveLayout = 3,
    LoadLayout = 4,
    SaveThenLoad = 5, // save the layout, then load another
    LoadOscilloscope = 6,
};

} // namespace vodash
