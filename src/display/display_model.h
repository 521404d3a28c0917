#pragma once

#include "core/clock.h"
#include "core/program_flags.h"
#include "core/scheduler.h"
#include "display/display_items.h"
#include "display/element_composition.h"
#include "display/layout_file.h"
#include "display/named_layouts.h"
#include "display/osc_record.h"
#include "display/page_handover.h"
#include "features/device_state.h"
#include "features/fuel_calculator.h"
#include "oscilloscope/osc_recording_file.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>
#include <memory>
#include <vector>

namespace vodash {

// What the boxes work with: the program's settings, colours, live data, flags and texts.
struct DisplayContext {
    Scheduler& scheduler;
    Clock& clock;
    const Paths& paths;
    STS_Record& sts;
    const ColorTables& colors;
    DeviceState& device;
    const ProgramFlags& flags;
    Language& lang;
};

// Where a box stands: enough to put it back there (the editor's undo).
struct BoxPlacement {
    // The geometry sets as stored, keys 11 to 14 and 21 to 24 (-1 where absent): what a box's
    // elements are laid out from when the box takes another size. Put back with the box, its
    // elements come back to the pixel, whatever sizes it had in between.
    using StoredSets = std::array<qint64, 8>;

    int number = -1;
    int page = 1;
    QRect geometry;
    StoredSets stored{};                 // the box's (set 2 is the other layout variant's)
    std::vector<StoredSets> elementSets; // its elements', in element-list order
    bool operator==(const BoxPlacement&) const = default;
};

// The room the boxes have in the window, as it stands now.
struct DisplayAreas {
    QSize pages;          // the tab pages with their tab bar
    int tabBarHeight = 0; // the tab bar
    QSize strip;          // the bottom strip (page 0)
    int rcStripWidth = 0; // the remote-control strip's width on the bottom strip, 0 without
    QSize firstScroll;    // the first page's scroll box
};

// What the model asks of the window it is shown in.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual DisplayAreas displayAreas() const = 0;
    virtual int shownPage() const = 0; // the tab shown, 0 to 4
    // visit: the fit looks at each page in turn; that is no page change of the user's.
    virtual void showPage(int tab, bool visit) = 0;
};

// The boxes of the pages and the strip with their elements, built from the active layout file,
// refreshed from the controller's values, fitted to the room the window gives and written back.
// The widgets are views of these items: they show what this model decided.
class DisplayModel : public QObject {
    Q_OBJECT
public:
    explicit DisplayModel(DisplayContext ctx);
    ~DisplayModel() override;

    void setHost(DisplayHost* host) { m_host = host; }

    // The registries, in creation order; a deleted item leaves an empty slot.
    const std::vector<std::unique_ptr<BoxItem>>& boxes() const { return m_boxes; }
    const std::vector<std::unique_ptr<ElementItem>>& registry(Registry r) const {
        return m_registries[size_t(r)];
    }
    BoxItem* box(int number) const;
    ElementItem* element(const ElementRef& ref) const;
    int boxCount() const;
    // The oscilloscope boxes' records, in the order their boxes were built.
    std::vector<OSC_Record> OSC_Records;

    // Building and the layout file.
    void LoadLayout();
    void ClearLayout();
    void DeleteBox(int number);
    // The editor's Del: the box goes, the whole layout is written and the pages are built anew
    // (the sections close up). False, with saveFailed(), when the layout could not be written;
    // the boxes are then rebuilt from the file as it was.
    bool DeleteSelectedBox(int number);
    void ReloadLayout();
    void ResetToDefault();
    void ClearLayoutFile(); // the file goes and the pages empty
    // Start-up: the default layout when there is none, the load and the one-time fit.
    void Layout_Startup();
    bool layoutLoaded() const { return m_startupDone; }
    // Writers: the whole layout (geometry stored back into the items) and one box's section.
    // A failure is reported by saveFailed() and leaves the items as they are.
    bool SaveLayout();
    bool SaveBox(int number);
    // The full writer to another file (a named layout); false, with saveFailed(), on failure.
    bool SaveLayoutAs(const QString& path);
    // Makes a named layout the active one: it is read first, then copied over the active file
    // in one step, then the boxes are built from it. Anything wrong leaves the active file and
    // the boxes as they were.
    NamedLoadProblem LoadNamedLayout(const QString& path);
    // Appends the picture box ("Logo" in the general-data chooser) to the active file and
    // builds the boxes anew; false, with the reason in the user's language, when the layout has
    // no room or the file cannot be written.
    bool AddLogoBox(QString* why = nullptr);
    // The element editor's Save: the composed box is stored as the layout's last section, with
    // frame 0 at `at` on its page (an edited box's old section goes and the sections close
    // up), and the boxes are built anew. False, with the reason, when the layout has no room or
    // cannot be written; the file and the boxes are then as they were.
    // The active layout file's bytes, and putting bytes back as the active layout (in one step)
    // with the boxes built anew: how a change that rebuilds the layout is undone. Empty bytes
    // stand for no file at all. False, with saveFailed(), when the file cannot be written or
    // removed; the boxes are then as they were.
    QByteArray layoutBytes() const;
    bool restoreLayout(const QByteArray& bytes);
    bool SaveComposition(const ElementComposition& composition, QPoint at, QString* why = nullptr);

