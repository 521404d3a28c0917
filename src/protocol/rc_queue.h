#pragma once

#include <QtGlobal>

#include <array>

namespace vodash {

// Commands for the controller wait here until the polling script serves one between two
// request/answer pairs. Oldest first; a command already waiting is not queued twice.
class RcQueue {
public:
    static constexpr int kCapacity = 10;

    void RC_Queue_Add(int command) {
        const quint8 c = quint8(command);
        for (int i = 0; i < m_count; ++i)
            if (m_items[size_t(i)] == c)
                return;
        if (m_count < kCapacity)
            m_items[size_t(m_count++)] = c;
    }
    // The oldest command, or 0 when none waits.
    int RC_Queue_Take() {
        if (m_count == 0)
            return 0;
        const int c = m_items[0];
        for (int i = 1; i < m_count; ++i)
            m_items[size_t(i - 1)] = m_items[size_t(i)];
        --m_count;
        return c;
    }
    int count() const { return m_count; }
    void clear() { m_count = 0; }

private:
    std::array<quint8, kCapacity> m_items{};
    int m_count = 0;
};

} // namespace vodash
