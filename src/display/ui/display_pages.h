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
// the building, refreshing, fitting and saving: callers reach its parts through model().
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
