#include "protocol/script_runner.h"

#include "protocol/rc_queue.h"

#include <array>

namespace vodash {

ScriptRunner::ScriptRunner(RcQueue& queue, Hooks hooks)
    : m_queue(queue), m_hooks(std::move(hooks)) {}

void ScriptRunner::Script_Add(int element) {
    ++Script_Pos;
    set(Script_Pos, element);
}

void ScriptRunner::load(std::initializer_list<int> elements) {
    Script_Pos = 0;
    for (int e : elements)
        Script_Add(e);
    Script_Pos = 1;
}

namespace {
// The four mode scripts (a mode request, then the answer and the end): loaded by number, and
// queued from the user interface as commands 1 to 4.
constexpr std::array<std::array<int, 3>, 4> kModeScripts{{
    {10, 3, 4},
    {11, 3, 4},
    {12, 3, 4},
    {13, 3, 4},
}};
} // namespace

void ScriptRunner::loadMode(int index) {
    const auto& script = kModeScripts[size_t(index)];
    load({script[0], script[1], script[2]});
}

void ScriptRunner::Script_Load(int number) {
    if (number >= 0 && number <= 3)
        loadMode(number);
    else if (number == 4)
        load({41, 43, 200, 0, 1}); // polling, for as long as the link lasts
}

void ScriptRunner::Command_Load(int command) {
    switch (command) {
    case 1:
    case 2:
    case 3:
    case 4:
        loadMode(command - 1);
        break;
    case 5:
        load({21, 23, 3, 4});
        break;
    case 6:
        load({22, 3, 4});
        break;
    case 7:
        load({44, 3, 4});
        break;
    case 8:
        load({201, 4, 53, 21, 23, 203, 4, 55, 21, 23, 41, 43, 202, 3, 54, 22, 45, 3, 4});
        break;
    default:
        break;
    }
}

void ScriptRunner::Connect_Start() {
    load({40, 41, 42, 20, 44, 3, 4});
    Script_Pos = 0;
    Script_Run();
}

void ScriptRunner::Script_Run() {
    Script_Stop = false;
    // A pass that never builds a request (a script without one, or a position that runs off
    // the store) must not hang the program: give up after a generous number of elements.
    for (int guard = 0; !Script_Stop && guard < 100000; ++guard) {
        ++Script_Pos;
        if (!valid(Script_Pos)) {
            Script_Error();
            Script_Pos = 0;
            break;
        }
        const int p = Script_Pos;
        const int e = at(p);
        bool dispatchNow = true;
        switch (e) {
        case 0:
            Script_Pos = at(p + 1);
            break;
        case 1:
            Script_Pos = p + at(p + 1);
            break;
        case 2: {
            const int b = at(p + 1), m = at(p + 2), c = at(p + 3);
            if (c < m) {
                set(p + 3, c + 1);
                Script_Pos = p - b;
            } else {
                set(p + 3, 0);
                Script_Pos = p + 4;
            }
            break;
        }
        case 3: {
            Script_Pos = p + 1;
            const int k = at(p + 1);
            if (k < 0 || k > 4) {
                Script_Error(); // the pass ends; the next one goes on after the operand
                dispatchNow = false;
            } else {
                Script_Load(k);
            }
            break;
        }
        default:
            break;
        }
        if (dispatchNow)
            dispatch();
    }
    Script_Stop = false;
}

void ScriptRunner::dispatch() {
    const int e = at(Script_Pos);
    if (e >= 10 && e <= 199) {
        if (!m_hooks.Request_Build || !m_hooks.Request_Build(e))
            Script_Error();
    } else if (e == 200) {
        const int command = m_queue.RC_Queue_Take();
        if (command >= 1 && command <= 8) {
            Command_Load(command);
            Script_Pos = 0;
        }
    } else if (e >= 201 && e <= 255) {
        condition(e);
    } else {
        Script_Error();
    }
}

void ScriptRunner::condition(int value) {
    const int p = Script_Pos;
    bool known = true;
    const bool holds = m_hooks.Condition ? m_hooks.Condition(value, &known) : true;
    Script_Pos = p + 1;
    if (!known) {
        Script_Error(); // an unknown condition counts as one that holds
        return;
    }
    if (!holds)
        Script_Pos = p + 1 + at(p + 1) - 1;
}

void ScriptRunner::Script_Back(int n) {
    Script_Pos -= n;
    if (Script_Pos > 0)
        Script_Pos -= 1;
    if (Script_Pos < 0)
        Script_Pos = 0;
    Script_Run();
    if (m_hooks.Answer_Wait_Clear)
        m_hooks.Answer_Wait_Clear();
}

void ScriptRunner::Script_Error() {
    if (m_errorShown)
        return;
    m_errorShown = true;
    const QString text = QStringLiteral("Error Script\n\rScript number : %1\n\rScript : %2")
                             .arg(Script_Pos)
                             .arg(at(Script_Pos));
    if (m_hooks.Error_Box)
        m_hooks.Error_Box(text);
}

} // namespace vodash
