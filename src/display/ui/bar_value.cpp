#include "display/ui/bar_value.h"

#include <QProgressBar>

namespace vodash {

void setBarValue(QProgressBar& bar, int value) {
    if (value == bar.value())
        return;
    if (!bar.isVisible() || !bar.updatesEnabled()) {
        bar.setValue(value); // nothing is painted for a bar that is not shown
        return;
    }
    // With updates off, setValue paints nothing; turning them on asks for one later paint.
    bar.setUpdatesEnabled(false);
    bar.setValue(value);
    bar.setUpdatesEnabled(true);
}

} // namespace vodash
