#pragma once

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>

namespace vodash {

class RcQueue;

// The integer scripts that order the conversation: requests, jumps, loops, script switches,
// remote-control dispatch and conditions, interpreted one element at a time.
class ScriptRunner {
public:
    static constexpr int kSize = 200;

    struct Hooks {
        // Builds the request or runs the action of a code 10..199; false for unknown codes.
        std::function<bool(int code)> Request_Build;
        // Conditions 201..203; *known is cleared for any other value.
        std::function<bool(int condition, bool* known)> Condition;
        // The once-only script error report.
        std::function<void(const QString& text)> Error_Box;
        // After a step back: the request that timed out no longer awaits its answer.
        std::function<void()> Answer_Wait_Clear;
    };

    ScriptRunner(RcQueue& queue, Hooks hooks);

    void Script_Add(int element);
    void Script_Load(int number);   // built-in scripts 0..4
    void Command_Load(int command); // remote-control command scripts 1..8
    void Connect_Start();           // builds the connect script and runs it
    void Script_Run();
    void Script_Back(int n);
    void Script_Error();

    // Set by the frame engine when a request is ready: the runner pauses.
    bool Script_Stop = false;
    int Script_Pos = 0;
    int at(int pos) const { return valid(pos) ? m_script[size_t(pos)] : 0; }
    void set(int pos, int value) {
        if (valid(pos))
            m_script[size_t(pos)] = value;
    }
    bool errorShown() const { return m_errorShown; }

private:
    static bool valid(int pos) { return pos >= 1 && pos <= kSize; }
    void load(std::initializer_list<int> elements);
    void loadMode(int index);
    void dispatch();
    void condition(int value);

    RcQueue& m_queue;
    Hooks m_hooks;
    std::array<int, kSize + 1> m_script{};
    bool m_errorShown = false;
};

} // namespace vodash
