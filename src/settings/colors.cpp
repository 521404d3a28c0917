/*
 * Converts colours between their 32-bit value and the text used for them in files. Both directions
 * share one keyword table: writing searches it by value, reading by name. What has no name is
 * written as eight hexadecimal digits, which reading turns back into the same value. Reading also
 * takes several other number forms and reports text it cannot use by returning no value, so the
 * caller chooses the substitute.
 */
#include "settings/colors.h"

#include "settings/ini_file.h"

namespace vodash {

namespace {

// Every value here has alpha FF, so a colour with another alpha never gets a keyword. Some values
// stand twice, such as Darkgray and Darkgrey: reading takes either name, writing takes the upper
// row, so a new row must go in at its alphabetical place.
constexpr NamedColor kKeywords[] = {
    {"Aliceblue", 0xFFF0F8FF},
    {"Antiquewhite", 0xFFFAEBD7},
    {"Aqua", 0xFF00FFFF},
    {"Aquamarine", 0xFF7FFFD4},
    {"Azure", 0xFFF0FFFF},
    {"Beige", 0xFFF5F5DC},
    {"Bisque", 0xFFFFE4C4},
    {"Black", 0xFF000000},
    {"Blanchedalmond", 0xFFFFEBCD},
    {"Blue", 0xFF0000FF},
    {"Blueviolet", 0xFF8A2BE2},
    {"Brown", 0xFFA52A2A},
    {"Burlywood", 0xFFDEB887},
    {"Cadetblue", 0xFF5F9EA0},
    {"Chartreuse", 0xFF7FFF00},
    {"Chocolate", 0xFFD2691E},
    {"Coral", 0xFFFF7F50},
    {"Cornflowerblue", 0xFF6495ED},
    {"Cornsilk", 0xFFFFF8DC},
    {"Crimson", 0xFFDC143C},
    {"Cyan", 0xFF00FFFF},
    {"Darkblue", 0xFF00008B},
    {"Darkcyan", 0xFF008B8B},
    {"Darkgoldenrod", 0xFFB8860B},
    {"Darkgray", 0xFFA9A9A9},
    {"Darkgreen", 0xFF006400},
    {"Darkgrey", 0xFFA9A9A9},
    {"Darkkhaki", 0xFFBDB76B},
    {"Darkmagenta", 0xFF8B008B},
    {"Darkolivegreen", 0xFF556B2F},
    {"Darkorange", 0xFFFF8C00},
    {"Darkorchid", 0xFF9932CC},
    {"Darkred", 0xFF8B0000},
    {"Darksalmon", 0xFFE9967A},
    {"Darkseagreen", 0xFF8FBC8F},
    {"Darkslateblue", 0xFF483D8B},
    {"Darkslategray", 0xFF2F4F4F},
    {"Darkslategrey", 0xFF2F4F4F},
    {"Darkturquoise", 0xFF00CED1},
    {"Darkviolet", 0xFF9400D3},
    {"Deeppink", 0xFFFF1493},
    {"Deepskyblue", 0xFF00BFFF},
    {"Dimgray", 0xFF696969},
    {"Dimgrey", 0xFF696969},
    {"Dodgerblue", 0xFF1E90FF},
    {"Firebrick", 0xFFB22222},
    {"Floralwhite", 0xFFFFFAF0},
    {"Forestgreen", 0xFF228B22},
    {"Fuchsia", 0xFFFF00FF},
    {"Gainsboro", 0xFFDCDCDC},
    {"Ghostwhite", 0xFFF8F8FF},
    {"Gold", 0xFFFFD700},
    {"Goldenrod", 0xFFDAA520},
    {"Gray", 0xFF808080},
    {"Green", 0xFF008000},
    {"Greenyellow", 0xFFADFF2F},
    {"Grey", 0xFF808080},
    {"Honeydew", 0xFFF0FFF0},
    {"Hotpink", 0xFFFF69B4},
    {"Indianred", 0xFFCD5C5C},
    {"Indigo", 0xFF4B0082},
    {"Ivory", 0xFFFFFFF0},
    {"Khaki", 0xFFF0E68C},
    {"Lavender", 0xFFE6E6FA},
    {"Lavenderblush", 0xFFFFF0F5},
    {"Lawngreen", 0xFF7CFC00},
    {"Lemonchiffon", 0xFFFFFACD},
    {"Lightblue", 0xFFADD8E6},
    {"Lightcoral", 0xFFF08080},
    {"Lightcyan", 0xFFE0FFFF},
    {"Lightgoldenrodyellow", 0xFFFAFAD2},
    {"Lightgray", 0xFFD3D3D3},
    {"Lightgreen", 0xFF90EE90},
    {"Lightgrey", 0xFFD3D3D3},
    {"Lightpink", 0xFFFFB6C1},
    {"Lightsalmon", 0xFFFFA07A},
    {"Lightseagreen", 0xFF20B2AA},
    {"Lightskyblue", 0xFF87CEFA},
    {"Lightslategray", 0xFF778899},
    {"Lightslategrey", 0xFF778899},
    {"Lightsteelblue", 0xFFB0C4DE},
    {"Lightyellow", 0xFFFFFFE0},
    {"Lime", 0xFF00FF00},
    {"Limegreen", 0xFF32CD32},
    {"Linen", 0xFFFAF0E6},
    {"Magenta", 0xFFFF00FF},
    {"Maroon", 0xFF800000},
    {"Mediumaquamarine", 0xFF66CDAA},
    {"Mediumblue", 0xFF0000CD},
    {"Mediumorchid", 0xFFBA55D3},
    {"Mediumpurple", 0xFF9370DB},
    {"Mediumseagreen", 0xFF3CB371},
    {"Mediumslateblue", 0xFF7B68EE},
    {"Mediumspringgreen", 0xFF00FA9A},
    {"Mediumturquoise", 0xFF48D1CC},
    {"Mediumvioletred", 0xFFC71585},
    {"Midnightblue", 0xFF191970},
    {"Mintcream", 0xFFF5FFFA},
    {"Mistyrose", 0xFFFFE4E1},
    {"Moccasin", 0xFFFFE4B5},
    {"Navajowhite", 0xFFFFDEAD},
    {"Navy", 0xFF000080},
    {"Oldlace", 0xFFFDF5E6},
    {"Olive", 0xFF808000},
    {"Olivedrab", 0xFF6B8E23},
    {"Orange", 0xFFFFA500},
    {"Orangered", 0xFFFF4500},
    {"Orchid", 0xFFDA70D6},
    {"Palegoldenrod", 0xFFEEE8AA},
    {"Palegreen", 0xFF98FB98},
    {"Paleturquoise", 0xFFAFEEEE},
    {"Palevioletred", 0xFFDB7093},
    {"Papayawhip", 0xFFFFEFD5},
    {"Peachpuff", 0xFFFFDAB9},
    {"Peru", 0xFFCD853F},
    {"Pink", 0xFFFFC0CB},
    {"Plum", 0xFFDDA0DD},
    {"Powderblue", 0xFFB0E0E6},
    {"Purple", 0xFF800080},
    {"Red", 0xFFFF0000},
    {"Rosybrown", 0xFFBC8F8F},
    {"Royalblue", 0xFF4169E1},
    {"Saddlebrown", 0xFF8B4513},
    {"Salmon", 0xFFFA8072},
    {"Sandybrown", 0xFFF4A460},
    {"Seagreen", 0xFF2E8B57},
    {"Seashell", 0xFFFFF5EE},
    {"Sienna", 0xFFA0522D},
    {"Silver", 0xFFC0C0C0},
    {"Skyblue", 0xFF87CEEB},
    {"Slateblue", 0xFF6A5ACD},
    {"Slategray", 0xFF708090},
    {"Slategrey", 0xFF708090},
    {"Snow", 0xFFFFFAFA},
    {"Springgreen", 0xFF00FF7F},
    {"Steelblue", 0xFF4682B4},
    {"Tan", 0xFFD2B48C},
    {"Teal", 0xFF008080},
    {"Thistle", 0xFFD8BFD8},
    {"Tomato", 0xFFFF6347},
    {"Turquoise", 0xFF40E0D0},
    {"Violet", 0xFFEE82EE},
    {"Wheat", 0xFFF5DEB3},
    {"White", 0xFFFFFFFF},
    {"Whitesmoke", 0xFFF5F5F5},
    {"Yellow", 0xFFFFFF00},
    {"Yellowgreen", 0xFF9ACD32},
};

} // namespace

std::span<const NamedColor> colorKeywords() {
    return kKeywords;
}

QString colorToText(Argb color) {
    // Tested ahead of the table, which has no row for 0; without this the colour would be written
    // as "#00000000".
    if (color == colors::Null)
        return QStringLiteral("Null");
    // The table is alphabetical, so the first match is the one to write.
    for (const NamedColor& c : kKeywords)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    // Padded to eight digits so that the alpha is always written: 0x0000000A gives "#0000000A" and
    // 0x80FF0000 gives "#80FF0000".
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<Argb> textToColor(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return colors::Null;
    // The prefix is cut only for the name comparison. The number is taken from the whole text
    // further down, so "claRed" is red but "cla255" is no colour.
    QStringView name = text;
    if (name.startsWith(u"cla", Qt::CaseInsensitive))
        name = name.mid(3);
    if (name.compare(u"Null", Qt::CaseInsensitive) == 0)
        return colors::Null;
    for (const NamedColor& c : kKeywords)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    // "#" and "x" are both turned into "$", so that one branch reads all three: "xFF" becomes
    // "$FF". A text starting with "0x" is left as it is and goes to parseInteger.
    QString number = text;
    if (number.startsWith(u'#') || number.startsWith(u'x', Qt::CaseInsensitive))
        number = u'$' + number.mid(1);
    if (number.size() > 1 && number.startsWith(u'$')) {
        const QString digits = number.mid(1);
        // Nothing but hexadecimal digits: "#0x10", "# FF" or "#-1" are no colour.
        for (QChar c : digits)
            if (!QStringView(u"0123456789abcdefABCDEF").contains(c))
                return std::nullopt;
        bool ok = false;
        // Digits left out count as leading zeros, not as full alpha: "#FF0000" gives 0x00FF0000,
        // and "#F00" gives 0x00000F00.
        const qulonglong v = digits.toULongLong(&ok, 16);
        // More than 32 bits is refused rather than cut off: "#1FFFFFFFF" has no value, while extra
        // leading zeros do no harm.
        if (!ok || v > 0xFFFFFFFFull)
            return std::nullopt;
        return Argb(v);
    }
    // The signed result is taken as a bit pattern, so "-1" gives 0xFFFFFFFF and "255" gives
    // 0x000000FF.
    if (auto n = IniFile::parseInteger(number))
        return Argb(quint32(*n));
    // A large decimal is still a valid colour word.
    bool ok = false;
    // "4294967295" does not fit a signed 32-bit integer, so parseInteger refuses it; here it
    // becomes 0xFFFFFFFF. "4294967296" is one too many and has no value.
    const qulonglong big = number.toULongLong(&ok, 10);
    if (ok && big <= 0xFFFFFFFFull && !number.startsWith(u'+'))
        return Argb(big);
    return std::nullopt;
}

} // namespace vodash
