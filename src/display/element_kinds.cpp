/*
 * Keeps a table of 40 rows, indexed by element type code, that says how each type is registered,
 * coloured, captioned and refreshed. makeKinds fills it in layers: the text, image and button
 * helpers set the basic traits, and later statements add the oscilloscope flags and refresh rules
 * to the same rows. Codes nobody fills, such as 19 to 29, keep the default row. Callers reach the
 * table through elementKind, which also accepts codes outside it.
 */
#include "display/element_kinds.h"

#include <array>

namespace vodash {

namespace {

// The size is the highest type code plus one (OscShow is 39). The rows are indexed unchecked, so a
// type with a higher code needs a larger array here and in elementKind.
std::array<ElementKind, 40> makeKinds() {
    std::array<ElementKind, 40> k{};
    auto text = [&](ElementType t, TextFit fit, bool muted) {
        ElementKind& e = k[size_t(t)];
        e.registry = Registry::Texts;
        e.hasColor = true;
        e.fit = fit;
        e.mutedWhenIdle = muted;
    };
    auto image = [&](ElementType t, IdleDrawing idle, bool hasColor, bool muted) {
        ElementKind& e = k[size_t(t)];
        e.registry = Registry::Images;
        e.idle = idle;
        e.hasColor = hasColor;
        e.mutedWhenIdle = muted;
    };
    // Each call gives either a language key or a fixed caption and leaves the other null. The row
    // keeps the bare pointers, which works because string literals live as long as the program.
    auto button = [&](ElementType t, const char* key, const char* fixed) {
        ElementKind& e = k[size_t(t)];
        e.registry = Registry::Buttons;
        e.hasColor = true;
        e.captionKey = key;
        e.fixedCaption = fixed;
    };
    using T = ElementType;
    image(T::Picture, IdleDrawing::None, true, false);
    text(T::LongName, TextFit::Caption, false);
    text(T::ShortName, TextFit::Caption, false);
    text(T::CurrentData, TextFit::Value, true);
    text(T::MinData, TextFit::Value, true);
    text(T::MaxData, TextFit::Value, true);
    button(T::Averaging, "Averaging", nullptr);
    k[size_t(T::BarHorizontal)].registry = Registry::Bars;
    k[size_t(T::BarHorizontal)].mutedWhenIdle = true;
    // Copies the row as it stands here, so the refresh rule set further down must be given to both
    // bars.
    k[size_t(T::BarVertical)] = k[size_t(T::BarHorizontal)];
    image(T::RectHorizontal, IdleDrawing::PeakBar, true, true);
    image(T::RectVertical, IdleDrawing::PeakBar, true, true);
    image(T::Trend, IdleDrawing::Trend, true, true);
    image(T::OptimalMode, IdleDrawing::RangeBar, true, true);
    k[size_t(T::FuelTimer)].registry = Registry::Timers;
    text(T::FuelTitle, TextFit::Value, true);
    text(T::FuelShares, TextFit::Value, true);
    image(T::FuelPicture, IdleDrawing::FuelMix, false, true);
    text(T::FuelConsumption, TextFit::Value, true);
    button(T::FuelAveraging, "Averaging", nullptr);
    image(T::OscDiagram, IdleDrawing::None, true, false);
    image(T::OscLine, IdleDrawing::None, true, false);
    image(T::OscScale, IdleDrawing::None, false, false);
    button(T::OscScaleButton, "Scale", nullptr);
    button(T::OscExpand, nullptr, "< >");
    button(T::OscSqueeze, nullptr, "> <");
    k[size_t(T::OscTrack)].registry = Registry::TrackBars;
    button(T::OscStart, "Start", nullptr);
    button(T::OscLoad, "Load", nullptr);
    button(T::OscShow, "Show", nullptr);
    // OscStart is left out, so it stays a toggle.
    for (T t : {T::OscScaleButton, T::OscExpand, T::OscSqueeze, T::OscLoad, T::OscShow})
        k[size_t(t)].pushButton = true;
    for (T t : {T::OscScaleButton, T::OscExpand, T::OscSqueeze})
        k[size_t(t)].repeats = true;
    for (int t = 30; t <= 39; ++t)
        k[size_t(t)].oscilloscopePart = true;
    k[size_t(T::CurrentData)].refresh = RefreshRule::Value;
    k[size_t(T::MinData)].refresh = RefreshRule::Held;
    k[size_t(T::MaxData)].refresh = RefreshRule::Held;
    k[size_t(T::BarHorizontal)].refresh = RefreshRule::Bar;
    k[size_t(T::BarVertical)].refresh = RefreshRule::Bar;
    k[size_t(T::RectHorizontal)].refresh = RefreshRule::PeakBar;
    k[size_t(T::RectVertical)].refresh = RefreshRule::PeakBar;
    k[size_t(T::Trend)].refresh = RefreshRule::Trend;
    k[size_t(T::OptimalMode)].refresh = RefreshRule::RangeBar;
    for (T t : {T::FuelTitle, T::FuelShares, T::FuelConsumption})
        k[size_t(t)].refresh = RefreshRule::FuelText;
    k[size_t(T::FuelPicture)].refresh = RefreshRule::FuelPicture;
    k[size_t(T::FuelAveraging)].refresh = RefreshRule::FuelAveraging;
    return k;
}

} // namespace

const ElementKind& elementKind(int type) {
    // Built once, on the first call; the returned references stay usable after it.
    static const std::array<ElementKind, 40> kinds = makeKinds();
    static const ElementKind none{};
    // The range test comes before the cast, since -1 would turn into a huge index. Layout files
    // can yield codes up to 255.
    return type >= 0 && type < int(kinds.size()) ? kinds[size_t(type)] : none;
}

} // namespace vodash
