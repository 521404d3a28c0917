#pragma once

#include "core/scheduler.h"
#include "settings/colors.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace vodash {

class Language;

// The one-line band at the bottom of the window that tells what the controller reports. Texts
// of conditions that hold take turns every two seconds; an identity line or "No connect" is a
// fixed display that nothing replaces early. The band exists only while it shows something.
class StatusBand : public QObject {
    Q_OBJECT
public:
    struct Colours {
        Argb warning = 0;
        Argb action = 0;
        Argb complete = 0;
        Argb font = 0;
    };
    static constexpr int kCapacity = 10;

    StatusBand(Scheduler& scheduler, Language& lang, std::function<Colours()> colours,
               std::function<bool()> editorOpen);
    ~StatusBand() override;

    void IND_Status(quint8 status);
    void IND_Identity(const QString& name, const QString& version, const QString& date,
                      const QString& car, bool linkActive);
    void IND_LinkReset(bool programRunning);
    void IND_Hide();

    // What the band shows.
    bool visible() const { return m_visible; }
    QString text() const { return m_text; }
    Argb color() const { return m_color; }
    int height() const { return m_height; }
    QStringList queue() const;

    // The language changed: what the band shows and will show speaks the new one.
    void Lang_Changed();

signals:
    void changed();

private:
    bool free() const;
    // Shows the text `compose` makes; it makes it again when the language changes.
    void IND_Show(Argb color, std::function<QString()> compose);
    void showKey(Argb color, const QString& textKey);
    // The conditions taking turns are kept by their text keys.
    void IND_Queue(Argb color, const QString& textKey);
    void IND_Remove(const QString& textKey);
    void IND_Next();
    void IND_Clear();
    void stopTimer();
    void restartFixed(int ms);
    QString key(const char* k) const;
    // Tells the views when what the band shows differs from what they were last told; held
    // back while a Telling lives.
    void tell();
    struct Told {
        bool visible = false;
        QString text;
        Argb color = 0;
        int height = 40;
        bool operator==(const Told&) const = default;
    };
    class Telling {
    public:
        explicit Telling(StatusBand& band) : m_band(band) { ++m_band.m_telling; }
        ~Telling() {
            if (--m_band.m_telling == 0)
                m_band.tell();
        }
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;

    private:
        StatusBand& m_band;
    };

    Language& m_lang;
    std::function<Colours()> m_colours;
    std::function<bool()> m_editorOpen;
    std::unique_ptr<Timer> m_timer;
    bool m_timerExists = false;
    int m_timerTag = 0;
    std::array<Argb, kCapacity + 1> m_col{};
    std::array<QString, kCapacity + 1> m_cap{};
    int m_new = 0;
    quint8 m_old = 0;
    int m_cnt = 0;
    bool m_visible = false;
    QString m_text;
    std::function<QString()> m_compose;
    Argb m_color = 0;
    int m_height = 40;
    Told m_told;
    int m_telling = 0;
};

} // namespace vodash
