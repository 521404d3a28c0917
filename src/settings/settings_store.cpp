#include "settings/settings_store.h"

#include <QSignalBlocker>

#include <tuple>

namespace vodash {

namespace {

// The fields of each part, as one comparable tuple.
auto firstRun(const STS_Record& s) {
    return std::tie(s.Run_App, s.Run_Loc);
}
auto windowPlace(const STS_Record& s) {
    return std::tie(s.Full_Screen, s.RC_Width, s.Page_Index, s.GEN_Pos_X, s.GEN_Pos_Y, s.GEN_Width,
                    s.GEN_Height);
}
auto connection(const STS_Record& s) {
    return std::tie(s.CON_Type, s.CON_Port, s.CON_Name, s.CON_Addr, s.CON_Auto, s.CON_BGnd);
}
auto folders(const STS_Record& s) {
    return std::tie(s.GEN_Path, s.OSC_Path);
}
auto arranging(const STS_Record& s) {
    return std::tie(s.GEN_Offset, s.GEN_OffsetD, s.GEN_Snap, s.GEN_SnapG, s.GEN_Guide);
}
auto font(const STS_Record& s) {
    return std::tie(s.FNT_Family, s.FNT_Size, s.FNT_Style, s.FNT_Color);
}
auto fuel(const STS_Record& s) {
    return std::tie(s.FCC_Consump, s.FCC_Speed, s.FCC_RPM, s.FCC_CostD, s.FCC_CostG);
}
auto gasLevel(const STS_Record& s) {
    return std::tie(s.GLS_Dim, s.GLS_BarVolt, s.GLS_Sensitiv);
}
auto recorder(const STS_Record& s) {
    return std::tie(s.LOG_Active, s.LOG_Frequency, s.LOG_Range);
}
auto optimalModes(const STS_Record& s) {
    return std::tie(s.OMR_Min, s.OMR_Max);
}
auto oscilloscope(const STS_Record& s) {
    return std::tie(s.OSC_Grid, s.OSC_Meter, s.OSC_Scroll);
}

} // namespace

SettingsGroups settingsDifference(const STS_Record& a, const ColorTables& ca, const STS_Record& b,
                                  const ColorTables& cb) {
    SettingsGroups out;
    auto differ = [&](SettingsGroup g, bool d) {
        if (d)
            out |= g;
    };
    differ(SettingsGroup::FirstRun, firstRun(a) != firstRun(b));
    differ(SettingsGroup::Style, a.Style != b.Style);
    differ(SettingsGroup::Language, a.Language != b.Language);
    differ(SettingsGroup::WindowPlace, windowPlace(a) != windowPlace(b));
    differ(SettingsGroup::Connection, connection(a) != connection(b));
    differ(SettingsGroup::Folders, folders(a) != folders(b));
    differ(SettingsGroup::Arranging, arranging(a) != arranging(b));
    differ(SettingsGroup::Font, font(a) != font(b));
    differ(SettingsGroup::Colors, a.FNT_Color != b.FNT_Color || ca.COL_Colors != cb.COL_Colors);
    differ(SettingsGroup::Fuel, fuel(a) != fuel(b));
    differ(SettingsGroup::GasLevel, gasLevel(a) != gasLevel(b));
    differ(SettingsGroup::Recorder, recorder(a) != recorder(b));
    differ(SettingsGroup::OptimalModes, optimalModes(a) != optimalModes(b));
    differ(SettingsGroup::Oscilloscope, oscilloscope(a) != oscilloscope(b));
    differ(SettingsGroup::OscilloscopeColors,
           ca.OSC_Colors != cb.OSC_Colors || ca.OSC_Scale_Colors != cb.OSC_Scale_Colors);
    return out;
}

SettingsEdit::SettingsEdit(SettingsStore& store) : m_store(store) {
    m_store.begin();
}

SettingsEdit::~SettingsEdit() {
    m_store.commit();
}

STS_Record* SettingsEdit::operator->() {
    return &m_store.m_sts;
}

STS_Record& SettingsEdit::sts() {
    return m_store.m_sts;
}

ColorTables& SettingsEdit::colors() {
    return m_store.m_colors;
}

SettingsStore::SettingsStore(QObject* parent) : QObject(parent) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::begin() {
    if (m_editDepth++ == 0) {
        m_before = m_sts;
        m_colorsBefore = m_colors;
    }
}

void SettingsStore::commit() {
    if (--m_editDepth > 0)
        return;
    const SettingsGroups what = settingsDifference(m_before, m_colorsBefore, m_sts, m_colors);
    if (!what)
        return;
    // The parts first, each to those who follow only it; then the whole change.
    if (what & SettingsGroup::Language)
        emit languageChanged();
    if (what & SettingsGroup::Style)
        emit styleChanged();
    if (what & SettingsGroup::Font)
        emit fontChanged();
    if (what & SettingsGroup::Colors)
        emit colorsChanged();
    emit changed(what);
}

void SettingsStore::setLanguage(const QString& language) {
    edit()->Language = language;
}

void SettingsStore::setStyle(const QString& style) {
    edit()->Style = style;
}

void SettingsStore::setFontFamily(const QString& family) {
    edit()->FNT_Family = family;
}

void SettingsStore::setFontSize(qint32 size) {
    edit()->FNT_Size = size;
}

void SettingsStore::setFontStyle(int styleBits) {
    edit()->FNT_Style = styleBits;
}

void SettingsStore::setFontColor(Argb color) {
    edit()->FNT_Color = color;
}

void SettingsStore::setColor(int item, Argb color) {
    if (item < 1 || item > kColItemCount)
        return;
    edit().colors().COL_Colors[size_t(item)] = color;
}

void SettingsStore::setOscColor(int index, Argb color) {
    if (index < 0 || index >= int(m_colors.OSC_Colors.size()))
        return;
    edit().colors().OSC_Colors[size_t(index)] = color;
}

void SettingsStore::setOscScaleColor(int index, Argb color) {
    if (index < 0 || index >= int(m_colors.OSC_Scale_Colors.size()))
        return;
    edit().colors().OSC_Scale_Colors[size_t(index)] = color;
}

void SettingsStore::setAllColorsToFont() {
    auto e = edit();
    Colors_SetAll(e.sts(), e.colors());
}

void SettingsStore::Settings_AssignDefaults(const Paths& paths, const QRect& workArea) {
    const QSignalBlocker quiet(this);
    vodash::Settings_AssignDefaults(m_sts, m_colors, paths, workArea);
}

void SettingsStore::Settings_Default(const Paths& paths, const QRect& workArea,
                                     const SettingsSectionsRead& more) {
    const QSignalBlocker quiet(this);
    vodash::Settings_Default(m_sts, m_colors, paths, workArea, more);
}

} // namespace vodash
