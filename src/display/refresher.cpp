// The captions and the refresh of the boxes: what each element shows after a general-data
// answer, a language change or a configuration change.
#include "display/refresher.h"

#include "display/display_model.h"

#include "features/fuel_calculator.h"
#include "features/gls.h"
#include "settings/contrast.h"

#include <algorithm>
#include <array>

namespace vodash {

Refresher::Refresher(DisplayModel& model) : m_model(model) {}

const DisplayContext& Refresher::ctx() const {
    return m_model.context();
}

Argb Refresher::color(ColItem item) const {
    return ctx().colors().COL_Colors[item];
}

namespace {

// The language texts stay open while many of them are read (each read would load them anew).
class LangOpen {
public:
    // Remembers whether this object did the loading. SetCaptions holds one while cacheTexts makes
    // another; the inner one finds the texts loaded and leaves them so, and only the one that
    // loaded them frees them.
    explicit LangOpen(Language& lang) : m_lang(lang), m_opened(!lang.isLoaded()) {
        if (m_opened)
            m_lang.Lang_Load();
    }
    ~LangOpen() {
        if (m_opened)
            m_lang.Lang_Free();
    }
    LangOpen(const LangOpen&) = delete;
    LangOpen& operator=(const LangOpen&) = delete;

private:
    Language& m_lang;
    bool m_opened;
};

bool isCaption(int type) {
    return isType(type, ElementType::LongName) || isType(type, ElementType::ShortName);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Captions

void Refresher::cacheTexts() {
    // refreshFuelText and refreshFuelAveraging take their words from m_texts, so they keep the old
    // language after a change until this runs again; SetCaptions calls it first.
    Language& lang = ctx().lang;
    const LangOpen open(lang);
    m_texts.diesel = lang.Lang_Text(QStringLiteral("Diesel"));
    m_texts.gas = lang.Lang_Text(QStringLiteral("Gas"));
    m_texts.litre = lang.Lang_Text(QStringLiteral("DIM_L"));
    m_texts.averaging = {lang.Lang_Text(QStringLiteral("Averaging")),
                         lang.Lang_Text(QStringLiteral("Averaging_Short"))};
}

void Refresher::setCaption(ElementItem& e, const QString& text, int fit) {
    // A caption is fitted whenever it is set: the font or the language may have changed.
    m_model.setText(e, text, fit);
}

// Goes through the boxes, as a caption depends on the box's channel. Empty slots and references
// that lead to no element are skipped. GLS_Captions and FCC_Captions write the same caption
// elements for channels 15 and 17 to 19, so whichever runs last decides what those show.
void Refresher::SetCaptions() {
    Language& lang = ctx().lang;
    const LangOpen open(lang);
    cacheTexts();
    const ChannelTextContext names{lang, ctx().flags.Link_Active,
                                   ctx().device.Config.Cut_Off_Flags};
    for (const auto& box : m_model.boxes()) {
        if (!box)
            continue;
        const int c = box->channel;
        for (const ElementRef& r : box->elements) {
            ElementItem* e = m_model.element(r);
            if (!e)
                continue;
            const ElementKind& kind = elementKind(r.type);
            if (isCaption(r.type)) {
                m_model.setText(*e, isType(r.type, ElementType::LongName)
                                        ? GEN_LongCaption(c, names)
                                        : GEN_ShortCaption(c, names));
            } else if (kind.registry == Registry::Buttons) {
                // Starts from the text the button has, so a kind with neither a key nor a fixed
                // caption keeps it and is only fitted again. A language key goes before a fixed
                // caption.
                QString caption = e->text;
                if (kind.captionKey)
                    caption = lang.Lang_Text(QString::fromLatin1(kind.captionKey));
                else if (kind.fixedCaption)
                    caption = QString::fromLatin1(kind.fixedCaption);
                setCaption(*e, caption, FitButtonWanted);
            }
        }
    }
}

// Both ends count: 15 to 15 is one channel, 17 to 19 are three. The text is built from the
// channel's name each time, not from the caption on show, so repeated calls don't pile up
// suffixes.
void Refresher::captionsWithSuffix(int first, int last, const QString& suffix) {
    const ChannelTextContext names{ctx().lang, ctx().flags.Link_Active,
                                   ctx().device.Config.Cut_Off_Flags};
    for (const auto& box : m_model.boxes()) {
        if (!box || box->channel < first || box->channel > last)
            continue;
        const int c = box->channel;
        for (const ElementRef& r : box->elements)
            if (isCaption(r.type))
                if (ElementItem* e = m_model.element(r)) {
                    const QString name = isType(r.type, ElementType::LongName)
                                             ? GEN_LongName(c, names)
                                             : GEN_ShortName(c, names);
                    setCaption(*e, name + suffix, FitTextWanted);
                }
    }
}

void Refresher::GLS_Captions() {
    Language& lang = ctx().lang;
    const LangOpen open(lang);
    captionsWithSuffix(15, 15,
                       GLS_CaptionSuffix(ctx().device.Config.GLS_Type, ctx().sts().GLS_Dim,
                                         lang.Lang_Text(QStringLiteral("DIM_Bar"))));
    // The level's bars follow its full scale, which the sensor's setting decides.
    const qint32 max = ctx().device.Channels[15].Max;
    const qint32 range = max > 0 ? max : 1;
    for (const auto& box : m_model.boxes()) {
        if (!box || box->channel != 15)
            continue;
        for (const ElementRef& r : box->elements) {
            ElementItem* e = m_model.element(r);
            if (!e || elementKind(r.type).registry != Registry::Bars || range == e->barMax)
                continue;
            e->barMax = range;
            e->barValue = std::clamp(e->barValue, 0, range);
            emit m_model.elementChanged(r, ChangedBar);
        }
    }
}

void Refresher::FCC_Captions() {
    Language& lang = ctx().lang;
    const LangOpen open(lang);
    // Only the bit of value 32 picks the unit, whatever the other flags are: 32 and 33 give the
    // first text, 1 gives the second.
    const QString unit =
        lang.Lang_Text((ctx().device.Config.Cut_Off_Flags & 32) ? QStringLiteral("DIM_L_m3_100km")
                                                                : QStringLiteral("DIM_L_m3_H"));
    captionsWithSuffix(17, 19, QStringLiteral(", ") + unit);
}

void Refresher::FuelMix_Reset() {
    // Only the stored counter goes back to 0. Nothing is redrawn here; refreshFuelPicture hands
    // these properties to Fuel_Picture at the next refresh.
    for (const auto& box : m_model.boxes()) {
        if (!box || box->channel != 16)
            continue;
        for (const ElementRef& r : box->elements)
            if (isType(r.type, ElementType::FuelPicture))
                if (ElementItem* e = m_model.element(r))
                    e->props.writeInt(Prop::Counter, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Live or muted

bool Refresher::dataFlow() const {
    // A recording whose values stand in the live table flows like the link. One only shown (on
    // this page or another) feeds nothing: what the boxes hold then is the last live answer.
    return ctx().flags.Link_Active || recordedFeed();
}

bool Refresher::recordedFeed() const {
    return m_model.oscilloscopes().OSC_FeedsBoxes() || m_model.replay().feedsBoxes();
}

void Refresher::setLive(bool live) {
    if (live == m_live)
        return;
    m_live = live;
    markLive();
}

void Refresher::followFlow() {
    // No comparison with the old m_live here: newly built elements have to be marked even when the
    // flow has not changed, which setLive would skip.
    m_live = dataFlow();
    markLive();
}

void Refresher::markLive() {
    // Readings without data flowing (before the first answer, after a lost line) are drawn
    // muted so that nobody takes them for live values; captions and buttons stay as they are.
    const Argb mutedColor = Style_Muted(ctx().sts().Style);
    for (const Registry reg : {Registry::Texts, Registry::Bars, Registry::Images})
        for (const auto& e : m_model.registry(reg)) {
            if (!e)
                continue;
            const bool muted = !m_live && elementKind(e->type).mutedWhenIdle;
            if (muted == e->muted && mutedColor == e->mutedColor)
                continue;
            e->muted = muted;
            e->mutedColor = mutedColor;
            emit m_model.elementChanged(e->ref(), ChangedLook);
        }
}

// ---------------------------------------------------------------------------------------------
// Pictures

void Refresher::drawRangeBar(ElementItem& i, qint32 v, bool flow) {
    const int c = i.channel;
    const bool inTable = c >= 1 && c <= 14;
    const STS_Record& s = ctx().sts();
    const qint32 max = GEN_Channels::valid(c) ? ctx().device.Channels[c].Max : 0;
    RangeScene scene;
    scene.bar = RangeBar_Layout(c, v, max, inTable ? s.OMR_Min[size_t(c)] : 0,
                                inTable ? s.OMR_Max[size_t(c)] : 0, i.geometry.size(), flow);
    scene.optimal = color(OMR_Optimal);
    scene.over = color(OMR_Over);
    scene.currentOptimal = color(OMR_CurrOptim);
    scene.currentOver = color(OMR_CurrOver);
    scene.accent = Style_Accent(s.Style);
    m_model.setScene(i, scene, !flow);
}

void Refresher::drawIdle(ElementItem& i) {
    const Argb accent = Style_Accent(ctx().sts().Style);
    switch (elementKind(i.type).idle) {
    case IdleDrawing::PeakBar: {
        PropertyList scratch;
        const bool horizontal = isType(i.type, ElementType::RectHorizontal);
        const int size = horizontal ? i.geometry.width() : i.geometry.height();
        m_model.setScene(
            i, PeakScene{i.type, i.color(), PeakBar_Step(scratch, 50, 100, size, false), 0, accent},
            true);
        break;
    }
    case IdleDrawing::Trend:
        m_model.setScene(i, TrendScene{std::nullopt, i.color(), accent}, true);
        break;
    case IdleDrawing::RangeBar:
        drawRangeBar(i, 0, false);
        break;
    case IdleDrawing::FuelMix: {
        PropertyList scratch;
        m_model.setScene(i,
                         FuelScene{Fuel_Picture(scratch, FuelFigures{}, i.geometry.size()),
                                   color(RC_Petrol), color(RC_Gas), accent},
                         true);
        break;
    }
    case IdleDrawing::None:
        // The scale pointer is a fixed ruler; the other oscilloscope parts are drawn by the
        // oscilloscope, and stay empty until then.
        if (isType(i.type, ElementType::OscLine))
            m_model.setScene(i, OscPointerScene{i.color()}, false);
        else
            m_model.setScene(i, std::monostate{}, false);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Refresh

void Refresher::RefreshValues() {
    if (ctx().flags.Link_Active) {
        // The answers' values stand in the table again: live data wins over any recording.
        m_model.oscilloscopes().stopFeeding();
        m_model.replay().stopForLink();
    }
    setLive(dataFlow());
    for (const auto& box : m_model.boxes())
        if (box)
            refreshBox(*box);
}

void Refresher::Texts_SetColor(Argb color) {
    const Argb shown = readableOn(color, Style_Background(ctx().sts().Style));
    for (const auto& e : m_model.registry(Registry::Texts))
        if (e && e->textColor != shown) {
            e->textColor = shown;
            emit m_model.elementChanged(e->ref(), ChangedLook);
        }
}

// What every element of one box is refreshed from: the box's channel and the readings.
struct Refresher::RefreshFrame {
    BoxItem& box;
    size_t position = 0; // the element's place in the box's list
    int channel = 0;
    qint32 v = 0;
    qint32 max = 0;
    bool flow = false;
    bool level = false;
    // Can be false only for channel 15, when GLS_Usable says so. The value text is then made with
    // a state text, and the held minimum and maximum are hidden while data flows.
    bool usable = true;
    bool gasMode = false;
    Argb accent = 0;
    FuelSource source = FuelSource::None;
};

ElementItem* Refresher::firstOf(const BoxItem& box, ElementType type) const {
    // The number found serves as the element's index within its type, not as its place in the
    // box's list. Callers must expect null, since a box need not have such an element.
    const int at = findElement(box.elements, int(type));
    return at >= 0 ? m_model.element({int(type), at}) : nullptr;
}

QString Refresher::valueText(const RefreshFrame& f, qint32 raw) {
    return ValueText(f.channel, raw, f.usable,
                     f.usable ? QString() : SWL_StateText(ctx().device, ctx().lang));
}

FuelFigures Refresher::fuelFigures(const RefreshFrame& f) const {
    const GEN_Channels& ch = ctx().device.Channels;
    FuelFigures figures =
        Fuel_Figures(f.source, f.gasMode, ch[16].Value, ch[17].Value, ch[18].Value, ch[19].Value);
    // Averages replace the gas and diesel figures only with the link up and the box's first
    // averaging button started; a recording's figures stay as Fuel_Figures gives them. Elements
    // listed ahead of that button read the averages as the last refresh left them, since the
    // button's own step comes later in the loop.
    if (f.source == FuelSource::Link) {
        const ElementItem* b = firstOf(f.box, ElementType::FuelAveraging);
        if (b && FCC_AveragingStarted(b->hintList))
            FCC_AveragedFigures(b->hintList, f.gasMode, &figures.gas, &figures.diesel);
    }
    return figures;
}

void Refresher::refreshBox(BoxItem& box) {
    // One step for each refresh rule of the element kinds' table.
    using Step = void (Refresher::*)(RefreshFrame&, ElementItem&);
    static const std::array<Step, 10> steps{
        nullptr,
        &Refresher::refreshValue,
        &Refresher::refreshHeld,
        &Refresher::refreshBar,
        &Refresher::refreshPeakBar,
        &Refresher::refreshTrend,
        &Refresher::refreshRangeBar,
        &Refresher::refreshFuelText,
        &Refresher::refreshFuelPicture,
        &Refresher::refreshFuelAveraging,
    };
    static_assert(int(RefreshRule::FuelAveraging) == 9, "one step per rule");
    const DeviceState& dev = ctx().device;
    RefreshFrame f{box};
    f.channel = box.channel;
    const bool valid = GEN_Channels::valid(f.channel);
    f.v = valid ? dev.Channels[f.channel].Value : 0;
    f.max = valid ? dev.Channels[f.channel].Max : 0;
    f.flow = dataFlow();
    f.level = f.channel == 15;
    f.usable = !f.level || GLS_Usable(dev);
    f.gasMode = (dev.ECU_Mode & 4) != 0;
    f.accent = Style_Accent(ctx().sts().Style);
    f.source = ctx().flags.Link_Active ? FuelSource::Link
               : recordedFeed()        ? FuelSource::RecordedFile
                                       : FuelSource::None;
    for (f.position = 0; f.position < box.elements.size(); ++f.position) {
        ElementItem* e = m_model.element(box.elements[f.position]);
        if (!e)
            continue;
        if (const Step step = steps[size_t(elementKind(e->type).refresh)])
            (this->*step)(f, *e);
    }
}

void Refresher::refreshValue(RefreshFrame& f, ElementItem& e) {
    qint32 shown = f.v;
    // With an averaging element in the box, Average_Step decides what is shown. It works on that
    // element's hintList, which carries over from one refresh to the next.
    if (ElementItem* avg = firstOf(f.box, ElementType::Averaging))
        shown = Average_Step(avg->hintList, avg->checked, f.flow, f.v);
    if (!f.level) {
        m_model.setText(e, valueText(f, shown));
        return;
    }
    // The level's state texts are longer than a number: wrapped, and fitted each time.
    int changes = FitLevelWanted;
    if (e.wordWrap != !f.usable) {
        e.wordWrap = !f.usable;
        changes |= ChangedText;
    }
    const QString text = valueText(f, shown);
    if (text != e.text) {
        e.text = text;
        changes |= ChangedText;
    }
    // Text and wrapping were set directly, not through setText, so that both go out in one signal.
    // It is sent even when neither changed, because FitLevelWanted is set from the start.
    emit m_model.elementChanged(e.ref(), changes);
}

void Refresher::refreshHeld(RefreshFrame& f, ElementItem& e) {
    const bool isMin = isType(e.type, ElementType::MinData);
    if (!f.flow) {
        m_model.setText(e, isMin ? QStringLiteral("Min") : QStringLiteral("Max"));
        return;
    }
    if (f.level && e.visible != f.usable) {
        e.visible = f.usable;
        emit m_model.elementChanged(e.ref(), ChangedText);
    }
    // Stops before Min_Step and Max_Step, so a reading from an unusable level never enters the
    // held values.
    if (f.level && !f.usable)
        return;
    const qint32 shown = isMin ? Min_Step(e.props, f.v) : Max_Step(e.props, f.v);
    m_model.setText(e, valueText(f, shown));
}

void Refresher::refreshBar(RefreshFrame& f, ElementItem& e) {
    // With a barMax of 300, a reading of 350 stops at 300 and one of -5 at 0. Readings that differ
    // only beyond an end give the same position and send no signal.
    const qint32 position = std::clamp(f.v, 0, e.barMax);
    if (position == e.barValue)
        return;
    e.barValue = position;
    emit m_model.elementChanged(e.ref(), ChangedBar);
}

void Refresher::refreshPeakBar(RefreshFrame& f, ElementItem& e) {
    if (!f.flow) {
        drawIdle(e);
        return;
    }
    const bool horizontal = isType(e.type, ElementType::RectHorizontal);
    const int size = horizontal ? e.geometry.width() : e.geometry.height();
    const PeakBar bar = PeakBar_Step(e.props, f.v, f.max, size, f.usable);
    m_model.setScene(e, PeakScene{e.type, e.color(), bar, color(Max_CurrData), f.accent}, false);
}

void Refresher::refreshTrend(RefreshFrame& f, ElementItem& e) {
    if (!f.flow) {
        drawIdle(e);
        return;
    }
    // The history lives in e.hint: the step works on it, then the trend is parsed from it and
    // drawn. Each refresh with data flowing is one step; without data the hint stays as it was.
    Trend_Step(e.hint, f.channel, f.v, f.max);
    m_model.setScene(e, TrendScene{Trend_Parse(e.hint), e.color(), f.accent}, false);
}

void Refresher::refreshRangeBar(RefreshFrame& f, ElementItem& e) {
    drawRangeBar(e, f.v, f.flow);
}

void Refresher::refreshFuelText(RefreshFrame& f, ElementItem& e) {
    const qint32 ch16 = ctx().device.Channels[16].Value;
    const FuelFigures figures = fuelFigures(f);
    if (isType(e.type, ElementType::FuelTitle))
        m_model.setText(e, Fuel_Title(f.source, f.gasMode, ch16, m_texts.diesel, m_texts.gas));
    else if (isType(e.type, ElementType::FuelShares))
        m_model.setText(e, Fuel_Shares(f.source, f.gasMode, ch16, figures));
    else
        m_model.setText(e, Fuel_Consumption(f.source, f.gasMode, ch16, figures, m_texts.litre));
}

void Refresher::refreshFuelPicture(RefreshFrame& f, ElementItem& e) {
    // Drawn without data too, unlike the peak bar and the trend. The counter that FuelMix_Reset
    // sets to 0 is among the properties passed here.
    const FuelColumns cols = Fuel_Picture(e.props, fuelFigures(f), e.geometry.size());
    m_model.setScene(e, FuelScene{cols, color(RC_Petrol), color(RC_Gas), f.accent}, false);
}

void Refresher::refreshFuelAveraging(RefreshFrame& f, ElementItem& e) {
    // Averaging goes forward only with the link up; while a recording feeds the boxes, the
    // button's caption and collected data stay as they are.
    if (!ctx().flags.Link_Active)
        return;
    // Only the first averaging button of the box counts, with the timer built for it.
    const std::vector<ElementRef>& list = f.box.elements;
    const auto first = std::find_if(list.begin(), list.end(), [](const ElementRef& x) {
        return isType(x.type, ElementType::FuelAveraging);
    });
    if (first - list.begin() != std::ptrdiff_t(f.position))
        return;
    // The timer counts only when it stands directly after the button in the box's list; otherwise
    // this stays null, the step gets 0 and no timer is started or stopped.
    ElementItem* timer = nullptr;
    if (f.position + 1 < list.size() && isType(list[f.position + 1].type, ElementType::FuelTimer))
        timer = m_model.element(list[f.position + 1]);
    // Must be read before FCC_AveragingStep, which is handed the same hintList and may fill it.
    const bool fresh = e.hintList.toText().isEmpty();
    const GEN_Channels& ch = ctx().device.Channels;
    const QString caption =
        FCC_AveragingStep(e.hintList, e.checked, f.gasMode, ch[17].Value, ch[18].Value,
                          ch[19].Value, timer ? timer->tag : 0, m_texts.averaging);
    if (timer && timer->timer) {
        // The timer starts only at the first step of an averaging. Calling start on a running Qt
        // timer begins its interval again, so doing it on every refresh would hold off the 1000 ms
        // tick whenever refreshes come faster than that.
        if (!e.checked) {
            timer->timer->stop();
        } else if (fresh) {
            timer->tag = 0;
            timer->timer->start(1000);
        }
    }
    if (caption != e.text)
        m_model.setText(e, caption, FitButtonWanted);
}

void Refresher::restyle() {
    const Argb background = Style_Background(ctx().sts().Style);
    for (Registry r : {Registry::Texts, Registry::Buttons})
        for (const auto& e : m_model.registry(r)) {
            if (!e)
                continue;
            const Argb c = readableOn(Argb(e->props.readInt(Prop::Colour)), background);
            if (c == e->textColor)
                continue;
            e->textColor = c;
            emit m_model.elementChanged(e->ref(), ChangedLook);
        }
    RefreshValues(); // the muted colour is the style's too
    // The oscilloscopes' numbers and texts are kept readable on the new background.
    m_model.oscilloscopes().drawAll();
}

} // namespace vodash