    // Captions.
    void cacheTexts();
    void SetCaptions();
    void GLS_Captions();
    void FCC_Captions();

    // Refreshing.
    void RefreshValues();
    // Every text element is drawn in color (kept readable on the style's ground) until the
    // boxes are built again from the layout, which keeps each element's own colour.
    void Texts_SetColor(Argb color);
    void setLive(bool live);
    // A new style: texts and buttons take their colours readable on its background again.
    void restyle();
    bool live() const { return m_live; }
    void FuelMix_Reset();
    // A toggle button was pressed or released by the user.
    void setChecked(const ElementRef& ref, bool checked);
    // A push button was clicked, or the wheel turned on a picture (up: away from the user).
    void clicked(const ElementRef& ref);
    void wheel(const ElementRef& ref, bool up);

    // The oscilloscopes. Recording is one state for all of them: a Start pressed on one starts
    // it in all, each keeps its window of the latest samples, and the samples go to one file.
    bool OSC_Recording() const { return m_oscRecording; }
    // Some oscilloscope has its Start or its Load pressed (the editor does not open).
    bool OSC_Busy() const;
    void OSC_Start(int osc, bool on);
    // One sample of the live channels, after each general-data answer while recording.
    void OSC_Sample();
    // A recording with samples not yet kept or dropped: running, or waiting for its answer.
    bool OSC_Unsaved() const;
    // The user kept the recording: what is buffered is written. False, with why, when the file
    // could not be written whole; the samples are then kept for another try.
    bool OSC_SaveFile(QString* why);
    // The user did not keep it: the file goes.
    void OSC_DeleteFile();
    // The save question is answered: the Start buttons work again (once the recording is
    // kept or dropped).
    void OSC_EnableButtons();
    QString OSC_File_Name() const;
    void OSC_ZoomBy(int osc, int d);
    void OSC_SwitchScale(int osc, int position);
    void OSC_RangeStep(int osc, int scale, bool up);
    // Showing recordings. OSC_Current is the oscilloscope the file dialog loads into.
    int OSC_Current = -1;
    bool OSC_FileShown() const;
    // The recording whose values stand in the live table (the measurer put them there), shown
    // still: its values are what the boxes show, as data flowing.
    bool OSC_FeedsBoxes() const;
    // Values flow: the link is up, or a recording is shown (its values stand in the table).
    bool dataFlow() const;
    // The recording at `path` shown on OSC_Current; false, with why, when it cannot be read. A
    // damaged file shows what can be read, and `damage` says what is wrong with it.
    bool OSC_LoadFile(const QString& path, QString* why, QString* damage = nullptr);
    void OSC_CloseFile(int osc);
    // Whether oscilloscope `osc` shows a recording.
    bool OSC_Shows(int osc) const;
    // The window of the file shown starting at sample `first` (kept inside the file).
    void OSC_ShowWindow(int osc, qint64 first);
    // The scroll bar of an oscilloscope moved by the user.
    void trackMoved(const ElementRef& ref, int value);
    void OSC_Draw(int osc);
    void OSC_DrawScales(int osc);
    // The pointer on an oscilloscope's pictures while the editor is closed; positions are in
    // the picture. A press on a diagram showing a recording sets the yardstick's lines (when it
    // is on) and the measurer; dragging scrolls the recording or, on a scale, steps its range;
    // moving without a button held reads the value of the trace under the pointer.
    void OSC_MouseDown(const ElementRef& ref, QPointF at);
    void OSC_MouseMove(const ElementRef& ref, QPointF at, bool held);
    void OSC_MouseUp();
    // The measurer to x on a diagram showing a recording (only with the link down): the
    // column's values go into the live table and every box shows them. False when it did not
    // move (nothing was drawn).
    bool OSC_MoveMeter(int osc, double x);
    // The oscilloscope form's changes. Trace and line colours redraw every diagram; a scale
    // colour redraws the scales, the grid colour (kind 0) the diagrams.
    void OSC_RedrawAll();
    void OSC_RedrawScales(int kind);
    // The grid, the measurer or scrolling was switched (the settings hold the new state).
    void OSC_GridChanged();
    void OSC_MeterChanged();
    void OSC_ScrollChanged();
    // Channel `channel` drawn or not on OSC_Current.
    void OSC_ToggleView(int channel);
    // Whether a press on this element may start a page swipe: not on a scroll bar, nor on a
    // diagram showing a recording (dragging there scrolls it).
    bool swipesOver(const ElementRef& ref) const;

