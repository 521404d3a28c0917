#pragma once

#include "core/stages.h"
#include "settings/settings.h"

#include <QString>

namespace vodash {

// What the conversation needs from the rest of the program: the link lifecycle, the shell's
// stages and messages, and the follow-ups of a decoded answer.
class ConversationHost {
public:
    virtual ~ConversationHost() = default;
    virtual void Link_Up() = 0;
    virtual void Link_Stop() = 0;
    virtual void Link_Start() = 0;
    // The link fell silent (or spoke only noise) while up: it was lost, not refused, and the
    // user is told once.
    virtual void Link_Interrupted() = 0;
    virtual void Event_Add(Stage stage, int delayMs) = 0;
    virtual void MSG_Show(const QString& key, MsgKind kind, ColItem color) = 0;
    // A message of kind 20 or 21 is up: the program is closing and the conversation stops.
    virtual bool closingMessageShown() const = 0;
    virtual void ComPort_Error() = 0;
    virtual void Exchange_Progress(int value) = 0;
    // The few reports that are plain boxes rather than overlay messages; never blocking.
    virtual void Plain_Message(const QString& text) = 0;
    virtual void IND_Identity() = 0;
    virtual void Config_Changed() = 0;
    // After a general-data answer is decoded and the level sensors evaluated: the strip's
    // lamps, the display refresh, the status indicators and the oscilloscope, in that order.
    virtual void General_Decoded(quint8 statusByte) = 0;
    virtual bool RC_Strip_Exists() const = 0;
};

} // namespace vodash
