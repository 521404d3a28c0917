#pragma once

#include "display/layout_file.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

namespace vodash {

// The layout written when there is none: 29 boxes over the strip and the five pages, two of
// them oscilloscopes.
Layout Default_Layout();
// Its file form: set 1 only (set 2 comes back as defaults on load).
void Default_Write(IniFile& ini);
// Writes it over the active layout file and clears the one-time fit flags, so that the
// layout is fitted to the window after the next load.
bool WriteDefaultLayout(const QString& path, SettingsStore& settings, QString* error = nullptr);

} // namespace vodash
