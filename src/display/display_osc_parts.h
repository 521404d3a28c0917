#pragma once

// What the oscilloscope's parts of the display model share: the element of a registry by its
// number, and the channels a recording holds.

#include "display/display_items.h"

namespace vodash::osc_parts {

inline constexpr int kChannels = 24; // a recording always holds every channel

template <typename List> ElementItem* itemAt(List& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

} // namespace vodash::osc_parts
