#pragma once

#include "core/clock.h"
#include "core/program_flags.h"
#include "core/scheduler.h"
#include "display/display_items.h"
#include "display/layout_file.h"
#include "display/layout_store.h"
#include "display/oscilloscope_model.h"
#include "display/page_fitter.h"
#include "display/refresher.h"
#include "display/replay.h"
#include "features/device_state.h"
#include "features/fuel_calculator.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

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
    SettingsStore& settings;
    DeviceState& device;
    const ProgramFlags& flags;
    Language& lang;

    const STS_Record& sts() const { return settings.sts(); }
    const ColorTables& colors() const { return settings.colors(); }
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
// The model owns the boxes and their elements and says what changed in them; its parts do the
// work: the layout store (files), the refresher (what elements show), the page fitter (room
// and moves), the oscilloscopes and the replay of a recording. The widgets are views of these
// items: they show what the model decided.
class DisplayModel : public QObject {
    Q_OBJECT
public:
    explicit DisplayModel(DisplayContext ctx);
    ~DisplayModel() override;

    void setHost(DisplayHost* host) { m_host = host; }
    DisplayHost* host() const { return m_host; }
    const DisplayContext& context() const { return m_ctx; }
    // The room the window gives now (nothing without a window).
    DisplayAreas areas() const;

    LayoutStore& layouts() { return *m_layouts; }
    const LayoutStore& layouts() const { return *m_layouts; }
    Refresher& refresher() { return *m_refresher; }
    const Refresher& refresher() const { return *m_refresher; }
    PageFitter& fitter() { return *m_fitter; }
    const PageFitter& fitter() const { return *m_fitter; }
    OscilloscopeModel& oscilloscopes() { return *m_oscilloscopes; }
    const OscilloscopeModel& oscilloscopes() const { return *m_oscilloscopes; }
    Replay& replay() { return *m_replay; }
    const Replay& replay() const { return *m_replay; }

    // The registries, in creation order; a deleted item leaves an empty slot.
    const std::vector<std::unique_ptr<BoxItem>>& boxes() const { return m_boxes; }
    const std::vector<std::unique_ptr<ElementItem>>& registry(Registry r) const {
        return m_registries[size_t(r)];
    }
    BoxItem* box(int number) const;
    ElementItem* element(const ElementRef& ref) const;
    int boxCount() const;

    // The items of a layout read, with their views (built()); the layout store does the rest.
    void build(const Layout& layout);
    // Every item goes, the views first.
    void ClearLayout();
    void DeleteBox(int number);

    // The elements used by the user: a toggle button pressed or released, a push button
    // clicked, the wheel turned on a picture (up: away from the user), a scroll bar moved.
    void setChecked(const ElementRef& ref, bool checked);
    void clicked(const ElementRef& ref);
    void wheel(const ElementRef& ref, bool up);
    void trackMoved(const ElementRef& ref, int value);
    // Whether a press on this element may start a page swipe (not where dragging scrolls).
    bool swipesOver(const ElementRef& ref) const;

    // What the parts change in an element, told to its view when it is a change.
    void setScene(ElementItem& image, Scene scene, bool idle);
    void setText(ElementItem& e, const QString& text, int extra = 0);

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

private:
    void buildBox(const LayoutBox& lb);
    void buildElement(BoxItem& box, const LayoutElement& le);

    DisplayContext m_ctx;
    DisplayHost* m_host = nullptr;
    std::vector<std::unique_ptr<BoxItem>> m_boxes;
    std::array<std::vector<std::unique_ptr<ElementItem>>, kRegistryCount> m_registries;
    std::unique_ptr<LayoutStore> m_layouts;
    std::unique_ptr<Refresher> m_refresher;
    std::unique_ptr<PageFitter> m_fitter;
    std::unique_ptr<OscilloscopeModel> m_oscilloscopes;
    std::unique_ptr<Replay> m_replay;
};

} // namespace vodash