    // Fitting and following the window.
    // keepPage: the fit visits every page but leaves the user on the page shown (a refit after
    // a size change); otherwise page 2 is shown afterwards (the first fit of a layout).
    void Align_FitAll(bool keepPage = false);
    void Align_Refit();
    void Align_FitPage(int page); // page 0: the bottom strip
    void Align_FitBoth();         // the page shown and the strip, then the new reference
    void Align_CenterOne();
    // The editor's Center (command 0) and LineUp (command 1) on the page shown, then the strip
    // fitted again; with one box in the whole layout, that box is centred. The layout is saved.
    void Align_Command(int command);
    void Align_Rescale();
    void storeReferenceSizes();
    // The room the boxes stand in now, as a layout file keeps it.
    LayoutMadeFor madeForNow() const;
    // A box took a new size: its elements follow from their stored geometry.
    void BoxRelayout(int number, QSize size, bool save = true);
    // The editor's moves. A box carried to another place (page 1 to 5, or 0 for the strip)
    // takes that place's container; carried onto the strip, its set-2 position is cleared.
    void moveBoxToPage(int number, int page, QRect frame);
    // A dragged box is let go with its frame's top left at `at`: snapped to its neighbours on
    // its page when snapping is on (never on the strip), kept inside its place, and its section
    // saved.
    void dropBox(int number, QPoint at);
    // A frame dragged or sized for a box, kept inside the box's place (the page's width, or the
    // strip left of the remote-control strip); while the page timer runs a frame on the strip
    // may rise above it, on its way to a page.
    QRect clampFrame(int number, QRect frame, bool pageTimerRunning) const;
    // Whether a frame dragged for a box has left the box's place (the page timer starts).
    bool frameLeftPlace(int number, QRect frame) const;
    // Where a box stands now, and putting it back there (its section saved).
    BoxPlacement placement(int number) const;
    void place(const BoxPlacement& p);
    // One tick of the page timer while a box is dragged outside its place (frame: where the
    // drag has it): past the right or left edge it goes to the next or previous page, which is
    // shown, and is let go there; below the page it goes onto the strip; from the top of the
    // strip it goes to the page shown and is let go there. Returns what happened.
    HandOver::Kind pageHandOver(int number, QRect frame);
    // The right-most right edge and the lowest bottom edge of the strip's boxes.
    QPoint stripExtents() const;
    // The height a page scrolls down to: its lowest box and a margin.
    int pageBottom(int page) const;

signals:
    void cleared(); // every item is gone
    void built();   // the items of a load are there (views are made now)
    void boxDeleted(int number);
    void boxGeometryChanged(int number, bool resized); // resized: the elements moved too
    void boxPageChanged(int number);                   // the box is on another page now
    void elementChanged(vodash::ElementRef ref, int changes);
    void fontsWanted(); // every text and button fits its font anew
    void pageHeightsChanged();
    void layoutChanged();
    // A whole layout took the place of the one shown (a named layout loaded, the default
    // layout, a clear), with the active file's bytes from before (empty: there was no file).
    void layoutReplaced(const QByteArray& before);
    void saveFailed();
    void notice(const QString& text); // a start-up notice for the user
    void configurationReadWanted();
    // Recording stopped: keep the file? (the save question)
    void oscSaveQuestion();
    // Load pressed on an oscilloscope showing no file: the file dialog for recordings.
    void oscOpenWanted();
    // Show on an oscilloscope (now OSC_Current): the oscilloscope form with its channels.
    void oscChannelsWanted();
    // Recording stopped before any sample came: there is nothing to keep.
    void oscNothingRecorded();
    // The recording file could not be written: said once until a write succeeds again; the
    // samples stay in memory and recording goes on.
    void oscProblem(const QString& text);

private:
    struct RefreshTexts {
        QString diesel;
        QString gas;
        QString litre;
        AveragingTexts averaging;
    };

