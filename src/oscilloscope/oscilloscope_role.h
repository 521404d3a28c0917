#pragma once

#include <QString>

namespace vodash {

// What the shell's event stages and message answers ask of the oscilloscopes (see
// shell/roles.h): the oscilloscope model plays this role itself.
class OscilloscopeRole {
public:
    virtual ~OscilloscopeRole() = default;
    virtual void OSC_SaveFile() = 0; // stage 19
    virtual void OSC_DeleteFile() = 0;
    virtual void OSC_EnableButtons() = 0;
    virtual bool OSC_Recording() const = 0;
    // A recording not yet kept or dropped (running, or its save question open): Close asks
    // first, and a close nobody answered keeps it.
    virtual bool OSC_Unsaved() const = 0;
    virtual bool OSC_Busy() const = 0; // recording or showing a file: no layout editor
    virtual void OSC_Sample() = 0;     // a recording takes a sample after general data
    virtual void OSC_LoadFile(const QString& path) = 0; // the file dialog chose a recording
};

} // namespace vodash
