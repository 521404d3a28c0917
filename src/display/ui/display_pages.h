#pragma once

#include "display/display_model.h"
#include "display/ui/elements.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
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

// The boxes on screen: one widget per item of the display model, kept as the model decides
// (text, picture, geometry), with the fonts fitted to the room each element has. The model does
// the building, refreshing, fitting and saving; the calls below hand those on to it.
class DisplayPages : public QObject, public DisplayHost {
    Q_OBJECT
public:
    DisplayPages(Program& program, DisplayPlaces places);
    ~DisplayPages() override;

    DisplayModel& model() { return *m_model; }
    const DisplayModel& model() const { return *m_model; }

    // The widgets, in the model's registry order; a deleted item leaves an empty slot.
    std::vector<GenBox*> GEN_Boxes;
    std::vector<GenText*> GEN_Texts;
    std::vector<GenBar*> GEN_Bars;
    std::vector<GenImage*> GEN_Images;
    std::vector<GenButton*> GEN_Buttons;
    std::vector<GenTrack*> GEN_TrackBars;

    void LoadLayout() { m_model->LoadLayout(); }
    void ClearLayout() { m_model->ClearLayout(); }
    void DeleteBox(int number) { m_model->DeleteBox(number); }
    void ReloadLayout() { m_model->ReloadLayout(); }
    void ResetToDefault() { m_model->ResetToDefault(); }
    void ClearLayoutFile() { m_model->ClearLayoutFile(); }
    void SetCaptions() { m_model->SetCaptions(); }
    void GLS_Captions() { m_model->GLS_Captions(); }
    void FCC_Captions() { m_model->FCC_Captions(); }
    void RefreshValues() { m_model->RefreshValues(); }
    void Texts_SetColor(Argb color) { m_model->Texts_SetColor(color); }
    void setLive(bool live) { m_model->setLive(live); }
    bool live() const { return m_model->live(); }
    void FuelMix_Reset() { m_model->FuelMix_Reset(); }
    void Layout_Startup() { m_model->Layout_Startup(); }
    bool layoutLoaded() const { return m_model->layoutLoaded(); }
    bool SaveLayout() { return m_model->SaveLayout(); }
    bool SaveBox(int number) { return m_model->SaveBox(number); }
    void Align_FitAll(bool keepPage = false) { m_model->Align_FitAll(keepPage); }
    void Align_Refit() { m_model->Align_Refit(); }
    void Align_FitPage(int page) { m_model->Align_FitPage(page); }
    void Align_FitBoth() { m_model->Align_FitBoth(); }
    void Align_CenterOne() { m_model->Align_CenterOne(); }
    void Align_Rescale() { m_model->Align_Rescale(); }
    void storeReferenceSizes() { m_model->storeReferenceSizes(); }
    void BoxRelayout(GenBox* box, QSize size, bool save = true) {
        m_model->BoxRelayout(box->number(), size, save);
    }
    QPoint stripExtents() const { return m_model->stripExtents(); }
    int boxCount() const { return m_model->boxCount(); }

    // Every text and button fits its font anew (a new program font, a new layout).
    void FitFonts();

    // Elements of a box by their registry entry.
    QWidget* elementWidget(const ElementRef& ref) const;
    GenElement* element(const ElementRef& ref) const;

    // DisplayHost
    DisplayAreas displayAreas() const override;
    int shownPage() const override;
    void showPage(int tab, bool visit) override;

signals:
    void layoutChanged();

private:
    QWidget* container(int page) const;
    void build();
    void buildBox(BoxItem& item);
    QWidget* buildElement(GenBox* box, ElementItem& item);
    void clear();
    void removeBox(int number);
    void showElement(const ElementRef& ref, int changes);
    void showBoxGeometry(int number, bool resized);
    void showBoxPage(int number);
    void showPageHeights();
    void fitText(GenText* t);
    void fitButton(GenButton* b);
    void showWhenFree(const QString& text);
    void showSaveError();

    Program& m_program;
    DisplayPlaces m_places;
    std::unique_ptr<DisplayModel> m_model;
    // A start-up notice waits here while the overlay shows another message.
    QString m_notice;
    std::unique_ptr<Timer> m_noticeTimer;
};

} // namespace vodash
