#pragma once

#include "settings/settings.h"
#include "settings/ui/style.h"

#include <QFont>

namespace vodash {

// The program font for a view that asks for it with every text it shows (a message, the band):
// finding the family in use asks the system's font matching, a tenth of a millisecond each
// time, so it is asked again only when the family, size or style settings change. The fonts
// installed are read once when the program starts, so the answer cannot change in between.
class ProgramFontCache {
public:
    const QFont& font(const STS_Record& sts) {
        const Key key{sts.FNT_Family, sts.FNT_Size, sts.FNT_Style};
        if (!m_known || key != m_key) {
            m_font = programFont(sts);
            m_key = key;
            m_known = true;
        }
        return m_font;
    }

private:
    struct Key {
        QString family;
        int size = 0;
        int style = 0;
        bool operator==(const Key&) const = default;
    };
    Key m_key;
    QFont m_font;
    bool m_known = false;
};

} // namespace vodash
