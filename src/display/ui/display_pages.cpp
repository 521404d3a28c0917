#include "display/ui/display_pages.h"

#include "display/layout_file.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QFontMetrics>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace vodash {

namespace {

// A negative index, one past the end and an emptied slot give the same null, so callers need a
// single check.
template <typename T> T* entry(const std::vector<T*>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

// Grows the list as needed: number 5 put into a list of 2 makes it 6 long, with slots 2 to 4 null.
// The index must not be negative. Passing a null widget empties a slot.
template <typename T> void place(std::vector<T*>& list, int index, T* widget) {
    if (size_t(index) >= list.size())
        list.resize(size_t(index) + 1, nullptr);
    list[size_t(index)] = widget;
}

} // namespace

DisplayPages::DisplayPages(Program& program, DisplayPlaces places)
    : m_program(program), m_places(std::move(places)),
      m_model(std::make_unique<DisplayModel>(
          DisplayContext{program.scheduler(), program.clock(), program.paths(), program.settings(),
                         program.Device, program.flags(), program.lang()})) {
    DisplayModel& m = *m_model;
    m.setHost(this);
    connect(&m, &DisplayModel::built, this, &DisplayPages::build);
    connect(&m, &DisplayModel::cleared, this, &DisplayPages::clear);
    connect(&m, &DisplayModel::boxDeleted, this, &DisplayPages::removeBox);
    connect(&m, &DisplayModel::elementChanged, this, &DisplayPages::showElement);
    connect(&m, &DisplayModel::boxGeometryChanged, this, &DisplayPages::showBoxGeometry);
    connect(&m, &DisplayModel::boxPageChanged, this, &DisplayPages::showBoxPage);
    connect(&m, &DisplayModel::pageHeightsChanged, this, &DisplayPages::showPageHeights);
    connect(&m, &DisplayModel::fontsWanted, this, &DisplayPages::FitFonts);
    connect(&m, &DisplayModel::layoutChanged, this, &DisplayPages::layoutChanged);
    connect(&m, &DisplayModel::saveFailed, this, &DisplayPages::showSaveError);
    connect(&m, &DisplayModel::notice, this, &DisplayPages::showWhenFree);
    connect(&m, &DisplayModel::configurationReadWanted, this,
            [this] { m_program.Event_Add(Stage::ReadConfiguration, 200); });
}

DisplayPages::~DisplayPages() {
    // The widgets belong to their pages; the model's items go first, so no view is left
    // pointing at an item that is gone.
    m_model->setHost(nullptr);
    // From here on no signal of the model reaches this object. clear() then deletes the widgets
    // while the model still exists, since m_model is destroyed only after this body has run.
    disconnect(m_model.get(), nullptr, this, nullptr);
    clear();
}

// Gives the parent widget for a page's boxes. For a scroll page that is the widget inside the
// scroll area, so the boxes scroll with it. containerPage counts from one: a result of 3 picks
// scroll[2], and anything outside 1 to 5 would miss the array.
QWidget* DisplayPages::container(int page) const {
    if (page == 0)
        return m_places.bottom;
    return m_places.scroll[size_t(containerPage(page) - 1)]->widget();
}

// Measured anew on each call, so the model works with the sizes of that moment. The first scroll
// area is the only one measured.
DisplayAreas DisplayPages::displayAreas() const {
    DisplayAreas a;
    a.pages = m_places.tabs->size();
    a.tabBarHeight = m_places.tabs->tabBar()->height();
    a.strip = m_places.bottom->size();
    // The callback is optional; without one the strip counts as having no width.
    a.rcStripWidth = m_places.rcStripWidth ? m_places.rcStripWidth() : 0;
    a.firstScroll = m_places.scroll[0]->size();
    return a;
}

// The tab index counts from zero and is -1 when there is no tab, whereas container() numbers the
// scroll pages from one.
int DisplayPages::shownPage() const {
    return m_places.tabs->currentIndex();
}

void DisplayPages::showPage(int tab, bool visit) {
    if (!visit) {
        m_places.tabs->setCurrentIndex(tab);
        return;
    }
    // The fit's visits are not page changes the user made.
    const QSignalBlocker quiet(m_places.tabs);
    // The page really changes, but the tab widget's own currentChanged signal stays silent until
    // the blocker goes out of scope.
    m_places.tabs->setCurrentIndex(tab);
}

// ---------------------------------------------------------------------------------------------
// The widgets of the items

void DisplayPages::build() {
    // Skips empty entries and boxes that already have a widget, so a repeated signal adds just the
    // missing ones.
    for (const auto& box : m_model->boxes())
        if (box && !entry(GEN_Boxes, box->number))
            buildBox(*box);
}

// The box is registered before its elements are made and shown after they have their geometry, so
// it does not appear half filled. An element without an item or a widget is passed over.
void DisplayPages::buildBox(BoxItem& item) {
    auto* box = new GenBox(item, container(item.page()));
    place(GEN_Boxes, item.number, box);
    box->setGeometry(item.geometry);
    for (const ElementRef& r : item.elements) {
        ElementItem* e = m_model->element(r);
        if (!e)
            continue;
        if (QWidget* w = buildElement(box, *e)) {
            w->setGeometry(e->geometry);
            if (e->visible)
                w->show();
        }
    }
    box->show();
}

QWidget* DisplayPages::buildElement(GenBox* box, ElementItem& e) {
    const QFont font = programFont(m_program.settings().sts());
    switch (elementKind(e.type).registry) {
    case Registry::Texts: {
        auto* t = new GenText(box, e, font);
        place(GEN_Texts, e.number, t);
        t->setTextColor(e.textColor);
        t->setWordWrap(e.wordWrap);
        t->setText(e.text);
        return t;
    }
    case Registry::Bars: {
        auto* bar = new GenBar(box, e);
        place(GEN_Bars, e.number, bar);
        return bar;
    }
    case Registry::Buttons: {
        auto* button = new GenButton(box, e, font);
        place(GEN_Buttons, e.number, button);
        button->setTextColor(e.textColor);
        button->setText(e.text);
        const ElementRef ref = e.ref();
        connect(button, &QToolButton::toggled, this,
                [this, ref](bool on) { m_model->setChecked(ref, on); });
        if (!button->isCheckable())
            connect(button, &QToolButton::clicked, this, [this, ref] { m_model->clicked(ref); });
        return button;
    }
    case Registry::TrackBars: {
        auto* track = new GenTrack(box, e);
        place(GEN_TrackBars, e.number, track);
        const ElementRef ref = e.ref();
        connect(track, &QSlider::valueChanged, this,
                [this, ref](int value) { m_model->trackMoved(ref, value); });
        return track;
    }
    case Registry::Images: {
        auto* image = new GenImage(box, e);
        place(GEN_Images, e.number, image);
        const ElementRef ref = e.ref();
        connect(image, &GenImage::wheeled, this, [this, ref](bool up) { m_model->wheel(ref, up); });
        connect(image, &GenImage::pointerPressed, this,
                [this, ref](QPointF at) { m_model->oscilloscopes().OSC_MouseDown(ref, at); });
        connect(image, &GenImage::pointerMoved, this, [this, ref](QPointF at, bool held) {
            m_model->oscilloscopes().OSC_MouseMove(ref, at, held);
        });
        connect(image, &GenImage::pointerReleased, this,
                [this] { m_model->oscilloscopes().OSC_MouseUp(); });
        image->resize(e.geometry.size());
        image->sceneChanged();
        return image;
    }
    default:
        return nullptr; // a timer has no widget
    }
}

// Only the boxes are deleted by hand. The other lists point to their children, and deleting those
// too would free them twice. Slots emptied by removeBox are null, for which delete does nothing.
void DisplayPages::clear() {
    for (GenBox* b : GEN_Boxes)
        delete b; // its elements go with it
    GEN_Boxes.clear();
    GEN_Texts.clear();
    GEN_Bars.clear();
    GEN_Images.clear();
    GEN_Buttons.clear();
    GEN_TrackBars.clear();
}

// Empties the slots of the box and its elements instead of erasing them, so other items keep their
// index: with box 2 gone, box 3 is still found at 3. The slots are emptied before the delete, so
// no list holds a pointer to a destroyed widget.
void DisplayPages::removeBox(int number) {
    GenBox* box = entry(GEN_Boxes, number);
    if (!box)
        return;
    for (const ElementRef& r : box->elements) {
        switch (elementKind(r.type).registry) {
        case Registry::Texts:
            // The template argument is spelled out because T cannot be deduced from a bare
            // nullptr.
            place<GenText>(GEN_Texts, r.index, nullptr);
            break;
        case Registry::Bars:
            place<GenBar>(GEN_Bars, r.index, nullptr);
            break;
        case Registry::Images:
            place<GenImage>(GEN_Images, r.index, nullptr);
            break;
        case Registry::Buttons:
            place<GenButton>(GEN_Buttons, r.index, nullptr);
            break;
        case Registry::TrackBars:
            place<GenTrack>(GEN_TrackBars, r.index, nullptr);
            break;
        default:
            break;
        }
    }
    GEN_Boxes[size_t(number)] = nullptr;
    delete box;
}

// Picks the list by the element's kind, then looks up its number. Null means a kind without a
// widget, a number not built yet or a deleted element.
GenElement* DisplayPages::element(const ElementRef& r) const {
    switch (elementKind(r.type).registry) {
    case Registry::Texts:
        return entry(GEN_Texts, r.index);
    case Registry::Bars:
        return entry(GEN_Bars, r.index);
    case Registry::Images:
        return entry(GEN_Images, r.index);
    case Registry::Buttons:
        return entry(GEN_Buttons, r.index);
    case Registry::TrackBars:
        return entry(GEN_TrackBars, r.index);
    default:
        return nullptr;
    }
}

// A null from element() passes through the cast as null.
QWidget* DisplayPages::elementWidget(const ElementRef& r) const {
    return dynamic_cast<QWidget*>(element(r));
}

// ---------------------------------------------------------------------------------------------
// Showing what the model decided

void DisplayPages::showElement(const ElementRef& ref, int changes) {
    GenElement* element = this->element(ref);
    if (!element)
        return; // built after this change (the load's own refresh)
    const ElementItem& e = element->item();
    if (auto* t = dynamic_cast<GenText*>(element)) {
        if (changes & ChangedText) {
            t->setText(e.text);
            t->setWordWrap(e.wordWrap);
            if (t->isHidden() == e.visible)
                t->setVisible(e.visible);
        }
        if (changes & ChangedLook) {
            t->setTextColor(e.textColor);
            t->setMuted(e.muted, e.mutedColor);
        }
        if (changes & FitTextWanted)
            fitText(t);
        if (changes & FitLevelWanted)
            t->setPointSize(t->fittedPointSize(m_program.settings().sts().FNT_Size) + 4);
    } else if (auto* b = dynamic_cast<GenButton*>(element)) {
        if (changes & ChangedLook) {
            b->setTextColor(e.textColor);
            const QSignalBlocker quiet(b); // the model set it: no user's toggle
            if (b->isCheckable())
                b->setChecked(e.checked);
            else
                b->setDown(e.checked); // a push button held down while its file is shown
            b->setEnabled(e.enabled);
        }
        if (changes & ChangedText)
            b->setText(e.text);
        if (changes & FitButtonWanted)
            fitButton(b);
    } else if (auto* bar = dynamic_cast<GenBar*>(element)) {
        if (changes & ChangedBar) {
            if (bar->maximum() != e.barMax)
                bar->setRange(0, e.barMax);
            bar->setPosition(e.barValue);
        }
        if (changes & ChangedLook)
            bar->setMuted(e.muted, e.mutedColor);
    } else if (auto* i = dynamic_cast<GenImage*>(element)) {
        if (changes & ChangedScene)
            i->sceneChanged();
        if (changes & ChangedLook)
            i->setMuted(e.muted);
    } else if (auto* track = dynamic_cast<GenTrack*>(element)) {
        const QSignalBlocker quiet(track); // the model moved it: no user's scroll
        if (changes & ChangedBar) {
            track->setRange(0, e.barMax);
            track->setValue(e.barValue);
        }
        if (changes & ChangedText)
            track->setVisible(e.visible);
    }
}

// A plain move leaves size, elements and fonts alone. A resize places the elements, then the box,
// and fits fonts last, because the fit reads each widget's new size.
void DisplayPages::showBoxGeometry(int number, bool resized) {
    GenBox* box = entry(GEN_Boxes, number);
    const BoxItem* item = m_model->box(number);
    if (!box || !item)
        return;
    if (!resized) {
        box->move(item->geometry.topLeft());
        return;
    }
    std::vector<QWidget*> widgets;
    for (const ElementRef& r : item->elements) {
        QWidget* w = elementWidget(r);
        const ElementItem* e = m_model->element(r);
        if (!w || !e)
            continue;
        w->setGeometry(e->geometry);
        widgets.push_back(w);
    }
    box->setGeometry(item->geometry);
    for (QWidget* w : widgets) {
        // Each text is fitted to its own content, starting from its present size, whatever its
        // kind; fitText makes a distinction there.
        if (auto* t = dynamic_cast<GenText*>(w))
            t->setPointSize(bestFontSize(t->textFont(), t->text(), t->size(), t->pointSize()));
        else if (auto* b = dynamic_cast<GenButton*>(w))
            fitButton(b);
    }
}

void DisplayPages::showBoxPage(int number) {
    GenBox* box = entry(GEN_Boxes, number);
    const BoxItem* item = m_model->box(number);
    if (!box || !item)
        return;
    // setParent hides a widget and resets its position, so the geometry and the show have to
    // follow it.
    box->setParent(container(item->page()));
    box->setGeometry(item->geometry);
    box->show();
    emit layoutChanged(); // the switch unit stays above boxes carried onto the strip
}

// Page 0, the bottom strip, is left out because it has no scroll area.
void DisplayPages::showPageHeights() {
    // The scroll boxes scroll down to their lowest box.
    for (int p = 1; p <= 5; ++p)
        container(p)->setMinimumHeight(m_model->fitter().pageBottom(p));
}

// ---------------------------------------------------------------------------------------------
// Fonts

void DisplayPages::fitText(GenText* t) {
    if (elementKind(t->type).fit == TextFit::Caption)
        t->setPointSize(bestFontSize(t->textFont(), t->text(), t->size(), t->pointSize()));
    else
        t->setPointSize(fitFontSize(t->textFont(), QStringLiteral("00000"), t->size(),
                                    m_program.settings().sts().FNT_Size));
}

void DisplayPages::fitButton(GenButton* b) {
    // A caption is fitted to the room inside the button's frame and padding, starting from the
    // program's font size, so it is never cut off.
    const QSize room(std::max(1, b->width() - 8), std::max(1, b->height() - 2));
    QFont f = programFont(m_program.settings().sts());
    int size = fitFontSize(f, b->text(), room, m_program.settings().sts().FNT_Size);
    // Small buttons go below the usual smallest size, as text elements do, rather than cut
    // their caption.
    for (; size > 3; --size) {
        f.setPointSize(size);
        const QSize text = QFontMetrics(f).size(Qt::TextSingleLine, b->text());
        if (text.width() <= room.width() && text.height() <= room.height())
            break;
    }
    b->setPointSize(size);
}

void DisplayPages::FitFonts() {
    const QFont font = programFont(m_program.settings().sts());
    for (GenText* t : GEN_Texts)
        if (t) {
            t->setBaseFont(font);
            fitText(t);
        }
    for (GenButton* b : GEN_Buttons)
        if (b) {
            b->setBaseFont(font);
            fitButton(b);
        }
}

// ---------------------------------------------------------------------------------------------
// Messages

void DisplayPages::showSaveError() {
    m_program.MSG_Show(true, MsgKind::Error, QStringLiteral("MSG_Cannot_Save_File"),
                       m_program.color(Msg_Error));
}

void DisplayPages::showWhenFree(const QString& text) {
    // A message already up (the connecting message of an automatic connection) is not cut
    // short: the notice follows once the overlay is free.
    m_notice = text;
    // Reads m_notice when it runs, not when it is created, so a newer notice replaces one still
    // waiting. While another message is up it returns and leaves the timer going for the next try.
    auto show = [this] {
        if (m_program.messages().visible())
            return;
        // The direct call below may come before a timer exists. If one is pending from an earlier
        // notice, stopping it keeps the text from being shown twice.
        if (m_noticeTimer)
            m_noticeTimer->stop();
        m_program.MSG_Show(false, MsgKind::Error, m_notice, m_program.color(Msg_Warning));
    };
    if (!m_program.messages().visible()) {
        show();
        return;
    }
    // Assigning the new timer destroys an earlier one, so at most one is waiting.
    m_noticeTimer = m_program.scheduler().createTimer(show);
    m_noticeTimer->start(500);
}

} // namespace vodash
