#pragma once

#include "display/status_band.h"
#include "display/ui/display_pages.h"
#include "protocol/rc_strip.h"
#include "settings/ui/program_font_cache.h"
#include "shell/roles.h"

#include <QFont>
#include <QObject>
#include <QPoint>

#include <array>
#include <memory>

class QBoxLayout;
class QFrame;
class QLabel;

namespace vodash {

class MarkerBand;
class MarkerDropper;
class Program;
class RcStripWidget;
class RcSplitter;
class ReplayBar;

// The display part of the main window: the boxes of the pages and the strip, the
// remote-control strip with its splitter, the status band and the page swipes. The window calls
// it directly and connects the conversation's follow-ups to it; the shell's stages and message
// answers reach it as the program's layout link.
class Dashboard final : public QObject, public LayoutRole {
    Q_OBJECT
public:
    // The status band's row, kept at the bottom of the window.
    static constexpr int kBandHeight = 40;
    // body: the window's column of header, tabs and bottom strip; the status band goes below.
    Dashboard(Program& program, DisplayPlaces places, QBoxLayout* body);
    ~Dashboard() override;

    DisplayPages& pages() { return m_pages; }
    const DisplayPlaces& places() const { return m_places; }
    RcLamps& lamps() { return m_lamps; }
    StatusBand& band() { return m_band; }
    RcStripWidget* strip() const { return m_strip; }
    RcSplitter* splitter() const { return m_splitter; }
    QFrame* bandWidget() const { return m_bandBox; }
    QLabel* bandLabel() const { return m_bandText; }
    // The bar a replay is driven from, in the band's row while one is open.
    ReplayBar* replayBar() const { return m_replayBar; }
    // Markers dropped into whatever records now (`M`, the band's Marker button, and
    // markers().dropMarker(note) for an alarm's change of state); the band's part for them.
    MarkerDropper& markers() { return *m_markers; }
    MarkerBand* markerBand() const { return m_markerBand; }

    void RC_Build(int width);
    void Panel_BottomMouseDown();

    // LayoutRole
    void RC_FreeSplitter() override;
    void Align_FitBoth() override;
    void ClearLayoutFile() override;
    void ResetToDefault() override;

    // The recording at `path` played back through the boxes; why not, in the message overlay.
    // What lists recordings (the file dialog, a drives browser) starts a replay here.
    bool replay(const QString& path);

    // The program ends during a recording without an answer: what was recorded is written.
    void OSC_KeepOnClose();

    // What the window asks: start-up, size changes, closing.
    void Layout_Startup();
    void Align_Rescale();
    void Align_Refit();
    bool SaveLayout();              // false: the layout could not be written
    double RC_CurrentWidth() const; // the strip's width, saved with the settings
    void RC_Idle();

    // The conversation's follow-ups.
    void General_Decoded(quint8 statusByte); // lamps, boxes, then the status indicators
    void IND_Identity();
    void Link_Reset(); // "No connect", muted readings, the strip's idle pattern
    void Config_Changed();
    void FuelMix_Reset();

    // An alarm's text shown on the band in place of the controller's reports (empty: none);
    // a click on the band says `bandClicked`.
    void setAlarmNotice(const QString& text, Argb colour);

    // The page swipes: left shows the next page, right the previous one (none during a drag).
    void swipe(bool left);
    bool dragMode = false;

signals:
    void bandClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The settings the boxes follow: a new style (the switch unit's colours, the boxes'
    // readable colours and the band), the font (the boxes' texts fitted again) and the colour
    // items (the switch unit's lamps and the readings' markers and ranges; messages and status
    // texts take them when next shown).
    void settingsChanged(SettingsGroups what);
    void restyle();
    void Colors_Changed();
    int stripWidth() const;
    void placeStrip();
    void settleLayouts();
    void applyStripWidth(double w);
    double splitWidth(bool narrower) const;
    void showBand();
    // A recording not written or not read: the message and, below it, why.
    void oscError(const QString& key, const QString& why);
    static int stripHeight(double width);
    int bandFontSize(QFont f, int lines);
    static QString bandText(const QString& text);

    Program& m_program;
    DisplayPlaces m_places;
    DisplayPages m_pages;
    RcLamps m_lamps;
    StatusBand m_band;
    RcStripWidget* m_strip = nullptr;
    RcSplitter* m_splitter = nullptr;
    QPoint m_stripExtents;
    std::unique_ptr<Timer> m_tabTimer; // Timer_TabControl
    QFrame* m_bandBox = nullptr;
    QLabel* m_bandText = nullptr;
    ProgramFontCache m_bandFont;
    QString m_bandSizesFor;           // the font the band's sizes were found for
    std::array<int, 2> m_bandSizes{}; // for one line and for two; 0 until found
    QString m_alarmNotice;
    Argb m_alarmColour = 0;
    ReplayBar* m_replayBar = nullptr;
    std::unique_ptr<MarkerDropper> m_markers;
    MarkerBand* m_markerBand = nullptr;
    bool m_pressed = false;
    QPoint m_pressAt;
    RoleSlot<LayoutRole>::Provision m_provision;
    RoleSlot<OscilloscopeRole>::Provision m_oscProvision;
};

} // namespace vodash
