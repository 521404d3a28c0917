#pragma once

#include <QSize>

#include <functional>

namespace vodash {

// Text fitting, with the measuring left to the caller (QFontMetrics in the widgets, a table in
// tests), so the rules stay testable without a screen.

// The size of a one-line text at a font size.
using TextMeasure = std::function<QSize(int size)>;
// The height of a text at a font size, wrapped to the element's width when it is wider.
using WrappedHeight = std::function<int(int size)>;

// The font size at which a text fits a width x height rectangle, starting from startSize:
// growing while it has room (text height + 2 < height and text width + 6 < width), or
// shrinking (not below 6) while it does not fit. An empty text keeps startSize.
int FitFont(bool emptyText, int startSize, int width, int height, const TextMeasure& measure);

// The font size at which a wrapped text fills an element's height: grow while it stays lower
// than the element (or until a point more no longer changes its height), step back one, then
// shrink while it is taller, not below 3.
int BestFontSize(int startSize, int height, const WrappedHeight& heightAt);

} // namespace vodash
