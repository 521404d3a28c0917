#pragma once

#include "settings/colors.h"

#include <QRect>
#include <QString>

#include <array>
#include <functional>

namespace vodash {

class IniFile;
struct Paths;

// Font style bits, as the settings file stores them.
enum FontStyleBits : int { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

inline constexpr std::array<int, 5> Font_Sizes{12, 14, 20, 24, 30};

// What the settings file may say about the window, so that an absurd number never reaches its
// geometry or the arithmetic on it: a left or top edge within the window system's coordinates,
// a width or height (and the strip's width, the gap between boxes, the snap distance) no larger
// than the largest window a desktop could hold.
inline constexpr qint32 kMinWindowCoordinate = -32768;
inline constexpr qint32 kMaxWindowCoordinate = 32767;
inline constexpr qint32 kMaxWindowExtent = 8192;

// Every user setting of the program. Arrays the program counts from 1 keep an unused slot 0.
struct STS_Record {
    bool Run_App = false;
    std::array<bool, 3> Run_Loc{}; // [1], [2]
    QString Style = QStringLiteral("Transparent");
    QString Language = QStringLiteral("English");
    bool Full_Screen = false;
    qint32 RC_Width = 130;
    qint32 Page_Index = 1;
    bool CON_Type = true; // true: Bluetooth device, false: COM port
    QString CON_Port = QStringLiteral("COM1");
    QString CON_Name;
    QString CON_Addr;
    bool CON_Auto = false;
    bool CON_BGnd = false;
    QString GEN_Path;
    qint32 GEN_Pos_X = 0;
    qint32 GEN_Pos_Y = 0;
    qint32 GEN_Width = 800;
    qint32 GEN_Height = 600;
    bool GEN_Offset = true;
    qint32 GEN_OffsetD = 4;
    bool GEN_Snap = true;
    qint32 GEN_SnapG = 20;
    bool GEN_Guide = true;
    QString FNT_Family = QStringLiteral("Time New Roman");
    qint32 FNT_Size = 20;
    int FNT_Style = 0; // FontStyleBits
    Argb FNT_Color = colors::White;
    qint32 FCC_Consump = 70;
    qint32 FCC_Speed = 300;
    qint32 FCC_RPM = 0;
    qint32 FCC_CostD = 110;
    qint32 FCC_CostG = 60;
    bool GLS_Dim = false;
    qint32 GLS_BarVolt = 171;
    qint32 GLS_Sensitiv = 1;
    bool LOG_Active = false;
    qint32 LOG_Frequency = 1;
    qint32 LOG_Range = 120; // not stored: every run starts with 120
    std::array<qint32, 15> OMR_Min{0,   1000, 150, 150, 150, 700,  300, 100,
                                   150, 0,    200, 100, 100, 1300, 100};
    std::array<qint32, 15> OMR_Max{0,   2000, 250, 250, 250, 1500, 1200, 500,
                                   350, 500,  350, 250, 150, 1500, 200};
    bool OSC_Grid = false;
    bool OSC_Meter = true;
    bool OSC_Scroll = true;
    QString OSC_Path;
};

// The thirteen named colour items, numbered as the colour menu numbers them.
enum ColItem : int {
    Msg_Action = 1,
    Msg_Complite,
    Msg_Warning,
    Msg_Error,
    RC_Gas,
    RC_Petrol,
    RC_LowLevel,
    RC_Led_Off,
    Max_CurrData,
    OMR_Optimal,
    OMR_Over,
    OMR_CurrOptim,
    OMR_CurrOver,
};
inline constexpr int kColItemCount = 13;
// Item names (file keys and the caption keys after "COL_"), index 1..13.
QString colItemName(int item);

struct ColorTables {
    std::array<Argb, 14> COL_Colors{}; // [1..13]
    std::array<Argb, 25> OSC_Colors{};
    std::array<Argb, 12> OSC_Scale_Colors{};
};

Argb Style_Accent(const QString& style);
Argb Style_Line_Color(const QString& style);
Argb Style_Fill_Color(const QString& style);

// "Set to all": every colour item takes the font colour.
void Colors_SetAll(const STS_Record& sts, ColorTables& col);

// Font size index of the settings file and back.
int fontSizeIndex(int size); // last entry equal to size, 1 when none is
int fontSizeFromIndex(int index);

// The window place that Settings_Write stores, taken from the live window and strip.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 800;
    int height = 600;
    double rcWidth = 130;
};

// Sections of the settings file kept by a part above the settings (the alarms' [ALM]): read
// from the file as it was read, written into it before it is saved.
using SettingsSectionsRead = std::function<void(const IniFile&)>;
using SettingsSectionsWrite = std::function<void(IniFile&)>;

// Assigns every default (the window centred in workArea), then reads the settings file over them.
void Settings_Default(STS_Record& sts, ColorTables& col, const Paths& paths, const QRect& workArea,
                      const SettingsSectionsRead& more = {});
void Settings_AssignDefaults(STS_Record& sts, ColorTables& col, const Paths& paths,
                             const QRect& workArea);
void Settings_Read(STS_Record& sts, ColorTables& col, const Paths& paths,
                   const SettingsSectionsRead& more = {});
// Writes the settings file whole; false with the reason in *error when it could not be saved.
bool Settings_Write(const STS_Record& sts, const ColorTables& col, const Paths& paths,
                    const WindowPlace& place, QString* error = nullptr,
                    const SettingsSectionsWrite& more = {});

} // namespace vodash
