#include "settings/settings.h"

#include "settings/ini_file.h"
#include "settings/paths.h"

#include <QLoggingCategory>

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

// Warnings and worse are logged by default; debug and info messages of this category stay off
// unless a logging rule turns them on.
Q_LOGGING_CATEGORY(lcSettings, "vodash.settings", QtWarningMsg)

namespace vodash {

namespace {

// Key names of the COL section, indexed by item number; items count from 1, so slot 0 is an empty
// filler. The spellings are what the settings file holds: changing one, even Msg_Complite, would
// leave the colour stored under the old name unread.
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

// The position is the number in the key, Color_0 to Color_24, so moving an entry changes which
// stored key it is the default for.
constexpr std::array<Argb, 25> kOscColors{
    0xFF6BD2EE, 0xFFADD8E6, 0xFFFF00FF, 0xFFDA70D6, 0xFFEE82EE, 0xFF00FF7F, 0xFFCD853F,
    0xFFFF8C00, 0xFFFFA500, 0xFFFF7F50, 0xFF98FB98, 0xFFAFEEEE, 0xFF87CEFA, 0xFFFF4500,
    0xFFFA8072, 0xFF808000, 0xFFFF1493, 0xFFFF0000, 0xFFDAA520, 0xFF9ACD32, 0xFFFFD700,
    0xFF7FFF00, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00};

constexpr std::array<Argb, 12> kOscScaleColors{0xFFFFFFFF, 0xFFADD8E6, 0xFF00FF00, 0xFFAFEEEE,
                                               0xFFFFA500, 0xFFFF00FF, 0xFFFF1493, 0xFFFF0000,
                                               0xFFFA8072, 0xFF808000, 0xFFFFFF00, 0xFF00FF7F};

// These strings are built at program start, while the key table that copies them is built on first
// use. Reading or writing settings from another file's static initialiser could therefore meet
// them before they exist.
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
    // A missing key yields the text of def, which is then parsed like a stored one. def therefore
    // survives only as long as textToColor can read what colorToText writes.
    const QString text = ini.readString(section, k, colorToText(def));
    return textToColor(text).value_or(fallback);
}

// An integer held to the range its use allows; a missing or unreadable key keeps def.
qint32 readInRange(const IniFile& ini, const QString& section, const QString& k, qint32 def,
                   qint32 lo, qint32 hi) {
    // The clamp applies to def as well, so a default outside the range is also pulled in. lo must
    // not be greater than hi.
    return std::clamp(ini.readInteger(section, k, def), lo, hi);
}

qint32 readCoordinate(const IniFile& ini, const QString& section, const QString& k, qint32 def) {
    return readInRange(ini, section, k, def, kMinWindowCoordinate, kMaxWindowCoordinate);
}

// The lower bound is 0, so a stored width of -50 is read as 0.
qint32 readExtent(const IniFile& ini, const QString& section, const QString& k, qint32 def) {
    return readInRange(ini, section, k, def, 0, kMaxWindowExtent);
}

} // namespace

QString colItemName(int item) {
    // The check comes before the array access: 0 and numbers past the last item give an empty
    // name.
    if (item < 1 || item > kColItemCount)
        return {};
    return QString::fromLatin1(kColItemNames[item]);
}

// The comparison is exact, including case: "aqua" is not "Aqua" and gets the last colour.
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

// Decides both the line and the fill colour, which are opposites: a style listed here gets white
// lines and black fill, any other name the reverse.
static bool isLightStyle(const QString& style) {
    return style == u"Light" || style == u"Classic";
}

Argb Style_Line_Color(const QString& style) {
    return isLightStyle(style) ? colors::White : colors::Black;
}

Argb Style_Fill_Color(const QString& style) {
    return isLightStyle(style) ? colors::Black : colors::White;
}

// Changes only the items 1 to kColItemCount; slot 0 and the oscilloscope tables keep their
// colours.
void Colors_SetAll(const STS_Record& sts, ColorTables& col) {
    for (int i = 1; i <= kColItemCount; ++i)
        col.COL_Colors[i] = sts.FNT_Color;
}

