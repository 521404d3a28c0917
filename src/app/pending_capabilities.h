#pragma once

#include "shell/links.h"

namespace vodash {

class Program;

// The oscilloscope is not part of this version yet. Until it is, this stands in for it: nothing
// is recording, and a request that reaches it is reported in the log and otherwise does nothing.
class PendingCapabilities final : public OscilloscopeLink {
public:
    explicit PendingCapabilities(Program& program);

    void OSC_SaveFile() override;
    void OSC_DeleteFile() override;
    void OSC_EnableButtons() override;
    bool OSC_Recording() const override { return false; }
    void OSC_Sample() override;

private:
    LinkSlot<OscilloscopeLink>::Provision m_oscilloscope;
};

} // namespace vodash
