#pragma once

#include "settings/settings.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace vodash {

struct Paths;

// Loads Styles/<Style>.style (a Qt style sheet) for the whole application. A missing file (as
// for "Classic") leaves Qt's own look; so does a file that cannot be read or does not parse,
// which the caller tells the user about (the setting stays as it is).
enum class StyleLoad { Applied, BuiltIn, Unreadable };
StyleLoad Style_Load(const STS_Record& sts, const Paths& paths);
// Whether Qt can read a style sheet.
bool Style_Parses(const QString& sheet);
// "Classic", then the style names found in the Styles folder.
QStringList Style_Names(const Paths& paths);

QFont programFont(const STS_Record& sts);
// "Regular", or "Bold", " Italic", " UnderLine", " StrikeOut" appended for each bit set.
QString Font_StyleText(int styleBits);
// The language key naming a font size ("Small" for a size that is none of the five).
QString Font_SizeNameKey(int size);
// Installed families; a family equal (without case) to the one before it is listed once.
QStringList Font_Families(const QStringList& enumerated);
QStringList Font_Families();

// A colour as a style sheet value.
QString cssColor(Argb color);
// The program font (and text colour) as a widget style sheet.
QString fontStyleSheet(const STS_Record& sts, bool withColor);
// Gives one control the program font and text colour, over whatever the style says.
void Font_ApplyControl(QWidget* control, const STS_Record& sts);
// Applies the program font to the labels and buttons of a window and of its children.
void Font_ApplyTree(QWidget* root, const STS_Record& sts);

} // namespace vodash
