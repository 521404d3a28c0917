/*
 * Fills the program's capability slots with one object that turns each command into a line of text
 * for a callback. The constructor offers this object to the wanted slots and keeps what each slot
 * returns as a member, so the provisions live as long as the object does. Commands that carry an
 * argument add it after a space, with enums written as their number. Questions such as
 * Editor_IsOpen are not reported; they are answered from two public flags that the test sets.
 */
#pragma once

#include "shell/program.h"

#include <QString>

#include <functional>

namespace vodash::test {

// Stands in for every capability the shell reaches and reports each call by name ("Link_Stop",
// "DLG_Open 4"). A real capability made afterwards takes its slot over.
class RecordingRoles final : public WindowRole,
                             public SessionRole,
                             public LayoutRole,
                             public EditorRole,
                             public OscilloscopeRole,
                             public FormsRole {
public:
    // only: the names of the capabilities to stand in for ("window", "session", ...); all when
    // empty.
    RecordingRoles(Program& program, std::function<void(const QString&)> record,
                   QStringList only = {})
        : m_record(std::move(record)) {
        ProgramRoles& l = program.Roles;
        // An empty list selects every slot. Otherwise the slot's own name decides, so {"window",
        // "session"} fills two slots and leaves the other four for the test to provide.
        auto wanted = [&only](const auto& slot) {
            return only.isEmpty() || only.contains(slot.name());
        };
        // A slot that is not wanted is left untouched, and its provision member stays as
        // default-constructed.
        if (wanted(l.window))
            m_window = l.window.provide(*this);
        if (wanted(l.session))
            m_session = l.session.provide(*this);
        if (wanted(l.layout))
            m_layout = l.layout.provide(*this);
        if (wanted(l.editor))
            m_editor = l.editor.provide(*this);
        if (wanted(l.oscilloscope))
            m_oscilloscope = l.oscilloscope.provide(*this);
        if (wanted(l.forms))
            m_forms = l.forms.provide(*this);
    }

    // The two flags are the only state behind the questions; changing them reports nothing.
    bool editorOpen = false;
    bool recording = false;

    void Startup_Finish() override { m_record("Startup_Finish"); }
    void Relayout() override { m_record("Relayout"); }
    void Side_Form_Fit(int n) override { m_record("Side_Form_Fit " + QString::number(n)); }
    void Selection_Close() override { m_record("Selection_Close"); }
    void CloseMainWindow() override { m_record("CloseMainWindow"); }
    void Link_Start() override { m_record("Link_Start"); }
    void Link_Connect() override { m_record("Link_Connect"); }
    void Link_Stop() override { m_record("Link_Stop"); }
    void Link_Lost() override { m_record("Link_Lost"); }
    void Discovery_Start() override { m_record("Discovery_Start"); }
    // The command is written as its enum number, so expected texts depend on the order of
    // RcCommand.
    void RC_Queue_Add(RcCommand c) override { m_record("RC_Queue_Add " + QString::number(int(c))); }
    void RC_FreeSplitter() override { m_record("RC_FreeSplitter"); }
    void Align_FitBoth() override { m_record("Align_FitBoth"); }
    void ClearLayoutFile() override { m_record("ClearLayoutFile"); }
    void ResetToDefault() override { m_record("ResetToDefault"); }
    void Editor_Deferred() override { m_record("Editor_Deferred"); }
    void Editor_Answer() override { m_record("Editor_Answer"); }
    bool Editor_IsOpen() const override { return editorOpen; }
    void OSC_SaveFile() override { m_record("OSC_SaveFile"); }
    void OSC_DeleteFile() override { m_record("OSC_DeleteFile"); }
    void OSC_EnableButtons() override { m_record("OSC_EnableButtons"); }
    // One flag answers all three oscilloscope questions: a test cannot have a recording that is
    // unsaved but no longer running.
    bool OSC_Recording() const override { return recording; }
    bool OSC_Unsaved() const override { return recording; }
    bool OSC_Busy() const override { return recording; }
    void OSC_Sample() override { m_record("OSC_Sample"); }
    void OSC_LoadFile(const QString& path) override { m_record("OSC_LoadFile " + path); }
    void DLG_Open(DialogMode mode) override { m_record("DLG_Open " + QString::number(int(mode))); }
    void DLG_Close() override { m_record("DLG_Close"); }
    void OMR_Refresh() override { m_record("OMR_Refresh"); }

private:
    // Declared ahead of the provisions, so it is set before a slot can reach this object and
    // destroyed only after the provisions are gone.
    std::function<void(const QString&)> m_record;
    RoleSlot<WindowRole>::Provision m_window;
    RoleSlot<SessionRole>::Provision m_session;
    RoleSlot<LayoutRole>::Provision m_layout;
    RoleSlot<EditorRole>::Provision m_editor;
    RoleSlot<OscilloscopeRole>::Provision m_oscilloscope;
    RoleSlot<FormsRole>::Provision m_forms;
};

} // namespace vodash::test