    void buildBox(const LayoutBox& lb);
    void buildElement(BoxItem& box, const LayoutElement& le);
    void bindOscilloscope(OSC_Record& osc, int number, int type, int index, const LayoutElement& le,
                          ElementItem& e);
    LayoutBox toLayoutBox(BoxItem& box, bool storeBack);
    bool saveBoxes(const std::vector<BoxItem*>& boxes);
    // Why a box could not be added to the layout, for the user (appended: a new section).
    QString appendFailure(bool appended);
    OscDiagramScene oscScene(int osc) const;
    QString yardstickText(int osc) const;
    void clearYardstick(OSC_Record& osc);
    // Every Start of an oscilloscope showing no file shows the recording's state and what a
    // click does; `started` also empties their windows.
    void syncStartButtons(bool started);
    bool moveMeterTo(int osc, int column);
    struct RefreshFrame;
    void refreshBox(BoxItem& box);
    ElementItem* firstOf(const BoxItem& box, ElementType type) const;
    QString valueText(const RefreshFrame& f, qint32 raw);
    FuelFigures fuelFigures(const RefreshFrame& f) const;
    // The refresh rules of the element kinds.
    void refreshValue(RefreshFrame& f, ElementItem& e);
    void refreshHeld(RefreshFrame& f, ElementItem& e);
    void refreshBar(RefreshFrame& f, ElementItem& e);
    void refreshPeakBar(RefreshFrame& f, ElementItem& e);
    void refreshTrend(RefreshFrame& f, ElementItem& e);
    void refreshRangeBar(RefreshFrame& f, ElementItem& e);
    void refreshFuelText(RefreshFrame& f, ElementItem& e);
    void refreshFuelPicture(RefreshFrame& f, ElementItem& e);
    void refreshFuelAveraging(RefreshFrame& f, ElementItem& e);
    void drawIdle(ElementItem& image);
    void drawRangeBar(ElementItem& image, qint32 v, bool flow);
    void setScene(ElementItem& image, Scene scene, bool idle);
    void setText(ElementItem& e, const QString& text, int extra = 0);
    void setCaption(ElementItem& e, const QString& text, int fit);
    // The captions of the boxes on channels first to last: the channel's name and a suffix.
    void captionsWithSuffix(int first, int last, const QString& suffix);
    void markLive();
    void keepStripBoxesClear();
    void fitEveryPage(bool keepPage);
    void moveBox(BoxItem& box, QPoint to);
    void updatePageHeights();
    QSizeF stripSize() const;
    DisplayAreas areas() const;
    Argb color(ColItem item) const { return m_ctx.colors.COL_Colors[item]; }

    DisplayContext m_ctx;
    DisplayHost* m_host = nullptr;
    std::vector<std::unique_ptr<BoxItem>> m_boxes;
    std::array<std::vector<std::unique_ptr<ElementItem>>, kRegistryCount> m_registries;
    RefreshTexts m_texts;
    bool m_startupDone = false;
    bool m_live = false;
    // What window size changes scale from: every box's geometry (by box number) at the page and
    // strip sizes of that moment. Scaling always starts here, never from the last scaled
    // (rounded) geometry, so many small steps equal one big one and a trip through a tiny
    // window comes back to the same boxes.
    // A layout just read takes the room it was made for as its reference.
    void adoptMadeFor(const LayoutMadeFor& madeFor);
    int m_oscFeed = -1; // the oscilloscope whose recorded column the boxes show, or -1
    std::vector<QRectF> m_refBoxes;
    QSizeF m_refPage;
    QSizeF m_refStrip;
    bool m_oscRecording = false;
    bool m_oscMouseDown = false;
    QPointF m_oscLast;
    std::unique_ptr<OscRecordingFile> m_oscFile;
    QString m_lastRecording; // the file of the recording kept last
};

} // namespace vodash
