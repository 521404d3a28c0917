#pragma once

#include <QString>

namespace vodash {

// Why a name typed for a named layout is refused: a name stays a file in the Location folder,
// never a path out of it.
enum class LayoutNameProblem { None, Empty, Separator, Dots, Control, Hidden, TooLong };

// The longest name taken, in characters; its file name must also fit the file system's 255
// bytes.
inline constexpr int kMaxLayoutNameLength = 100;

// Checks a typed name; *path receives folder + name + ".loc" when the name is fine.
// (The file dialog uses the same rule for recordings, with their extension.)
LayoutNameProblem Layout_NamedPath(const QString& folder, const QString& name, QString* path,
                                   const QString& extension = QStringLiteral(".loc"));

// What a named layout's load found wrong; the active layout is left as it was for all but None.
enum class NamedLoadProblem { None, Missing, Damaged, NotCopied };

} // namespace vodash
