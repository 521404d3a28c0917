#include "shell/message_layout.h"

#include <algorithm>

namespace vodash {

MessageLayout messageLayout(QSize client, int labelTextHeight, bool countdown, int buttonCount) {
    MessageLayout m;
    int width = 300;
    if (width > client.width())
        width = client.width() * 8 / 10;
    // Room below the text: the margins, the countdown and the buttons. A panel too high for the
    // window keeps all of that and gives up text room instead, so its buttons stay inside it.
    const int below = 10 + (countdown ? 10 : 0) + (buttonCount > 0 ? 50 : 0);
    int height = std::max(80, labelTextHeight) + below;
    if (height > client.height())
        height = client.height() * 8 / 10;
    const int labelHeight = std::max(0, height - below);
    int top = 5;
    m.label = QRect(0, top, width, labelHeight);
    top += labelHeight;
    if (countdown)
        m.bar = QRect(5, top + 5, width - 10, 10);
    if (buttonCount > 0) {
        const int y = height - 45;
        if (buttonCount == 1) {
            m.button1 = QRect(0, y, width, 40);
        } else {
            const int w = (width - 15) / 2;
            m.button1 = QRect(0, y, w, 40);
            m.button2 = QRect(width - w, y, w, 40);
        }
    }
    m.outer = QRect((client.width() - width) / 2, (client.height() - height) / 2, width, height);
    return m;
}

QRect busyIndicatorRect(QSize client) {
    const int side = std::min(client.width(), client.height()) * 3 / 10;
    return QRect((client.width() - side) / 2, (client.height() - side) / 2, side, side);
}

} // namespace vodash
