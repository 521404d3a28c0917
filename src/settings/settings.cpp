#include "settings/settings.h"

#include "settings/ini_file.h"
#include "settings/paths.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSettings, "vodash.settings", QtWarningMsg)

namespace vodash {

namespace {

const char* const kColItemNames[] = {"",
                                     "Msg_Action",
                                     "Msg_Complite",
                                     "Msg_Warning",
                                     "Msg_Error",
                                     "RC_Gas",
                                     "RC_Petrol",
                                     "RC_LowLevel",
                                     "RC_Led_Off",
                                     "Max_CurrData",
                                     "OMR_Optimal",
                                     "OMR_Over",
                                     "OMR_CurrOptim",
                                     "OMR_CurrOver"};

constexpr std::array<Argb, 25> kOscColors{
    0xFF6BD2EE, 0xFFADD8E6, 0xFFFF00FF, 0xFFDA70D6, 0xFFEE82EE, 0xFF00FF7F, 0xFFCD853F,
    0xFFFF8C00, 0xFFFFA500, 0xFFFF7F50, 0xFF98FB98, 0xFFAFEEEE, 0xFF87CEFA, 0xFFFF4500,
    0xFFFA8072, 0xFF808000, 0xFFFF1493, 0xFFFF0000, 0xFFDAA520, 0xFF9ACD32, 0xFFFFD700,
    0xFF7FFF00, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00};

constexpr std::array<Argb, 12> kOscScaleColors{0xFFFFFFFF, 0xFFADD8E6, 0xFF00FF00, 0xFFAFEEEE,
                                               0xFFFFA500, 0xFFFF00FF, 0xFFFF1493, 0xFFFF0000,
                                               0xFFFA8072, 0xFF808000, 0xFFFFFF00, 0xFF00FF7F};

const QString SET = QStringLiteral("SET");
const QString CON = QStringLiteral("CON");
const QString GEN = QStringLiteral("GEN");
const QString FNT = QStringLiteral("FNT");
const QString COL = QStringLiteral("COL");
const QString FCC = QStringLiteral("FCC");
const QString GLS = QStringLiteral("GLS");
const QString LOG = QStringLiteral("LOG");
const QString OMR = QStringLiteral("OMR");
const QString OSC = QStringLiteral("OSC");

QString key(const char* base, int index) {
    return QString::fromLatin1(base) + QString::number(index);
}

// A colour key: missing keeps def, unreadable gives fallback.
Argb readColor(const IniFile& ini, const QString& section, const QString& k, Argb def,
               Argb fallback) {
    const QString text = ini.readString(section, k, colorToText(def));
    return textToColor(text).value_or(fallback);
}

// An integer held to the range its use allows; a missing or unreadable key keeps def.
qint32 readInRange(const IniFile& ini, const QString& section, const char* k, qint32 def, qint32 lo,
                   qint32 hi) {
    return std::clamp(ini.readInteger(section, QString::fromLatin1(k), def), lo, hi);
}

qint32 readCoordinate(const IniFile& ini, const QString& section, const char* k, qint32 def) {
    return readInRange(ini, section, k, def, kMinWindowCoordinate, kMaxWindowCoordinate);
}

qint32 readExtent(const IniFile& ini, const QString& section, const char* k, qint32 def) {
    return readInRange(ini, section, k, def, 0, kMaxWindowExtent);
}

} // namespace

QString colItemName(int item) {
    if (item < 1 || item > kColItemCount)
        return {};
    return QString::fromLatin1(kColItemNames[item]);
}

Argb Style_Accent(const QString& style) {
    if (style == u"Air")
        return 0xFF65C8E0;
    if (style == u"Amakrits")
        return 0xFF66F8E3;
    if (style == u"Aqua")
        return 0xFF009DFA;
    if (style == u"Blend" || style == u"Dark")
        return 0xFFF69E2D;
    if (style == u"Golden")
        return 0xFFFAA800;
    if (style == u"Light")
        return 0xFF2080E0;
    if (style == u"Ruby" || style == u"RubyGraphite")
        return 0xFFFA0300;
    return 0xFF6BD2EE; // Classic, Transparent and every other name
}

static bool isLightStyle(const QString& style) {
    return style == u"Light" || style == u"Classic";
}

Argb Style_Line_Color(const QString& style) {
    return isLightStyle(style) ? colors::White : colors::Black;
}

Argb Style_Fill_Color(const QString& style) {
    return isLightStyle(style) ? colors::Black : colors::White;
}

void Colors_SetAll(const STS_Record& sts, ColorTables& col) {
    for (int i = 1; i <= kColItemCount; ++i)
        col.COL_Colors[i] = sts.FNT_Color;
}

int fontSizeIndex(int size) {
    int index = 1;
    for (int i = 0; i < int(Font_Sizes.size()); ++i)
        if (Font_Sizes[i] == size)
            index = i;
    return index;
}

int fontSizeFromIndex(int index) {
    if (index > 4)
        return Font_Sizes[4];
    if (index < 0)
        return Font_Sizes[0];
    return Font_Sizes[index];
}

void Settings_AssignDefaults(STS_Record& sts, ColorTables& col, const Paths& paths,
                             const QRect& workArea) {
    sts = STS_Record{};
    sts.GEN_Path = paths.locationFolder;
    sts.GEN_Pos_X = (workArea.width() - 800) / 2;
    sts.GEN_Pos_Y = (workArea.height() - 600) / 2;
    sts.OSC_Path = paths.oscilloscopeFolder;

    col.COL_Colors = {0,
                      colors::Lime,
                      colors::Lime,
                      colors::Red,
                      colors::Red,
                      colors::Lime,
                      colors::Yellow,
                      colors::Red,
                      colors::Gray,
                      Style_Accent(sts.Style),
                      colors::Lime,
                      colors::Yellow,
                      colors::Blue,
                      colors::Red};
    col.OSC_Colors = kOscColors;
    col.OSC_Scale_Colors = kOscScaleColors;
}

void Settings_Default(STS_Record& sts, ColorTables& col, const Paths& paths,
                      const QRect& workArea) {
    Settings_AssignDefaults(sts, col, paths, workArea);
    Settings_Read(sts, col, paths);
}

void Settings_Read(STS_Record& s, ColorTables& col, const Paths& paths) {
    IniFile ini;
    if (!ini.load(paths.settingsFile))
        return; // no file: the defaults stand

    s.Run_App = ini.readBool(SET, "Run_App", s.Run_App);
    s.Style = ini.readString(SET, "Style", s.Style);
    s.Language = ini.readString(SET, "Language", s.Language);
    s.Full_Screen = ini.readBool(SET, "Full_Screen", s.Full_Screen);
    s.RC_Width = readExtent(ini, SET, "RC_Width", s.RC_Width);
    s.Page_Index = ini.readInteger(SET, "Page_Index", s.Page_Index);
    s.CON_Type = ini.readBool(CON, "Type", s.CON_Type);
    s.CON_Port = ini.readString(CON, "Port", s.CON_Port);
    s.CON_Name = ini.readString(CON, "Name", s.CON_Name);
    s.CON_Addr = ini.readString(CON, "Addr", s.CON_Addr);
    s.CON_Auto = ini.readBool(CON, "Auto", s.CON_Auto);
    s.CON_BGnd = ini.readBool(CON, "BGnd", s.CON_BGnd);

    // A file laid down before the first run (Run_App=0) must not dictate folders or fit flags.
    if (s.Run_App) {
        const QString path = ini.readString(GEN, "Path", s.GEN_Path);
        if (!path.isEmpty())
            s.GEN_Path = path;
        s.Run_Loc[1] = ini.readBool(SET, "Run_Loc_1", false);
        s.Run_Loc[2] = ini.readBool(SET, "Run_Loc_2", false);
    }

    s.GEN_Pos_X = readCoordinate(ini, GEN, "Pos_X", s.GEN_Pos_X);
    s.GEN_Pos_Y = readCoordinate(ini, GEN, "Pos_Y", s.GEN_Pos_Y);
    s.GEN_Width = readExtent(ini, GEN, "Width", s.GEN_Width);
    s.GEN_Height = readExtent(ini, GEN, "Height", s.GEN_Height);
    s.GEN_Offset = ini.readBool(GEN, "Offset", s.GEN_Offset);
    s.GEN_OffsetD = readExtent(ini, GEN, "OffsetD", s.GEN_OffsetD);
    s.GEN_Snap = ini.readBool(GEN, "Snap", s.GEN_Snap);
    s.GEN_SnapG = readExtent(ini, GEN, "SnapG", s.GEN_SnapG);
    s.GEN_Guide = ini.readBool(GEN, "Guide", s.GEN_Guide);

    s.FNT_Family = ini.readString(FNT, "Family", s.FNT_Family);
    s.FNT_Size = fontSizeFromIndex(ini.readInteger(FNT, "Size", 1));
    const qint32 style = ini.readInteger(FNT, "Style", 0);
    s.FNT_Style = style <= 0 ? 0 : (style & 0x0F);
    s.FNT_Color =
        textToColor(ini.readString(FNT, "Color", QStringLiteral("White"))).value_or(colors::White);

    for (int i = 1; i <= kColItemCount; ++i) {
        const Argb c = readColor(ini, COL, colItemName(i), col.COL_Colors[i], s.FNT_Color);
        if (i != Max_CurrData || s.Run_App)
            col.COL_Colors[i] = c;
        else
            col.COL_Colors[i] = Style_Accent(s.Style);
    }

    s.FCC_Consump = ini.readInteger(FCC, "Consump", s.FCC_Consump);
    s.FCC_Speed = ini.readInteger(FCC, "Speed", s.FCC_Speed);
    s.FCC_RPM = ini.readInteger(FCC, "RPM", s.FCC_RPM);
    s.FCC_CostD = ini.readInteger(FCC, "CostD", s.FCC_CostD);
    s.FCC_CostG = ini.readInteger(FCC, "CostG", s.FCC_CostG);
    s.GLS_Dim = ini.readBool(GLS, "Dim", s.GLS_Dim);
    s.GLS_BarVolt = ini.readInteger(GLS, "BarVolt", s.GLS_BarVolt);
    s.GLS_Sensitiv = ini.readInteger(GLS, "Sensitiv", s.GLS_Sensitiv);
    s.LOG_Active = ini.readBool(LOG, "Active", s.LOG_Active);
    s.LOG_Frequency = ini.readInteger(LOG, "Frequency", s.LOG_Frequency);

    for (int i = 1; i <= 14; ++i) {
        s.OMR_Min[i] = ini.readInteger(OMR, key("Min_", i), s.OMR_Min[i]);
        s.OMR_Max[i] = ini.readInteger(OMR, key("Max_", i), s.OMR_Max[i]);
    }

    s.OSC_Grid = ini.readBool(OSC, "Grid", s.OSC_Grid);
    s.OSC_Meter = ini.readBool(OSC, "Meter", s.OSC_Meter);
    s.OSC_Scroll = ini.readBool(OSC, "Scroll", s.OSC_Scroll);
    if (s.Run_App) {
        const QString path = ini.readString(OSC, "Path", s.OSC_Path);
        if (!path.isEmpty())
            s.OSC_Path = path;
    }
    for (int i = 0; i < int(col.OSC_Colors.size()); ++i)
        col.OSC_Colors[i] = readColor(ini, OSC, key("Color_", i), col.OSC_Colors[i], s.FNT_Color);
    for (int i = 0; i < int(col.OSC_Scale_Colors.size()); ++i)
        col.OSC_Scale_Colors[i] =
            readColor(ini, OSC, key("Color_Scale_", i), col.OSC_Scale_Colors[i], s.FNT_Color);
}

bool Settings_Write(const STS_Record& s, const ColorTables& col, const Paths& paths,
                    const WindowPlace& place, QString* error) {
    // Keys of other sections (or of a newer version) already in the file are kept.
    IniFile ini;
    ini.load(paths.settingsFile);

    ini.writeBool(SET, "Run_App", s.Run_App);
    ini.writeBool(SET, "Run_Loc_1", s.Run_Loc[1]);
    ini.writeBool(SET, "Run_Loc_2", s.Run_Loc[2]);
    ini.writeString(SET, "Style", s.Style);
    ini.writeString(SET, "Language", s.Language);
    ini.writeBool(SET, "Full_Screen", s.Full_Screen);
    ini.writeInteger(SET, "RC_Width", qint64(place.rcWidth));
    ini.writeInteger(SET, "Page_Index", s.Page_Index);

    ini.writeBool(CON, "Type", s.CON_Type);
    ini.writeString(CON, "Port", s.CON_Port);
    ini.writeString(CON, "Name", s.CON_Name);
    ini.writeString(CON, "Addr", s.CON_Addr);
    ini.writeBool(CON, "Auto", s.CON_Auto);
    ini.writeBool(CON, "BGnd", s.CON_BGnd);

    ini.writeString(GEN, "Path", s.GEN_Path);
    ini.writeInteger(GEN, "Pos_X", place.left);
    ini.writeInteger(GEN, "Pos_Y", place.top);
    ini.writeInteger(GEN, "Width", place.width);
    ini.writeInteger(GEN, "Height", place.height);
    ini.writeBool(GEN, "Offset", s.GEN_Offset);
    ini.writeInteger(GEN, "OffsetD", s.GEN_OffsetD);
    ini.writeBool(GEN, "Snap", s.GEN_Snap);
    ini.writeInteger(GEN, "SnapG", s.GEN_SnapG);
    ini.writeBool(GEN, "Guide", s.GEN_Guide);

    ini.writeString(FNT, "Family", s.FNT_Family);
    ini.writeInteger(FNT, "Size", fontSizeIndex(s.FNT_Size));
    ini.writeInteger(FNT, "Style", s.FNT_Style & 0x0F);
    ini.writeString(FNT, "Color", colorToText(s.FNT_Color));

    for (int i = 1; i <= kColItemCount; ++i)
        ini.writeString(COL, colItemName(i), colorToText(col.COL_Colors[i]));

    ini.writeInteger(FCC, "Consump", s.FCC_Consump);
    ini.writeInteger(FCC, "Speed", s.FCC_Speed);
    ini.writeInteger(FCC, "RPM", s.FCC_RPM);
    ini.writeInteger(FCC, "CostD", s.FCC_CostD);
    ini.writeInteger(FCC, "CostG", s.FCC_CostG);
    ini.writeBool(GLS, "Dim", s.GLS_Dim);
    ini.writeInteger(GLS, "BarVolt", s.GLS_BarVolt);
    ini.writeInteger(GLS, "Sensitiv", s.GLS_Sensitiv);
    ini.writeBool(LOG, "Active", s.LOG_Active);
    ini.writeInteger(LOG, "Frequency", s.LOG_Frequency);

    for (int i = 1; i <= 14; ++i) {
        ini.writeInteger(OMR, key("Min_", i), s.OMR_Min[i]);
        ini.writeInteger(OMR, key("Max_", i), s.OMR_Max[i]);
    }

    ini.writeBool(OSC, "Grid", s.OSC_Grid);
    ini.writeBool(OSC, "Meter", s.OSC_Meter);
    ini.writeBool(OSC, "Scroll", s.OSC_Scroll);
    ini.writeString(OSC, "Path", s.OSC_Path);
    for (int i = 0; i < int(col.OSC_Colors.size()); ++i)
        ini.writeString(OSC, key("Color_", i), colorToText(col.OSC_Colors[i]));
    for (int i = 0; i < int(col.OSC_Scale_Colors.size()); ++i)
        ini.writeString(OSC, key("Color_Scale_", i), colorToText(col.OSC_Scale_Colors[i]));

    if (!ini.save(paths.settingsFile)) {
        qCWarning(lcSettings) << "settings not saved:" << paths.settingsFile << ini.errorString();
        if (error)
            *error = ini.errorString();
        return false;
    }
    return true;
}

} // namespace vodash
