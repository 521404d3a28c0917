#pragma once

#include "settings/settings.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QListWidgetItem;
class QWidget;

namespace vodash {

struct Paths;

// Loads Styles/<Style>.style (a Qt style sheet) for the whole application. A missing file (as
// for "Classic") leaves Qt's own look; so does a file that cannot be read or does not parse,
// which the caller tells the user about (the setting stays as it is).
// A style file larger than kMaxStyleFileBytes, or one that asks for sizes beyond what a screen
// shows (Style_SizesSane), is not applied either: it counts as one that does not parse.
enum class StyleLoad { Applied, BuiltIn, Unreadable };
StyleLoad Style_Load(const STS_Record& sts, const Paths& paths);
// Whether Qt can read a style sheet.
bool Style_Parses(const QString& sheet);

// The shipped styles are a few kilobytes; a sheet of a megabyte is no style of this program.
inline constexpr qint64 kMaxStyleFileBytes = 1024 * 1024;
// The largest length a style may give (pixels or points; em and ex count 16 pixels each): the
// largest window, as for layouts. Font sizes stop at the largest size text is fitted to.
inline constexpr double kMaxStyleLength = 8192;
inline constexpr double kMaxStyleFontSize = 400;
// Whether every length and font size a sheet gives lies within those limits (numbers in
// quoted texts, urls and colours are no sizes).
bool Style_SizesSane(const QString& sheet);
// "Classic", then the style names found in the Styles folder.
QStringList Style_Names(const Paths& paths);

// The program font: FNT_Family (or the default family when it is not installed), FNT_Size,
// FNT_Style.
QFont programFont(const STS_Record& sts);
// Whether a family is installed on this machine.
bool Font_Installed(const QString& family);
// The family texts are drawn in: the chosen one when installed, the platform's default family
// otherwise.
QString Font_FamilyInUse(const QString& family);
// "Regular", or "Bold", " Italic", " UnderLine", " StrikeOut" appended for each bit set.
QString Font_StyleText(int styleBits);
// The language key naming a font size ("Small" for a size that is none of the five).
QString Font_SizeNameKey(int size);
// Installed families without their foundries; a family equal (without case) to the one before
// it is listed once.
QStringList Font_Families(const QStringList& enumerated);
QStringList Font_Families();

// A colour as a style sheet value.
QString cssColor(Argb color);
// The program font (and text colour) as a widget style sheet.
QString fontStyleSheet(const STS_Record& sts, bool withColor);
// Gives one control the program font and text colour, over whatever the style says.
void Font_ApplyControl(QWidget* control, const STS_Record& sts);
// The same for one item of a list.
void Font_ApplyControl(QListWidgetItem* item, const STS_Record& sts);
// Applies the program font to the labels and buttons of a window and of its children.
void Font_ApplyTree(QWidget* root, const STS_Record& sts);

} // namespace vodash
