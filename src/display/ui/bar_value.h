#pragma once

class QProgressBar;

namespace vodash {

// Sets a progress bar's value and leaves its painting to the next paint of the window, merged
// with everything else that changed. QProgressBar::setValue paints the bar at once, a whole
// paint and flush of the window for each call: the exchange bar and the value bars change
// with every request and answer. Nothing is painted when the value stays the same.
void setBarValue(QProgressBar& bar, int value);

} // namespace vodash
