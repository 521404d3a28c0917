#pragma once

#include "core/stages.h"
#include "oscilloscope/oscilloscope_role.h"

#include <QString>
#include <QStringList>

namespace vodash {

// What the shell's event stages and message answers ask of the capabilities built above it: the
// role each plays for the shell (not to be confused with the device link). Each capability
// implements its role and provides it to the program for as long as it lives
// (`RoleSlot::Provision`); the program checks at start-up that every one is there.

// The main window.
class WindowRole {
public:
    virtual ~WindowRole() = default;
    virtual void Startup_Finish() = 0;          // stage 1
    virtual void Relayout() = 0;                // stage 2
    virtual void Side_Form_Fit(int number) = 0; // stage 10, side-form number
    virtual void Selection_Close() = 0;         // stage 13
    virtual void CloseMainWindow() = 0;         // end of "The program closes"
};

// The connection session: the lifecycle and its command queue.
class SessionRole {
public:
    virtual ~SessionRole() = default;
    virtual void Link_Start() = 0;                    // stage 5, header Connect button
    virtual void Link_Connect() = 0;                  // stage 6
    virtual void Link_Stop() = 0;                     // Cancel on the connecting message
    virtual void Link_Lost() = 0;                     // end of the connecting/interrupted messages
    virtual void Discovery_Start() = 0;               // stage 9
    virtual void RC_Queue_Add(RcCommand command) = 0; // stage 14
};

// The boxes and the strip.
class LayoutRole {
public:
    virtual ~LayoutRole() = default;
    virtual void RC_FreeSplitter() = 0; // stage 15
    virtual void Align_FitBoth() = 0;   // "fit the boxes?" answered Yes
    virtual void ClearLayoutFile() = 0; // "clear the layout?" answered Yes
    virtual void ResetToDefault() = 0;  // "restore the defaults?" answered No
};

// The layout editor.
class EditorRole {
public:
    virtual ~EditorRole() = default;
    virtual void Editor_Deferred() = 0; // stage 12
    virtual void Editor_Answer() = 0;   // the editor's question answered Yes
    virtual bool Editor_IsOpen() const = 0;
};

// The settings and feature forms.
class FormsRole {
public:
    virtual ~FormsRole() = default;
    virtual void DLG_Open(DialogMode mode) = 0; // stage 17 and message answers
    virtual void DLG_Close() = 0;               // stage 16
    virtual void OMR_Refresh() = 0;             // stage 18
};

// One capability's place in the program: empty until the capability provides itself, and
// empty again when it goes, so nothing is left pointing at an object that is gone.
template <typename Interface> class RoleSlot {
public:
    explicit RoleSlot(const char* name) : m_name(name) {}
    RoleSlot(const RoleSlot&) = delete;
    RoleSlot& operator=(const RoleSlot&) = delete;

    // Held by the implementing object: the slot points at it while the provision lives.
    class [[nodiscard]] Provision {
    public:
        Provision() = default;
        Provision(RoleSlot& slot, Interface& impl) : m_slot(&slot), m_impl(&impl) {
            slot.m_impl = &impl;
        }
        Provision(Provision&& o) noexcept : m_slot(o.m_slot), m_impl(o.m_impl) {
            o.m_slot = nullptr;
        }
        Provision& operator=(Provision&& o) noexcept {
            if (this != &o) {
                release();
                m_slot = o.m_slot;
                m_impl = o.m_impl;
                o.m_slot = nullptr;
            }
            return *this;
        }
        ~Provision() { release(); }

    private:
        // A slot another object has taken since is left to that object.
        void release() {
            if (m_slot && m_slot->m_impl == m_impl)
                m_slot->m_impl = nullptr;
            m_slot = nullptr;
        }
        RoleSlot* m_slot = nullptr;
        Interface* m_impl = nullptr;
    };

    Provision provide(Interface& impl) { return Provision(*this, impl); }
    Interface* get() const { return m_impl; }
    QString name() const { return QString::fromLatin1(m_name); }

private:
    const char* m_name;
    Interface* m_impl = nullptr;
};

// Every capability the shell reaches.
struct ProgramRoles {
    RoleSlot<WindowRole> window{"window"};
    RoleSlot<SessionRole> session{"session"};
    RoleSlot<LayoutRole> layout{"layout"};
    RoleSlot<EditorRole> editor{"editor"};
    RoleSlot<OscilloscopeRole> oscilloscope{"oscilloscope"};
    RoleSlot<FormsRole> forms{"forms"};

    // The names of the capabilities nobody provides (empty when the program is complete).
    QStringList missing() const {
        QStringList out;
        auto check = [&out](const auto& slot) {
            if (!slot.get())
                out << slot.name();
        };
        check(window);
        check(session);
        check(layout);
        check(editor);
        check(oscilloscope);
        check(forms);
        return out;
    }
};

} // namespace vodash
