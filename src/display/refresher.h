#pragma once

#include "display/display_items.h"
#include "display/rendering.h"
#include "features/fuel_calculator.h"
#include "settings/settings.h"

#include <QString>

namespace vodash {

class DisplayModel;
struct DisplayContext;

// What every element shows: the refresh rules of the element kinds after a general-data
// answer, the captions after a language or configuration change, the pictures drawn while no
// data flows, and whether the readings are live or muted. It works on the elements of the
// display model that holds it, and shows through that model's signals.
class Refresher {
public:
    explicit Refresher(DisplayModel& model);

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
    bool live() const { return m_live; }
    // Values flow: the link is up, or a recording's column stands in the live table.
    bool dataFlow() const;
    // A recording's values stand in the live table: a measurer's column or a replay's sample.
    bool recordedFeed() const;
    // Every element drawn live or muted as data flows now (a new layout's elements too).
    void followFlow();
    // A new style: texts and buttons take their colours readable on its background again.
    void restyle();
    void FuelMix_Reset();
    // The picture an element shows while no data flows.
    void drawIdle(ElementItem& image);

private:
    struct RefreshTexts {
        QString diesel;
        QString gas;
        QString litre;
        AveragingTexts averaging;
    };
    struct RefreshFrame;

    void markLive();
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
    void drawRangeBar(ElementItem& image, qint32 v, bool flow);
    void setCaption(ElementItem& e, const QString& text, int fit);
    // The captions of the boxes on channels first to last: the channel's name and a suffix.
    void captionsWithSuffix(int first, int last, const QString& suffix);
    Argb color(ColItem item) const;

    const DisplayContext& ctx() const;

    DisplayModel& m_model;
    RefreshTexts m_texts;
    bool m_live = false;
};

} // namespace vodash
