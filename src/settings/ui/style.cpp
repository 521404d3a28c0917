#include "settings/ui/style.h"

#include "core/file_reads.h"
#include "settings/contrast.h"
#include "settings/paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QWidget>

Q_LOGGING_CATEGORY(lcStyle, "vodash.settings.style", QtWarningMsg)

namespace vodash {

namespace {

// Qt says a sheet does not parse only as a warning while it styles a widget; a probe widget
// styled with the sheet catches it.
bool g_parseFailed = false;
QtMessageHandler g_previousHandler = nullptr;

void catchParseWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("Could not parse"))) {
        g_parseFailed = true;
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

bool Style_Parses(const QString& sheet) {
    g_parseFailed = false;
    g_previousHandler = qInstallMessageHandler(catchParseWarning);
    {
        QWidget probe;
        probe.setStyleSheet(sheet);
        probe.ensurePolished();
    }
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    return !g_parseFailed;
}

bool Style_SizesSane(const QString& sheet) {
    // Quoted texts and urls hold names, not sizes.
    static const QRegularExpression quoted(
        QStringLiteral(R"("[^"]*"|'[^']*'|url\([^)]*\)|#[0-9A-Fa-f]+|/\*.*?\*/)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral(R"(\{([^{}]*)\})"));
    static const QRegularExpression number(
        QStringLiteral(R"(([0-9]*\.?[0-9]+(?:[eE][+-]?[0-9]+)?)\s*(px|pt|em|ex)?)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = sheet;
    text.replace(quoted, QStringLiteral(" "));
    for (auto blocks = block.globalMatch(text); blocks.hasNext();) {
        const QString body = blocks.next().captured(1);
        for (const QString& declaration : body.split(u';')) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed().toLower();
            QString value = declaration.mid(colon + 1);
            // Colour functions carry channel values, not sizes.
            if (value.contains(QLatin1String("rgb"), Qt::CaseInsensitive) ||
                value.contains(QLatin1String("hsv"), Qt::CaseInsensitive) ||
                value.contains(QLatin1String("hsl"), Qt::CaseInsensitive) ||
                property == QLatin1String("font-weight"))
                continue;
            const bool font =
                property == QLatin1String("font-size") || property == QLatin1String("font");
            for (auto numbers = number.globalMatch(value); numbers.hasNext();) {
                const auto m = numbers.next();
                double v = m.captured(1).toDouble();
                const QString unit = m.captured(2).toLower();
                if (unit == QLatin1String("em") || unit == QLatin1String("ex"))
                    v *= 16;
                if (font && unit.isEmpty())
                    continue; // a weight given in the shorthand
                if (!(v <= (font ? kMaxStyleFontSize : kMaxStyleLength)))
                    return false;
            }
        }
    }
    return true;
}

StyleLoad Style_Load(const STS_Record& sts, const Paths& paths) {
    const QString file = paths.stylesFolder + u'/' + sts.Style + QStringLiteral(".style");
    QString sheet;
    StyleLoad result = StyleLoad::BuiltIn;
    if (QFileInfo(file).isFile()) {
        QFile f(file);
        if (f.size() > kMaxStyleFileBytes) {
            qCWarning(lcStyle) << "style too large:" << file << f.size() << "bytes";
            result = StyleLoad::Unreadable;
        } else if (f.open(QIODevice::ReadOnly)) {
            // Read no further than the limit, whatever the file grew to since.
            const QByteArray bytes = readAtMost(f, kMaxStyleFileBytes + 1);
            sheet = QString::fromUtf8(bytes);
            // Relative picture references in a style resolve against the Styles folder.
            sheet.replace(QStringLiteral("url(./"),
                          QStringLiteral("url(") + paths.stylesFolder + u'/');
            result = StyleLoad::Applied;
            if (bytes.size() > kMaxStyleFileBytes || !Style_SizesSane(sheet)) {
                qCWarning(lcStyle) << "style asks for sizes beyond any screen:" << file;
                sheet.clear();
                result = StyleLoad::Unreadable;
            } else if (!Style_Parses(sheet)) {
                qCWarning(lcStyle) << "style does not parse:" << file;
                sheet.clear();
                result = StyleLoad::Unreadable;
            }
        } else {
            qCWarning(lcStyle) << "style not readable:" << file << f.errorString();
            result = StyleLoad::Unreadable;
        }
    }
    qApp->setStyleSheet(sheet);
    return result;
}

QStringList Style_Names(const Paths& paths) {
    QStringList out{QStringLiteral("Classic")};
    const QDir dir(paths.stylesFolder);
    for (const QString& f : dir.entryList({QStringLiteral("*.style")}, QDir::Files, QDir::Name))
        if (const QString name = f.section(u'.', 0, 0); !out.contains(name))
            out << name;
    return out;
}

bool Font_Installed(const QString& family) {
    return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

QString Font_FamilyInUse(const QString& family) {
    // A family uninstalled since it was chosen would be replaced by whatever the font matching
    // finds; the default family is used instead, the same for measuring and for drawing.
    return Font_Installed(family) ? family
                                  : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont programFont(const STS_Record& sts) {
    QFont f(Font_FamilyInUse(sts.FNT_Family));
    f.setPointSize(sts.FNT_Size > 0 ? sts.FNT_Size : 14);
    f.setBold(sts.FNT_Style & FontBold);
    f.setItalic(sts.FNT_Style & FontItalic);
    f.setUnderline(sts.FNT_Style & FontUnderline);
    f.setStrikeOut(sts.FNT_Style & FontStrikeOut);
    return f;
}

QString Font_StyleText(int bits) {
    if ((bits & 0x0F) == 0)
        return QStringLiteral("Regular");
    QString s;
    if (bits & FontBold)
        s += QStringLiteral("Bold");
    if (bits & FontItalic)
        s += QStringLiteral(" Italic");
    if (bits & FontUnderline)
        s += QStringLiteral(" UnderLine");
    if (bits & FontStrikeOut)
        s += QStringLiteral(" StrikeOut");
    return s;
}

QString Font_SizeNameKey(int size) {
    static const char* const names[] = {"Minimum", "Small", "Medium", "Large", "Maximum"};
    for (int i = 0; i < int(Font_Sizes.size()); ++i)
        if (Font_Sizes[i] == size)
            return QString::fromLatin1(names[i]);
    return QStringLiteral("Small");
}

QStringList Font_Families(const QStringList& enumerated) {
    // A family that several foundries supply is enumerated once per foundry, as
    // "Name [foundry]"; the family alone is what the user chooses.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList out;
    for (QString f : enumerated) {
        f.remove(foundry);
        if (out.isEmpty() || out.last().compare(f, Qt::CaseInsensitive) != 0)
            out << f;
    }
    return out;
}

QStringList Font_Families() {
    return Font_Families(QFontDatabase::families());
}

QString cssColor(Argb argb) {
    const QColor c = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

QString fontStyleSheet(const STS_Record& sts, bool withColor) {
    // The widget's own sheet wins over the application's style sheet, so the program font is
    // given there in full rather than through setFont(), which a style sheet would override.
    QString family = Font_FamilyInUse(sts.FNT_Family);
    family.remove(u'"');
    QStringList decorations;
    if (sts.FNT_Style & FontUnderline)
        decorations << QStringLiteral("underline");
    if (sts.FNT_Style & FontStrikeOut)
        decorations << QStringLiteral("line-through");
    QString css =
        QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3; "
                       "font-style: %4; text-decoration: %5;")
            .arg(family)
            .arg(sts.FNT_Size > 0 ? sts.FNT_Size : 14)
            .arg(sts.FNT_Style & FontBold ? QStringLiteral("bold") : QStringLiteral("normal"))
            .arg(sts.FNT_Style & FontItalic ? QStringLiteral("italic") : QStringLiteral("normal"))
            .arg(decorations.isEmpty() ? QStringLiteral("none") : decorations.join(u' '));
    if (withColor) // the user's font colour, kept readable on the style's background
        css += QStringLiteral(" color: %1;")
                   .arg(cssColor(readableOn(sts.FNT_Color, Style_Background(sts.Style))));
    return css;
}

void Font_ApplyControl(QWidget* control, const STS_Record& sts) {
    if (!control)
        return;
    control->setFont(programFont(sts));
    control->setStyleSheet(fontStyleSheet(sts, true));
}

void Font_ApplyControl(QListWidgetItem* item, const STS_Record& sts) {
    if (!item)
        return;
    item->setFont(programFont(sts));
    item->setForeground(QColor::fromRgba(readableOn(sts.FNT_Color, Style_Background(sts.Style))));
}

void Font_ApplyTree(QWidget* root, const STS_Record& sts) {
    if (!root)
        return;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->property("vodashOwnFont").toBool())
            Font_ApplyControl(l, sts);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!b->property("vodashOwnFont").toBool())
            Font_ApplyControl(b, sts);
    // List items take the font (a sheet on the list would also reach rows drawn by widgets of
    // their own, which set their fonts themselves).
    for (QListWidget* l : root->findChildren<QListWidget*>())
        if (l->count() > 0)
            l->setFont(programFont(sts));
}

} // namespace vodash
