/*
 * Searches for a font size one point at a time, calling the caller's measure at each step.
 */
#include "core/text_fit.h"

namespace vodash {

namespace {
constexpr int kMaxFontSize = 400; // beyond any screen: stops growth on a degenerate measure
}

int FitFont(bool emptyText, int startSize, int width, int height, const TextMeasure& measure) {
    if (emptyText)
        return startSize;
    int size = startSize;
    QSize t = measure(size);
    if (t.height() + 2 <= height && t.width() + 6 <= width) {
        while (t.height() + 2 < height && t.width() + 6 < width && size < kMaxFontSize)
            t = measure(++size);
        return size;
    }
    // A start size of 6 or less is returned as it is, even if too large.
    while ((t.height() + 2 > height || t.width() + 6 > width) && size > 6)
        t = measure(--size);
    return size;
}

int BestFontSize(int startSize, int height, const WrappedHeight& heightAt) {
    int size = startSize;
    int h = heightAt(size);
    while (h < height && size < kMaxFontSize) {
        const int next = heightAt(size + 1);
        ++size;
        if (next == h)
            break;
        h = next;
    }
    // With height 25 and text twice its size high, growth from 10 stops at 13 (26), and this gives
    // 12 (24).
    --size;
    while (size > 3 && heightAt(size) > height)
        --size;
    return size < 3 ? 3 : size;
}

} // namespace vodash
