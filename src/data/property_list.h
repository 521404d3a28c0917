#pragma once

#include <QString>

#include <variant>
#include <vector>

namespace vodash {

// The numbered properties every box and element carries (page, colour, held values, the two
// geometry sets). A key that is absent reads as -1; a value keeps whether it was written as an
// integer or as a real number. Writing a key replaces its value in place or appends it.
class PropertyList {
public:
    using Value = std::variant<qint64, double>;

    bool has(int key) const;
    Value read(int key) const; // -1 when absent
    qint64 readInt(int key) const;
    double readReal(int key) const;
    void writeInt(int key, qint64 value);
    void writeReal(int key, double value);
    void clear() { m_entries.clear(); }

    // The text form: groups " k: v", reals in the shortest general form with "." as separator.
    QString toText() const;
    static PropertyList fromText(const QString& text);

private:
    struct Entry {
        int key;
        Value value;
    };
    void write(int key, Value value);
    std::vector<Entry> m_entries;
};

// The slots of a box's or an element's property list.
namespace Prop {
inline constexpr int Owner = 0;   // a box: its page; an element: its box's number
inline constexpr int Colour = 1;  // an element's colour (text and buttons: their font colour)
inline constexpr int Held = 5;    // minimum/maximum: the held value; oscilloscope scale: its scale
inline constexpr int Counter = 6; // minimum/maximum: hold counter; peak bar: peak position;
                                  // fuel picture: largest figure; oscilloscope parts: their
                                  // oscilloscope's number
inline constexpr int Second = 7;  // peak bar: peak hold counter; oscilloscope scales and their
                                  // buttons: the position in the oscilloscope's lists
// Geometry sets 1 and 2: Set(n) + Width, Height, X, Y.
inline constexpr int Set(int n) {
    return 10 * n;
}
inline constexpr int Width = 1;
inline constexpr int Height = 2;
inline constexpr int X = 3;
inline constexpr int Y = 4;
} // namespace Prop

// A box's element list: "[type:index]" groups in creation order.
struct ElementRef {
    int type;
    int index;
    bool operator==(const ElementRef&) const = default;
};
std::vector<ElementRef> parseElementList(const QString& text);
QString elementListText(const std::vector<ElementRef>& elements);
// The index of the last element of a type, or -1.
int findElement(const std::vector<ElementRef>& elements, int type);

// The number in a control name such as "BoxP_12" (the characters from the sixth on), or -1.
int numberFromName(const QString& name);

} // namespace vodash
