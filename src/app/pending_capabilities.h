#pragma once

#include "shell/links.h"

namespace vodash {

class Program;

// The oscilloscope and the settings and feature forms are not part of this version yet. Until
// they are, this stands in for them: nothing is recording, and a request that reaches one of
// them is reported in the log and otherwise does nothing.
class PendingCapabilities final : public OscilloscopeLink, public FormsLink {
public:
    explicit PendingCapabilities(Program& program);

    void OSC_SaveFile() override;
    void OSC_DeleteFile() override;
    void OSC_EnableButtons() override;
    bool OSC_Recording() const override { return false; }
    void OSC_Sample() override;

    void DLG_Open(DialogMode mode) override;
    void DLG_Close() override;
    void OMR_Refresh() override;

private:
    LinkSlot<OscilloscopeLink>::Provision m_oscilloscope;
    LinkSlot<FormsLink>::Provision m_forms;
};

} // namespace vodash
