#pragma once

#include "display/ui/display_pages.h"

#include <QFrame>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vodash {

class MarkerDropper;
class OscilloscopeModel;
class Program;
class Replay;
class Timer;

// The markers' part of the status band's row: what a dropped marker says, the note entry that
// follows it and the Marker button (there while something records). `M` drops a marker, `N`
// and `P` jump to the next and previous marker of a replay or of the recordings the
// oscilloscopes show; the keys act only where the replay's keys act (never in the editor, a
// form, the file dialog, a question or a text entry). The note entry never holds the program
// up: the marker is there at once, Enter gives it the note typed, Esc leaves it without one.
class MarkerBand : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSayMs = 4000; // how long the band says what happened

    MarkerBand(Program& program, MarkerDropper& dropper, OscilloscopeModel& oscilloscopes,
               Replay& replay, const DisplayPlaces& places, QWidget* parent);
    ~MarkerBand() override;

    QToolButton* button() const { return m_button; }
    QLineEdit* noteEntry() const { return m_note; }
    QLabel* said() const { return m_said; }

    // The user's marker (the key or the button), with the note entry after it.
    void drop();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void follow(); // the button is there while something records
    void say(const QString& text);
    void closeEntry(bool keep);
    void applyLook();

    Program& m_program;
    MarkerDropper& m_dropper;
    OscilloscopeModel& m_oscilloscopes;
    Replay& m_replay;
    DisplayPlaces m_places;
    QLabel* m_said = nullptr;
    QLineEdit* m_note = nullptr;
    QToolButton* m_button = nullptr;
    std::unique_ptr<Timer> m_sayTimer;
};

} // namespace vodash
