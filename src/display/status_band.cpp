#include "display/status_band.h"

#include "settings/language.h"

#include <QStringList>

namespace vodash {

StatusBand::StatusBand(Scheduler& scheduler, Language& lang, std::function<Colours()> colours,
                       std::function<bool()> editorOpen)
    : m_lang(lang), m_colours(std::move(colours)), m_editorOpen(std::move(editorOpen)),
      m_timer(scheduler.createTimer([this] {
          const Telling once(*this);
          IND_Next();
      })) {}

StatusBand::~StatusBand() = default;

QString StatusBand::key(const char* k) const {
    return m_lang.Lang_Text(QString::fromLatin1(k));
}

QStringList StatusBand::queue() const {
    QStringList out;
    // Slots are numbered from 1 and slot 0 stays unused, which is why the arrays have one more
    // place than kCapacity.
    for (int i = 1; i <= m_new; ++i)
        out << m_lang.Lang_Text(m_cap[size_t(i)]);
    return out;
}

void StatusBand::Lang_Changed() {
    // The conditions are kept by their keys: the band speaks the new language from now on,
    // beginning with what it shows.
    if (!m_visible || !m_compose)
        return;
    const QString text = m_compose();
    if (text == m_text)
        return;
    m_text = text;
    tell();
}

// One change of what the band shows reaches the views once, however many steps it took: a
// link reset while "No connect" stands clears the band and shows the same text again, and its
// views would paint it twice for nothing.
void StatusBand::tell() {
    if (m_telling > 0)
        return;
    const Told now{m_visible, m_text, m_color, m_height};
    if (now == m_told)
        return;
    m_told = now;
    emit changed();
}

bool StatusBand::free() const {
    const bool editor = m_editorOpen && m_editorOpen();
    // Tag 0 marks an ordinary text that may be replaced, tag 1 a fixed one. An open editor also
    // blocks new texts, but only while the timer runs.
    return !m_timerExists || (m_timerTag <= 0 && !editor);
}

// The band's timer is "freed" by stopping it: it is never destroyed from its own tick.
void StatusBand::stopTimer() {
    m_timer->stop();
    // Clearing this makes free() true at once, so a caller can show the next text straight after
    // stopping.
    m_timerExists = false;
    m_timerTag = 0;
}

void StatusBand::IND_Show(Argb color, std::function<QString()> compose) {
    if (!free())
        return;
    if (!m_timerExists) {
        m_timerExists = true;
        m_timerTag = 0;
    }
    m_visible = true;
    m_color = color;
    m_compose = std::move(compose);
    m_text = m_compose();
    m_timer->start(2000);
    tell();
}

void StatusBand::showKey(Argb color, const QString& textKey) {
    IND_Show(color, [this, textKey] { return m_lang.Lang_Text(textKey); });
}

void StatusBand::IND_Queue(Argb color, const QString& textKey) {
    // A condition already queued keeps its turn and is not shown again out of order.
    for (int i = 1; i <= m_new; ++i)
        if (m_cap[size_t(i)] == textKey)
            return;
    if (free())
        stopTimer();
    // With all ten slots taken, a further condition is shown once but takes no turns. During a
    // fixed display it is the reverse: the condition is stored, showKey does nothing, and the text
    // waits for its turn.
    if (m_new < kCapacity) {
        ++m_new;
        m_col[size_t(m_new)] = color;
        m_cap[size_t(m_new)] = textKey;
    }
    showKey(color, textKey);
}

void StatusBand::IND_Remove(const QString& textKey) {
    if (free())
        stopTimer();
    if (m_new == 0)
        return;
    for (int i = 1; i <= m_new; ++i) {
        if (m_cap[size_t(i)] != textKey)
            continue;
        // Later entries move down one slot, so slots 1 to m_new stay filled without gaps and the
        // others keep their order.
        for (int j = i; j < m_new; ++j) {
            m_cap[size_t(j)] = m_cap[size_t(j + 1)];
            m_col[size_t(j)] = m_col[size_t(j + 1)];
        }
        m_cap[size_t(m_new)].clear();
        --m_new;
        break;
    }
    IND_Next();
}

void StatusBand::IND_Next() {
    if (!free()) {
        // A fixed display ends here: its turn is over.
        stopTimer();
        // stopTimer has made free() true, so this second call takes the path below and goes no
        // deeper.
        IND_Next();
        return;
    }
    stopTimer();
    if (m_new == 0) {
        IND_Clear();
        return;
    }
    // Goes round from 1 to m_new. The test is >= because a removal can leave m_cnt past the end:
    // at 3 with two texts left, the next is 1.
    m_cnt = m_cnt >= m_new ? 1 : m_cnt + 1;
    showKey(m_col[size_t(m_cnt)], m_cap[size_t(m_cnt)]);
}

void StatusBand::IND_Clear() {
    m_new = 0;
    m_cnt = 0;
    for (QString& c : m_cap)
        c.clear();
    IND_Hide();
}

void StatusBand::IND_Hide() {
    stopTimer();
    const bool was = m_visible;
    m_visible = false;
    m_text.clear();
    m_compose = nullptr;
    m_height = 40;
    if (was)
        tell();
}

void StatusBand::restartFixed(int ms) {
    // Works only after IND_Show has marked the timer as existing. Setting the tag any earlier
    // would make IND_Show refuse the text.
    if (!m_timerExists)
        return;
    m_timerTag = 1;
    m_timer->start(ms);
}

void StatusBand::IND_Status(quint8 status) {
    const Telling once(*this);
    const Colours c = m_colours ? m_colours() : Colours{};
    const quint8 changedBits = status ^ m_old;
    for (int bit = 0; bit < 7; ++bit) {
        if (!(changedBits & (1 << bit)))
            continue;
        const bool set = status & (1 << bit);
        switch (bit) {
        case 0:
            if (set) {
                IND_Remove(QStringLiteral("IND_Engine_off"));
                showKey(c.complete, QStringLiteral("IND_Engine_on"));
            } else {
                IND_Queue(c.warning, QStringLiteral("IND_Engine_off"));
            }
            break;
        case 1:
            if (set) {
                IND_Remove(QStringLiteral("IND_Low_pressure"));
                showKey(c.complete, QStringLiteral("IND_Normal_pressure"));
            } else {
                IND_Queue(c.warning, QStringLiteral("IND_Low_pressure"));
            }
            break;
        case 2:
            if (set)
                IND_Queue(c.warning, QStringLiteral("IND_Not_Save_Data"));
            else
                IND_Remove(QStringLiteral("IND_Not_Save_Data"));
            break;
        case 3:
            if (set)
                showKey(c.complete, QStringLiteral("IND_Save_Data"));
            break;
        case 4:
        case 5:
        case 6: {
            static const char* const keys[] = {"IND_Preheating", "IND_Cruise", "IND_Cut_Off"};
            if (set)
                IND_Queue(c.action, QString::fromLatin1(keys[bit - 4]));
            else
                IND_Remove(QString::fromLatin1(keys[bit - 4]));
            break;
        }
        default:
            break;
        }
    }
    m_old = status;
}

void StatusBand::IND_Identity(const QString& name, const QString& version, const QString& date,
                              const QString& car, bool linkActive) {
    if (linkActive)
        return;
    const Telling once(*this);
    IND_Clear();
    const Colours c = m_colours ? m_colours() : Colours{};
    const QString line =
        name + QStringLiteral(" [") + version + QStringLiteral("] [") + date + u']';
    IND_Show(c.font, [line] { return line; });
    if (!car.isEmpty()) {
        m_compose = [this, line, car] {
            return line + QStringLiteral("  ") + key("File_Name") + QStringLiteral(" [") + car +
                   u']';
        };
        m_text = m_compose();
        m_height = 80;
        tell();
    }
    restartFixed(10000);
}

void StatusBand::IND_LinkReset(bool programRunning) {
    const Telling once(*this);
    IND_Clear();
    if (!programRunning)
        return;
    const Colours c = m_colours ? m_colours() : Colours{};
    showKey(c.warning, QStringLiteral("Not_Connect"));
    restartFixed(5000);
}

} // namespace vodash
