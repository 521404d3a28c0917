#pragma once

#include "settings/settings.h"

#include <QFlags>
#include <QObject>

namespace vodash {

struct Paths;

// The parts of the settings, by what follows them. One field may belong to two parts: the font
// colour is the font's and also the colour menu's first item.
enum class SettingsGroup : unsigned {
    FirstRun = 1u << 0,      // Run_App, Run_Loc
    Style = 1u << 1,         // Style
    Language = 1u << 2,      // Language
    WindowPlace = 1u << 3,   // Full_Screen, RC_Width, Page_Index, GEN_Pos_X/_Y, GEN_Width/_Height
    Connection = 1u << 4,    // CON_*
    Folders = 1u << 5,       // GEN_Path, OSC_Path
    Arranging = 1u << 6,     // GEN_Offset, GEN_OffsetD, GEN_Snap, GEN_SnapG, GEN_Guide
    Font = 1u << 7,          // FNT_*
    Colors = 1u << 8,        // COL_Colors and FNT_Color
    Fuel = 1u << 9,          // FCC_*
    GasLevel = 1u << 10,     // GLS_*
    Recorder = 1u << 11,     // LOG_*
    OptimalModes = 1u << 12, // OMR_Min, OMR_Max
    Oscilloscope = 1u << 13, // OSC_Grid, OSC_Meter, OSC_Scroll
    OscilloscopeColors = 1u << 14, // OSC_Colors, OSC_Scale_Colors
};
Q_DECLARE_FLAGS(SettingsGroups, SettingsGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(SettingsGroups)

// The parts in which two states of the settings differ.
SettingsGroups settingsDifference(const STS_Record& a, const ColorTables& ca, const STS_Record& b,
                                  const ColorTables& cb);

class SettingsStore;

// A change of several settings at once: the fields change at once (the store reads them as
// they are), and what changed is told once, when the outermost edit ends.
//     { auto e = store.edit(); e->FCC_CostD = 120; e->FCC_CostG = 70; } // changed(Fuel)
class SettingsEdit {
public:
    explicit SettingsEdit(SettingsStore& store);
    ~SettingsEdit();
    SettingsEdit(const SettingsEdit&) = delete;
    SettingsEdit& operator=(const SettingsEdit&) = delete;

    STS_Record* operator->();
    STS_Record& sts();
    ColorTables& colors();

private:
    SettingsStore& m_store;
};

// The one owner of the settings record and the colour tables. Everyone reads them through
// sts() and colors(); every change goes through a setter or an edit, and the store says what
// changed: changed() with every part touched, and a signal of its own for each part that
// something on screen follows. Setting a value to what it already is tells nothing.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QObject* parent = nullptr);
    ~SettingsStore() override;

    const STS_Record& sts() const { return m_sts; }
    const ColorTables& colors() const { return m_colors; }
    Argb color(ColItem item) const { return m_colors.COL_Colors[size_t(item)]; }

    [[nodiscard]] SettingsEdit edit() { return SettingsEdit(*this); }

    void setLanguage(const QString& language);
    void setStyle(const QString& style);
    void setFontFamily(const QString& family);
    void setFontSize(qint32 size);
    void setFontStyle(int styleBits);
    void setFontColor(Argb color);
    // Item 1..13 of the colour menu.
    void setColor(int item, Argb color);
    void setOscColor(int index, Argb color);
    void setOscScaleColor(int index, Argb color);
    // "Set to all": every colour item takes the font colour.
    void setAllColorsToFont();

    // The built-in defaults (the window centred in workArea), and those with the settings file
    // read over them. Both run before anything shows a setting, and tell no one.
    void Settings_AssignDefaults(const Paths& paths, const QRect& workArea);
    // `more`: sections the store does not hold, read from the same file.
    void Settings_Default(const Paths& paths, const QRect& workArea,
                          const SettingsSectionsRead& more = {});

signals:
    void changed(vodash::SettingsGroups what);
    void languageChanged();
    void styleChanged();
    void fontChanged();
    void colorsChanged();

private:
    friend class SettingsEdit;
    void begin();
    void commit();

    STS_Record m_sts;
    ColorTables m_colors;
    int m_editDepth = 0;
    STS_Record m_before; // as the outermost open edit found them
    ColorTables m_colorsBefore;
};

} // namespace vodash
