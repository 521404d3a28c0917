#pragma once

#include "shell/links.h"

namespace vodash {

class Program;

// The layout editor and the oscilloscope are not part of this version yet. Until they are, this
// stands in for them: nothing is open or recording, and a request that reaches one of them is
// reported in the log and otherwise does nothing.
class PendingCapabilities final : public EditorLink, public OscilloscopeLink {
public:
    explicit PendingCapabilities(Program& program);

    void Editor_Deferred() override;
    void Editor_Answer() override;
    bool Editor_IsOpen() const override { return false; }

    void OSC_SaveFile() override;
    void OSC_DeleteFile() override;
    void OSC_EnableButtons() override;
    bool OSC_Recording() const override { return false; }
    void OSC_Sample() override;

private:
    LinkSlot<EditorLink>::Provision m_editor;
    LinkSlot<OscilloscopeLink>::Provision m_oscilloscope;
};

} // namespace vodash
