/*
 * Keeps numbered values in a small vector in the order they were first written, and converts them
 * to and from text. Lookups scan the vector, and every change goes through write(), which keeps
 * one entry per key. In the text a decimal point is what tells a real from an integer, so toText()
 * and fromText() have to agree on it. The free functions do the same job for bracketed element
 * lists and take the number out of a control name.
 */
#include "data/property_list.h"

namespace vodash {

bool PropertyList::has(int key) const {
    for (const Entry& e : m_entries)
        if (e.key == key)
            return true;
    return false;
}

// The fallback is an integer -1, so a stored -1 looks the same as an absent key; has() tells them
// apart.
PropertyList::Value PropertyList::read(int key) const {
    for (const Entry& e : m_entries)
        if (e.key == key)
            return e.value;
    return qint64(-1);
}

qint64 PropertyList::readInt(int key) const {
    const Value v = read(key);
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    // The variant has just two alternatives, so std::get cannot throw here. The fraction is cut
    // off towards zero: 2.9 reads as 2 and -2.9 as -2.
    return qint64(std::get<double>(v));
}

double PropertyList::readReal(int key) const {
    const Value v = read(key);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    return double(std::get<qint64>(v));
}

void PropertyList::write(int key, Value value) {
    for (Entry& e : m_entries)
        if (e.key == key) {
            // The whole variant is replaced, so a key can change from integer to real while
            // keeping its place in the text form.
            e.value = value;
            return;
        }
    m_entries.push_back({key, value});
}

void PropertyList::writeInt(int key, qint64 value) {
    write(key, value);
}
void PropertyList::writeReal(int key, double value) {
    write(key, value);
}

QString PropertyList::toText() const {
    QString out;
    for (const Entry& e : m_entries) {
        out += u' ' + QString::number(e.key) + QStringLiteral(": ");
        if (const auto* i = std::get_if<qint64>(&e.value)) {
            out += QString::number(*i);
        } else {
            QString real = QString::number(std::get<double>(e.value), 'g', 15);
            // A real 3 prints as "3" and would be read back as an integer, hence the ".0". The
            // test for n leaves inf and nan as they are.
            if (!real.contains(u'.') && !real.contains(u'e') && !real.contains(u'n'))
                real += QStringLiteral(".0"); // still read back as a real
            out += real;
        }
    }
    return out;
}

PropertyList PropertyList::fromText(const QString& text) {
    PropertyList list;
    // Groups " k: v": a key is found only with the blank in front of it, so key 1 never
    // matches inside 11 or 21.
    qsizetype at = 0;
    while (true) {
        const qsizetype colon = text.indexOf(QStringLiteral(": "), at);
        if (colon < 0)
            break;
        const qsizetype blank = text.lastIndexOf(u' ', colon - 1);
        // A first group without its leading blank ends the parse: "1: 5" gives an empty list.
        if (blank < 0)
            break;
        bool ok = false;
        const int key = text.mid(blank + 1, colon - blank - 1).toInt(&ok);
        // Starts behind the blank that belongs to ": ", otherwise each value would come out empty.
        qsizetype end = text.indexOf(u' ', colon + 2);
        if (end < 0)
            end = text.size();
        const QString value = text.mid(colon + 2, end - colon - 2);
        // A bad key or value drops only its own group. When a key occurs twice, the later value
        // wins, because write() replaces.
        if (ok) {
            if (value.contains(u'.')) {
                bool real = false;
                const double d = value.toDouble(&real);
                if (real)
                    list.writeReal(key, d);
            } else {
                bool integer = false;
                const qint64 i = value.toLongLong(&integer);
                if (integer)
                    list.writeInt(key, i);
            }
        }
        // In " 1: 5 10: 2.5" the first value ends at position 5, and the next round finds key 10
        // behind that same blank.
        at = end;
    }
    return list;
}

// "[1:0][3:2]" gives {1, 0} and {3, 2}. Text between groups is skipped, a part that is no number
// becomes 0, and an unclosed group ends the scan with the earlier ones kept.
std::vector<ElementRef> parseElementList(const QString& text) {
    std::vector<ElementRef> out;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'[', at);
        if (open < 0)
            break;
        const qsizetype colon = text.indexOf(u':', open);
        if (colon < 0)
            break;
        const qsizetype close = text.indexOf(u']', colon);
        if (close < 0)
            break;
        out.push_back({text.mid(open + 1, colon - open - 1).toInt(),
                       text.mid(colon + 1, close - colon - 1).toInt()});
        at = close + 1;
    }
    return out;
}

QString elementListText(const std::vector<ElementRef>& elements) {
    QString out;
    for (const ElementRef& e : elements)
        out += QStringLiteral("[%1:%2]").arg(e.type).arg(e.index);
    return out;
}

int findElement(const std::vector<ElementRef>& elements, int type) {
    int found = -1;
    for (const ElementRef& e : elements)
        if (e.type == type)
            found = e.index;
    return found;
}

// The prefix is not checked, only skipped: "BoxP_12" gives 12, while a name of five characters or
// fewer gives -1.
int numberFromName(const QString& name) {
    if (name.size() <= 5)
        return -1;
    bool ok = false;
    const int n = name.mid(5).toInt(&ok);
    return ok ? n : -1;
}

} // namespace vodash
