#pragma once

#include "display/layout_file.h"
#include "display/osc_record.h"
#include "display/ui/elements.h"
#include "features/fuel_calculator.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <array>
#include <functional>
#include <vector>

class QTabWidget;
class QScrollArea;

namespace vodash {

class Program;

// Where boxes live: the bottom strip (page 0) and the five pages' scroll boxes.
struct DisplayPlaces {
    QTabWidget* tabs = nullptr;
    QWidget* bottom = nullptr; // Panel_Bottom
    std::array<QScrollArea*, 5> scroll{};
    // The remote-control strip's width, 0 while there is none.
    std::function<int()> rcStripWidth;
};

// The live boxes of the pages and the strip: built from the active layout file, refreshed from
// the controller's values, fitted to the window and written back.
class DisplayPages : public QObject {
    Q_OBJECT
public:
    DisplayPages(Program& program, DisplayPlaces places);
    ~DisplayPages() override;

    // The registries, in creation order; a deleted control leaves an empty slot.
    std::vector<GenBox*> GEN_Boxes;
    std::vector<GenText*> GEN_Texts;
    std::vector<GenBar*> GEN_Bars;
    std::vector<GenImage*> GEN_Images;
    std::vector<GenTimer*> GEN_Timers;
    std::vector<GenButton*> GEN_Buttons;
    std::vector<GenTrack*> GEN_TrackBars;
    // The oscilloscope boxes' records, in the order their boxes were built.
    std::vector<OSC_Record> OSC_Records;

    void LoadLayout();
    void ClearLayout();
    void DeleteBox(int number);
    void ReloadLayout();
    void ResetToDefault();
    // The layout file goes and the pages empty ("clear the layout?" answered Yes).
    void ClearLayoutFile();
    void SetCaptions();
    // The texts a refresh shows, taken from the language once per load or language change.
    void cacheTexts();
    void FitFonts();
    void RefreshValues();
    // Whether the readings on show are live; without data flowing they are drawn muted.
    void setLive(bool live);
    bool live() const { return m_live; }
    void GLS_Captions();
    void FCC_Captions();
    void FuelMix_Reset();

    // Start-up: the default layout when there is none, the load and the one-time fit.
    void Layout_Startup();
    bool layoutLoaded() const { return m_startupDone; }

    // Writers: the whole layout (geometry stored back into the boxes) and one box's section.
    // A failure shows "Cannot save file !" and leaves the live boxes as they are.
    bool SaveLayout();
    bool SaveBox(int number);

    // Fitting and following the window.
    // keepPage: the fit visits every page but leaves the user on the page shown (a refit after
    // a size change); otherwise page 2 is shown afterwards (the first fit of a layout).
    void Align_FitAll(bool keepPage = false);
    // The refit after a size change (maximise, restore, the end of an edge drag).
    void Align_Refit();
    void Align_FitPage(int page); // page 0: the bottom strip
    // The page shown and the strip fitted, and taken as the new reference sizes.
    void Align_FitBoth();
    void Align_CenterOne();
    void Align_Rescale();
    // The boxes as they stand now are what later window sizes are scaled from.
    void storeReferenceSizes();
    // A box took a new size: its elements follow from their stored geometry.
    void BoxRelayout(GenBox* box, QSize size, bool save = true);

    // The right-most right edge and the lowest bottom edge of the strip's boxes.
    QPoint stripExtents() const;
    int boxCount() const;

    // Elements of a box by their registry entry.
    QWidget* elementWidget(const ElementRef& ref) const;
    GenElement* element(const ElementRef& ref) const;

signals:
    void layoutChanged();

private:
    QWidget* container(int page) const;
    void buildBox(const LayoutBox& lb);
    void buildElement(GenBox* box, const LayoutElement& le);
    void bindOscilloscope(OSC_Record& osc, int number, int type, int index, const LayoutElement& le,
                          GenElement& e);
    void applyGeometry(QWidget* w, PropertyList& props, const std::array<Geometry, 3>& set,
                       int owner);
    LayoutBox toLayoutBox(GenBox* box, bool storeBack);
    bool dataFlow() const;
    void refreshBox(GenBox* box);
    void drawIdle(GenImage* image);
    void drawRangeBar(GenImage* image, qint32 v, bool flow);
    void fitText(GenText* t);
    void fitButton(GenButton* b);
    void updatePageHeights();
    void keepStripBoxesClear();
    void markLive();
    void fitEveryPage(bool keepPage);
    void saveBoxes(const std::vector<GenBox*>& boxes);
    void showSaveError();
    void showWhenFree(const QString& text);
    QSizeF stripSize() const;

    Program& m_program;
    DisplayPlaces m_places;
    struct RefreshTexts {
        QString diesel;
        QString gas;
        QString litre;
        AveragingTexts averaging;
    } m_texts;
    bool m_startupDone = false;
    bool m_live = false;
    // A start-up notice waits here while the overlay shows another message.
    QString m_notice;
    std::unique_ptr<Timer> m_noticeTimer;
    // What window size changes scale from: every box's geometry (by box number) at the page and
    // strip sizes of that moment. Scaling always starts here, never from the last scaled
    // (rounded) geometry, so many small steps equal one big one and a trip through a tiny
    // window comes back to the same boxes.
    std::vector<QRectF> m_refBoxes;
    QSizeF m_refPage;
    QSizeF m_refStrip;
};

} // namespace vodash
