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
    void SetCaptions();
    // The texts a refresh shows, taken from the language once per load or language change.
    void cacheTexts();
    void FitFonts();
    void RefreshValues();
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
    void Align_FitAll();
    void Align_FitPage(int page); // page 0: the bottom strip
    void Align_CenterOne();
    void Align_Rescale();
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
    // A start-up notice waits here while the overlay shows another message.
    QString m_notice;
    std::unique_ptr<Timer> m_noticeTimer;
    // Reference sizes of the last rescale: page width/height, strip width/height.
    QSizeF m_refPage;
    QSizeF m_refStrip;
};

} // namespace vodash