// The inverse of fontSizeFromIndex. A size not in the list gives 1, the same place that a missing
// Size key is read as, so saving and reading agree on it.
int fontSizeIndex(int size) {
    int index = 1;
    for (int i = 0; i < int(Font_Sizes.size()); ++i)
        if (Font_Sizes[i] == size)
            index = i;
    return index;
}

// Any number from the file is accepted and held to 0 to 4: 7 gives the size at 4 and -1 the size
// at 0. The upper limit is written out here, so it has to be kept in step with the length of
// Font_Sizes.
int fontSizeFromIndex(int index) {
    if (index > 4)
        return Font_Sizes[4];
    if (index < 0)
        return Font_Sizes[0];
    return Font_Sizes[index];
}

void Settings_AssignDefaults(STS_Record& sts, ColorTables& col, const Paths& paths,
                             const QRect& workArea) {
    // The whole record is reset first, so whatever the caller had in it is lost. The lines after
    // it set what depends on the paths and the screen, and would be wiped if they came earlier.
    sts = STS_Record{};
    sts.GEN_Path = paths.locationFolder;
    // Centres a window of 800 by 600: a work area 1920 wide gives 560, and one 1040 high gives
    // 220. A work area smaller than that gives a negative position.
    sts.GEN_Pos_X = (workArea.width() - 800) / 2;
    sts.GEN_Pos_Y = (workArea.height() - 600) / 2;
    sts.OSC_Path = paths.oscilloscopeFolder;

    // The order is that of kColItemNames, with slot 0 unused. The ninth entry, Max_CurrData, takes
    // the accent of the default style, which the reset above has just put in sts.Style.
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

void Settings_Default(STS_Record& sts, ColorTables& col, const Paths& paths, const QRect& workArea,
                      const SettingsSectionsRead& more) {
    Settings_AssignDefaults(sts, col, paths, workArea);
    Settings_Read(sts, col, paths, more);
}

namespace {

// One key of the settings file: where it is, how it is read into the record and how it is
// written from it. The table below is the file's only list of keys, in the order they are
// written; reading follows the same order, so a key that others depend on (Run_App, the style,
// the font colour) is read before them.
using KeyReader = std::function<void(const IniFile&, const QString& section, const QString& key,
                                     STS_Record&, ColorTables&)>;
using KeyWriter = std::function<void(IniFile&, const QString& section, const QString& key,
                                     const STS_Record&, const ColorTables&, const WindowPlace&)>;
// Section and name are passed to read and write on each call, so the functions need not store them
// and one reader can serve many rows.
struct SettingKey {
    QString section;
    QString name;
    KeyReader read;
    KeyWriter write;
};

// A field kept as it stands: a flag, a number or a text.
template <auto Member> SettingKey plain(const QString& section, const char* name) {
    // Member is a pointer to a field fixed at compile time, which is why these functions capture
    // nothing and still reach the right field of whichever record they are given.
    return {
        section, QString::fromLatin1(name),
        [](const IniFile& ini, const QString& sec, const QString& k, STS_Record& s, ColorTables&) {
            // v is both the default handed to the read call and the place the result goes, so a
            // missing key changes nothing. No range is checked here; fields that need one use
            // extent or coordinate.
            auto& v = s.*Member;
            using T = std::remove_reference_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                v = ini.readBool(sec, k, v);
            else if constexpr (std::is_same_v<T, QString>)
                v = ini.readString(sec, k, v);
            else
                v = ini.readInteger(sec, k, v);
        },
        [](IniFile& ini, const QString& sec, const QString& k, const STS_Record& s,
           const ColorTables&, const WindowPlace&) {
            // The record is const here, so decltype(v) is a const reference. Both const and the
            // reference must be stripped: with const left on, neither type test would match and
            // flags and texts would fall to the integer branch.
            const auto& v = s.*Member;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                ini.writeBool(sec, k, v);
            else if constexpr (std::is_same_v<T, QString>)
                ini.writeString(sec, k, v);
            else
                ini.writeInteger(sec, k, v);
        }};
}

// A size held to what a window can have; written from what the window has now when place is
// given, else from the record.
using PlaceValue = std::function<qint64(const WindowPlace&)>;

template <auto Member>
SettingKey extent(const QString& section, const char* name, PlaceValue place = {}) {
    return {section, QString::fromLatin1(name),
            [](const IniFile& ini, const QString& sec, const QString& k, STS_Record& s,
               ColorTables&) { s.*Member = readExtent(ini, sec, k, s.*Member); },
            [place](IniFile& ini, const QString& sec, const QString& k, const STS_Record& s,
                    const ColorTables&, const WindowPlace& p) {
                // An empty place tests false, and the record's own value is written; OffsetD and
                // SnapG work this way. The range is enforced on reading only.
                ini.writeInteger(sec, k, place ? place(p) : qint64(s.*Member));
            }};
}

// Unlike in extent, place is called without a test, so each row must supply one; calling an empty
// std::function throws. The record's own position is not consulted on writing.
template <auto Member> SettingKey coordinate(const char* name, PlaceValue place) {
    return {GEN, QString::fromLatin1(name),
            [](const IniFile& ini, const QString& sec, const QString& k, STS_Record& s,
               ColorTables&) { s.*Member = readCoordinate(ini, sec, k, s.*Member); },
            [place](IniFile& ini, const QString& sec, const QString& k, const STS_Record&,
                    const ColorTables&,
                    const WindowPlace& p) { ini.writeInteger(sec, k, place(p)); }};
}

// A folder: taken only from a file of a program that has run (Run_App), and never empty.
template <auto Member> SettingKey folder(const QString& section) {
    return {
        section, QStringLiteral("Path"),
        [](const IniFile& ini, const QString& sec, const QString& k, STS_Record& s, ColorTables&) {
            if (!s.Run_App)
                return;
            // The folder already in the record is the default, so a missing key keeps it.
            const QString path = ini.readString(sec, k, s.*Member);
            if (!path.isEmpty())
                s.*Member = path;
        },
        [](IniFile& ini, const QString& sec, const QString& k, const STS_Record& s,
           const ColorTables&, const WindowPlace&) { ini.writeString(sec, k, s.*Member); }};
}

// A layout variant's fit flag: a file laid down before the first run does not set it.
SettingKey fitFlag(int variant) {
    return {SET, key("Run_Loc_", variant),
            [variant](const IniFile& ini, const QString& sec, const QString& k, STS_Record& s,
                      ColorTables&) {
                // The default is false and not the present flag, so once the program has run, a
                // missing key switches the flag off.
                if (s.Run_App)
                    s.Run_Loc[size_t(variant)] = ini.readBool(sec, k, false);
            },
            [variant](IniFile& ini, const QString& sec, const QString& k, const STS_Record& s,
                      const ColorTables&,
                      const WindowPlace&) { ini.writeBool(sec, k, s.Run_Loc[size_t(variant)]); }};
}

// A colour of one of the oscilloscope's tables: a missing key keeps the colour, an unreadable
// one is the font colour.
template <auto Table> SettingKey color(const QString& name, size_t index) {
    return {OSC, name,
            [index](const IniFile& ini, const QString& sec, const QString& k, STS_Record& s,
                    ColorTables& col) {
                // The reference serves as default and target at once. index is captured by value
                // because the row outlives the loop that makes it.
                Argb& c = (col.*Table)[index];
                c = readColor(ini, sec, k, c, s.FNT_Color);
            },
            [index](IniFile& ini, const QString& sec, const QString& k, const STS_Record&,
                    const ColorTables& col, const WindowPlace&) {
                ini.writeString(sec, k, colorToText((col.*Table)[index]));
            }};
}

const std::vector<SettingKey>& settingKeys() {
    // The table is built once, on the first call, and later calls return the same list.
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> k{
            plain<&STS_Record::Run_App>(SET, "Run_App"),
            fitFlag(1),
            fitFlag(2),
            plain<&STS_Record::Style>(SET, "Style"),
            plain<&STS_Record::Language>(SET, "Language"),
            plain<&STS_Record::Full_Screen>(SET, "Full_Screen"),
            extent<&STS_Record::RC_Width>(SET, "RC_Width",
                                          [](const WindowPlace& p) { return qint64(p.rcWidth); }),
            plain<&STS_Record::Page_Index>(SET, "Page_Index"),
            plain<&STS_Record::CON_Type>(CON, "Type"),
            plain<&STS_Record::CON_Port>(CON, "Port"),
            plain<&STS_Record::CON_Name>(CON, "Name"),
            plain<&STS_Record::CON_Addr>(CON, "Addr"),
            plain<&STS_Record::CON_Auto>(CON, "Auto"),
            plain<&STS_Record::CON_BGnd>(CON, "BGnd"),
            folder<&STS_Record::GEN_Path>(GEN),
            coordinate<&STS_Record::GEN_Pos_X>("Pos_X",
                                               [](const WindowPlace& p) { return p.left; }),
            coordinate<&STS_Record::GEN_Pos_Y>("Pos_Y", [](const WindowPlace& p) { return p.top; }),
            extent<&STS_Record::GEN_Width>(GEN, "Width",
                                           [](const WindowPlace& p) { return p.width; }),
            extent<&STS_Record::GEN_Height>(GEN, "Height",
                                            [](const WindowPlace& p) { return p.height; }),
            plain<&STS_Record::GEN_Offset>(GEN, "Offset"),
            extent<&STS_Record::GEN_OffsetD>(GEN, "OffsetD"),
            plain<&STS_Record::GEN_Snap>(GEN, "Snap"),
            extent<&STS_Record::GEN_SnapG>(GEN, "SnapG"),
            plain<&STS_Record::GEN_Guide>(GEN, "Guide"),
            plain<&STS_Record::FNT_Family>(FNT, "Family"),
            // The size is stored as its place in the list of sizes (a missing one: the second).
            {FNT, QStringLiteral("Size"),
             [](const IniFile& ini, const QString& sec, const QString& key, STS_Record& s,
                ColorTables&) { s.FNT_Size = fontSizeFromIndex(ini.readInteger(sec, key, 1)); },
             [](IniFile& ini, const QString& sec, const QString& key, const STS_Record& s,
                const ColorTables&,
                const WindowPlace&) { ini.writeInteger(sec, key, fontSizeIndex(s.FNT_Size)); }},
            // Bold, italic, underline and strike-out; anything else in the number is not a style.
            {FNT, QStringLiteral("Style"),
             [](const IniFile& ini, const QString& sec, const QString& key, STS_Record& s,
                ColorTables&) {
                 // Only the low four bits are kept: 19 becomes 3. Negative numbers are turned away
                 // before the mask, since -1 & 0x0F would give 15 and switch on all four styles.
                 const qint32 style = ini.readInteger(sec, key, 0);
                 s.FNT_Style = style <= 0 ? 0 : (style & 0x0F);
             },
             [](IniFile& ini, const QString& sec, const QString& key, const STS_Record& s,
                const ColorTables&,
                const WindowPlace&) { ini.writeInteger(sec, key, s.FNT_Style & 0x0F); }},
            {FNT, QStringLiteral("Color"),
             [](const IniFile& ini, const QString& sec, const QString& key, STS_Record& s,
                ColorTables&) {
                 // The colour already in the record is not used as the default here: a missing key
                 // is read as the word White, and unreadable text gives white too.
                 s.FNT_Color = textToColor(ini.readString(sec, key, QStringLiteral("White")))
                                   .value_or(colors::White);
             },
             [](IniFile& ini, const QString& sec, const QString& key, const STS_Record& s,
                const ColorTables&,
                const WindowPlace&) { ini.writeString(sec, key, colorToText(s.FNT_Color)); }},
        };
        // Starts at 1 because item 0 has no name and would make a row with an empty key.
        for (int i = 1; i <= kColItemCount; ++i)
            k.push_back(
                {COL, colItemName(i),
                 [i](const IniFile& ini, const QString& sec, const QString& key, STS_Record& s,
                     ColorTables& col) {
                     // The file's colour is read for each item but dropped for Max_CurrData while
                     // Run_App is false: with style Aqua that item becomes 0xFF009DFA whatever the
                     // file says. Run_App and Style must therefore stay above these rows.
                     const Argb c = readColor(ini, sec, key, col.COL_Colors[i], s.FNT_Color);
                     // Before the first run the highlight of held values follows the style.
                     col.COL_Colors[i] = i != Max_CurrData || s.Run_App ? c : Style_Accent(s.Style);
                 },
                 [i](IniFile& ini, const QString& sec, const QString& key, const STS_Record&,
                     const ColorTables& col, const WindowPlace&) {
                     ini.writeString(sec, key, colorToText(col.COL_Colors[i]));
                 }});
        // The elements of a braced list are const, so each is copied into fcc, and that copy can
        // then be moved into the table.
        for (SettingKey fcc :
             {plain<&STS_Record::FCC_Consump>(FCC, "Consump"),
              plain<&STS_Record::FCC_Speed>(FCC, "Speed"), plain<&STS_Record::FCC_RPM>(FCC, "RPM"),
              plain<&STS_Record::FCC_CostD>(FCC, "CostD"),
              plain<&STS_Record::FCC_CostG>(FCC, "CostG"), plain<&STS_Record::GLS_Dim>(GLS, "Dim"),
              plain<&STS_Record::GLS_BarVolt>(GLS, "BarVolt"),
              plain<&STS_Record::GLS_Sensitiv>(GLS, "Sensitiv"),
              plain<&STS_Record::LOG_Active>(LOG, "Active"),
              plain<&STS_Record::LOG_Frequency>(LOG, "Frequency")})
            k.push_back(std::move(fcc));
        // Makes 28 rows in the order Min_1, Max_1, Min_2 and so on to Max_14. The numbers index
        // the arrays directly, so these need at least 15 slots, and slot 0 is not stored.
        for (int i = 1; i <= 14; ++i)
            for (const bool max : {false, true})
                k.push_back({OMR, key(max ? "Max_" : "Min_", i),
                             [i, max](const IniFile& ini, const QString& sec, const QString& key,
                                      STS_Record& s, ColorTables&) {
                                 qint32& v = max ? s.OMR_Max[size_t(i)] : s.OMR_Min[size_t(i)];
                                 v = ini.readInteger(sec, key, v);
                             },
                             [i, max](IniFile& ini, const QString& sec, const QString& key,
                                      const STS_Record& s, const ColorTables&, const WindowPlace&) {
                                 ini.writeInteger(
                                     sec, key, max ? s.OMR_Max[size_t(i)] : s.OMR_Min[size_t(i)]);
                             }});
        k.push_back(plain<&STS_Record::OSC_Grid>(OSC, "Grid"));
        k.push_back(plain<&STS_Record::OSC_Meter>(OSC, "Meter"));
        k.push_back(plain<&STS_Record::OSC_Scroll>(OSC, "Scroll"));
        k.push_back(folder<&STS_Record::OSC_Path>(OSC));
        // The count comes from the array's type, so a change of its length in ColorTables changes
        // the number of keys with it. At 25 colours the keys run from Color_0 to Color_24.
        for (size_t i = 0; i < std::tuple_size_v<decltype(ColorTables::OSC_Colors)>; ++i)
            k.push_back(color<&ColorTables::OSC_Colors>(key("Color_", int(i)), i));
        for (size_t i = 0; i < std::tuple_size_v<decltype(ColorTables::OSC_Scale_Colors)>; ++i)
            k.push_back(color<&ColorTables::OSC_Scale_Colors>(key("Color_Scale_", int(i)), i));
        return k;
    }();
    return keys;
}

} // namespace

void Settings_Read(STS_Record& s, ColorTables& col, const Paths& paths,
                   const SettingsSectionsRead& more) {
    IniFile ini;
    if (!ini.load(paths.settingsFile))
        return; // no file: the defaults stand
    for (const SettingKey& k : settingKeys())
        k.read(ini, k.section, k.name, s, col);
    if (more)
        more(ini);
}

bool Settings_Write(const STS_Record& s, const ColorTables& col, const Paths& paths,
                    const WindowPlace& place, QString* error, const SettingsSectionsWrite& more) {
    // Keys of other sections (or of a newer version) already in the file are kept.
    IniFile ini;
    ini.load(paths.settingsFile);
    for (const SettingKey& k : settingKeys())
        k.write(ini, k.section, k.name, s, col, place);
    if (more)
        more(ini);
    if (!ini.save(paths.settingsFile)) {
        qCWarning(lcSettings) << "settings not saved:" << paths.settingsFile << ini.errorString();
        if (error)
            *error = ini.errorString();
        return false;
    }
    return true;
}

} // namespace vodash
