#pragma once

#include <QString>

namespace vodash {

// The element types a box can hold, by the code layout files store them under.
enum class ElementType : int {
    Picture = 0,          // the program's picture file, scaled to the element
    LongName = 1,         // long caption of the channel, wrapped
    ShortName = 2,        // short caption
    CurrentData = 3,      // current value, averaged while the box's averaging button is down
    MinData = 4,          // held minimum
    MaxData = 5,          // held maximum
    Averaging = 6,        // averaging toggle of the current value
    BarHorizontal = 7,    // progress bar
    BarVertical = 8,      // progress bar
    RectHorizontal = 9,   // drawn bar with a peak marker
    RectVertical = 10,    // drawn bar with a peak marker
    Trend = 11,           // trend line of recent values
    OptimalMode = 12,     // optimal-range bar with a value marker
    FuelTimer = 13,       // seconds counter of a fuel-mix button
    FuelTitle = 14,       // fuel mix: "Diesel" or "Diesel / Gas"
    FuelShares = 15,      // fuel mix: the two percentages
    FuelPicture = 16,     // fuel mix: two columns
    FuelConsumption = 17, // fuel mix: the two consumptions
    FuelAveraging = 18,   // fuel-consumption averaging toggle
    OscDiagram = 30,      // oscilloscope: diagram
    OscLine = 31,         // oscilloscope: scale pointer
    OscScale = 32,        // oscilloscope: scale
    OscScaleButton = 33,  // oscilloscope: scale switch
    OscExpand = 34,       // oscilloscope: "< >"
    OscSqueeze = 35,      // oscilloscope: "> <"
    OscTrack = 36,        // oscilloscope: scroll bar
    OscStart = 37,        // oscilloscope: "Start" toggle
    OscLoad = 38,         // oscilloscope: "Load"
    OscShow = 39,         // oscilloscope: "Show"
};

// The registries elements are numbered in, one per kind of control (the boxes have their own).
enum class Registry : int { Texts, Bars, Images, Timers, Buttons, TrackBars, None };
inline constexpr int kRegistryCount = 6;

// How an image element is drawn when the controller sends nothing.
enum class IdleDrawing { None, PeakBar, Trend, RangeBar, FuelMix };

// How an element follows the readings at each refresh.
enum class RefreshRule {
    None,          // captions, pictures, buttons that only toggle
    Value,         // the current value (averaged while the box's averaging button is down)
    Held,          // held minimum or maximum
    Bar,           // bar position
    PeakBar,       // drawn bar with its peak marker
    Trend,         // trend line
    RangeBar,      // optimal-range bar
    FuelText,      // fuel-mix title, shares and consumptions
    FuelPicture,   // fuel-mix columns
    FuelAveraging, // the fuel-consumption averaging step and its seconds
};

// How a text element's font is fitted to it.
enum class TextFit { Caption, Value };

// Everything that differs between element types, in one row per type.
struct ElementKind {
    Registry registry = Registry::None;
    bool hasColor = false;      // the layout file carries its colour
    bool mutedWhenIdle = false; // drawn muted while no data flows
    IdleDrawing idle = IdleDrawing::None;
    RefreshRule refresh = RefreshRule::None;
    TextFit fit = TextFit::Value;
    const char* captionKey = nullptr;   // buttons: the language key of their caption
    const char* fixedCaption = nullptr; // buttons: a caption that is not translated
    bool pushButton = false;            // oscilloscope push buttons (the others toggle)
    bool repeats = false;               // held down, the click repeats
    bool oscilloscopePart = false;
};

// The row of a type; types without meaning get an empty row (Registry::None: nothing built).
const ElementKind& elementKind(int type);
inline const ElementKind& elementKind(ElementType type) {
    return elementKind(int(type));
}

inline bool isType(int type, ElementType t) {
    return type == int(t);
}

} // namespace vodash
