// The captions and the refresh of the boxes: what each element shows after a general-data
// answer, a language change or a configuration change.
#include "display/display_model.h"

#include "features/fuel_calculator.h"
#include "features/gls.h"
#include "settings/contrast.h"

#include <algorithm>

namespace vodash {

namespace {

// The language texts stay open while many of them are read (each read would load them anew).
class LangOpen {
public:
    // Only the instance that found the texts unloaded frees them again. SetCaptions opens them and
    // then calls cacheTexts, whose own LangOpen finds them loaded and leaves them so; otherwise
    // the remaining lookups in SetCaptions would each load them anew.
    explicit LangOpen(Language& lang) : m_lang(lang), m_opened(!lang.isLoaded()) {
        if (m_opened)
            m_lang.Lang_Load();
    }
    ~LangOpen() {
        if (m_opened)
            m_lang.Lang_Free();
    }
    // A copy would free the texts a second time, so copying is ruled out.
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

void DisplayModel::cacheTexts() {
    // Keeps the words refreshBox needs at each refresh, so that a refresh need not look them up.
    // They go stale when the language changes, and SetCaptions renews them.
    Language& lang = m_ctx.lang;
    const LangOpen open(lang);
    m_texts.diesel = lang.Lang_Text(QStringLiteral("Diesel"));
    m_texts.gas = lang.Lang_Text(QStringLiteral("Gas"));
    m_texts.litre = lang.Lang_Text(QStringLiteral("DIM_L"));
    m_texts.averaging = {lang.Lang_Text(QStringLiteral("Averaging")),
                         lang.Lang_Text(QStringLiteral("Averaging_Short"))};
}

// The extra bits are sent even when the text is the same, which lets a caller ask for a new fit.
// Without extra bits an unchanged text sends no signal.
void DisplayModel::setText(ElementItem& e, const QString& text, int extra) {
    int changes = extra;
    if (text != e.text) {
        e.text = text;
        changes |= ChangedText;
    }
    if (changes)
        emit elementChanged(e.ref(), changes);
}

void DisplayModel::setCaption(ElementItem& e, const QString& text, int fit) {
    // A caption is fitted whenever it is set: the font or the language may have changed.
    setText(e, text, fit);
}

void DisplayModel::SetCaptions() {
    Language& lang = m_ctx.lang;
    const LangOpen open(lang);
    cacheTexts();
    const ChannelTextContext ctx{lang, m_ctx.flags.Link_Active, m_ctx.device.Config.Cut_Off_Flags};
    for (const auto& box : m_boxes) {
        if (!box)
            continue;
        const int c = box->channel;
        for (const ElementRef& r : box->elements) {
            ElementItem* e = element(r);
            if (!e)
                continue;
            const ElementKind& kind = elementKind(r.type);
            if (isCaption(r.type)) {
                setText(*e, isType(r.type, ElementType::LongName) ? GEN_LongCaption(c, ctx)
                                                                  : GEN_ShortCaption(c, ctx));
            } else if (kind.registry == Registry::Buttons) {
                // Starting from the present text, a button with neither a language key nor a fixed
                // caption keeps its words but is still fitted again. A language key takes
                // precedence over a fixed caption.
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

// Both ends of the channel range are included. The caption is rebuilt from the channel's name, not
// from the text shown, so repeated calls do not pile up suffixes. The callers hold the language
// texts open meanwhile.
void DisplayModel::captionsWithSuffix(int first, int last, const QString& suffix) {
    const ChannelTextContext ctx{m_ctx.lang, m_ctx.flags.Link_Active,
                                 m_ctx.device.Config.Cut_Off_Flags};
    for (const auto& box : m_boxes) {
        if (!box || box->channel < first || box->channel > last)
            continue;
        const int c = box->channel;
        for (const ElementRef& r : box->elements)
            if (isCaption(r.type))
                if (ElementItem* e = element(r)) {
                    const QString name = isType(r.type, ElementType::LongName)
                                             ? GEN_LongName(c, ctx)
                                             : GEN_ShortName(c, ctx);
                    setCaption(*e, name + suffix, FitTextWanted);
                }
    }
}

void DisplayModel::GLS_Captions() {
    Language& lang = m_ctx.lang;
    const LangOpen open(lang);
    captionsWithSuffix(15, 15,
                       GLS_CaptionSuffix(m_ctx.device.Config.GLS_Type, m_ctx.sts.GLS_Dim,
                                         lang.Lang_Text(QStringLiteral("DIM_Bar"))));
    // The level's bars follow its full scale, which the sensor's setting decides.
    const qint32 max = m_ctx.device.Channels[15].Max;
    // A full scale of zero or less becomes 1, since std::clamp below needs an upper bound that is
    // not under its lower bound of 0.
    const qint32 range = max > 0 ? max : 1;
    for (const auto& box : m_boxes) {
        if (!box || box->channel != 15)
            continue;
        for (const ElementRef& r : box->elements) {
            ElementItem* e = element(r);
            if (!e || elementKind(r.type).registry != Registry::Bars || range == e->barMax)
                continue;
            // The value is pulled in along with the scale: if the range falls from 500 to 300, a
            // bar at 420 goes to 300. The view hears of both in one signal.
            e->barMax = range;
            e->barValue = std::clamp(e->barValue, 0, range);
            emit elementChanged(r, ChangedBar);
        }
    }
}

// Bit 32 of the cut-off flags chooses between the unit per 100 km and the unit per hour for
// channels 17 to 19.
void DisplayModel::FCC_Captions() {
    Language& lang = m_ctx.lang;
    const LangOpen open(lang);
    const QString unit =
        lang.Lang_Text((m_ctx.device.Config.Cut_Off_Flags & 32) ? QStringLiteral("DIM_L_m3_100km")
                                                                : QStringLiteral("DIM_L_m3_H"));
    captionsWithSuffix(17, 19, QStringLiteral(", ") + unit);
}

// Zeroes the counter kept in the properties that refreshBox hands to Fuel_Picture. Nothing is
// redrawn here; the next refresh works from the zeroed counter.
void DisplayModel::FuelMix_Reset() {
    for (const auto& box : m_boxes) {
        if (!box || box->channel != 16)
            continue;
        for (const ElementRef& r : box->elements)
            if (isType(r.type, ElementType::FuelPicture))
                if (ElementItem* e = element(r))
                    e->props.writeInt(Prop::Counter, 0);
    }
}

// Just records the state and sends no signal. The averaging steps in refreshBox and the yardstick
// of the oscilloscope read it when they next run.
void DisplayModel::setChecked(const ElementRef& ref, bool checked) {
    if (ElementItem* e = element(ref))
        e->checked = checked;
}

// ---------------------------------------------------------------------------------------------
// Live or muted

bool DisplayModel::dataFlow() const {
    return m_ctx.flags.Link_Active;
}

// Called at the start of each refresh, so the walk over all elements is made only when the state
// really turns.
void DisplayModel::setLive(bool live) {
    if (live == m_live)
        return;
    m_live = live;
    markLive();
}

void DisplayModel::markLive() {
    // Readings without data flowing (before the first answer, after a lost line) are drawn
    // muted so that nobody takes them for live values; captions and buttons stay as they are.
    const Argb mutedColor = Style_Muted(m_ctx.sts.Style);
    for (const Registry reg : {Registry::Texts, Registry::Bars, Registry::Images})
        for (const auto& e : m_registries[size_t(reg)]) {
            if (!e)
                continue;
            // An element is skipped when both its state and its muted colour are as before.
            // Comparing the colour too lets a change of style reach elements whose muted state has
            // not changed.
            const bool muted = !m_live && elementKind(e->type).mutedWhenIdle;
            if (muted == e->muted && mutedColor == e->mutedColor)
                continue;
            e->muted = muted;
            e->mutedColor = mutedColor;
            emit elementChanged(e->ref(), ChangedLook);
        }
}

// ---------------------------------------------------------------------------------------------
// Pictures

void DisplayModel::setScene(ElementItem& image, Scene scene, bool idle) {
    // An equal scene sends no signal and so costs no repaint. The idle flag is compared as well,
    // because the same drawing can change from idle to live.
    if (scene == image.scene && idle == image.idle)
        return;
    image.scene = std::move(scene);
    image.idle = idle;
    emit elementChanged(image.ref(), ChangedScene);
}

// Used for live and idle drawing alike: without flow the scene is marked idle, and the layout is
// told so too.
void DisplayModel::drawRangeBar(ElementItem& i, qint32 v, bool flow) {
    const int c = i.channel;
    // The optimal limits are read for channels 1 to 14 only; any other channel gets 0 for both,
    // which keeps the index within that range.
    const bool inTable = c >= 1 && c <= 14;
    const STS_Record& s = m_ctx.sts;
    const qint32 max = GEN_Channels::valid(c) ? m_ctx.device.Channels[c].Max : 0;
    RangeScene scene;
    scene.bar = RangeBar_Layout(c, v, max, inTable ? s.OMR_Min[size_t(c)] : 0,
                                inTable ? s.OMR_Max[size_t(c)] : 0, i.geometry.size(), flow);
    scene.optimal = color(OMR_Optimal);
    scene.over = color(OMR_Over);
    scene.currentOptimal = color(OMR_CurrOptim);
    scene.currentOver = color(OMR_CurrOver);
    scene.accent = Style_Accent(s.Style);
    setScene(i, scene, !flow);
}

void DisplayModel::drawIdle(ElementItem& i) {
    const Argb accent = Style_Accent(m_ctx.sts.Style);
    switch (elementKind(i.type).idle) {
    case IdleDrawing::PeakBar: {
        // A throwaway list stands in for the element's own properties, so the made-up reading of
        // 50 out of 100 leaves no mark on what the live bar keeps there.
        PropertyList scratch;
        const bool horizontal = isType(i.type, ElementType::RectHorizontal);
        const int size = horizontal ? i.geometry.width() : i.geometry.height();
        setScene(
            i, PeakScene{i.type, i.color(), PeakBar_Step(scratch, 50, 100, size, false), 0, accent},
            true);
        break;
    }
    // The element's hint, which holds its course of values, is left alone, so the trend can go on
    // from it when data flows again.
    case IdleDrawing::Trend:
        setScene(i, TrendScene{std::nullopt, i.color(), accent}, true);
        break;
    case IdleDrawing::RangeBar:
        drawRangeBar(i, 0, false);
        break;
    case IdleDrawing::FuelMix: {
        // Empty figures go with a throwaway list here, so the element's own counter is not
        // touched.
        PropertyList scratch;
        setScene(i,
                 FuelScene{Fuel_Picture(scratch, FuelFigures{}, i.geometry.size()),
                           color(RC_Petrol), color(RC_Gas), accent},
                 true);
        break;
    }
    case IdleDrawing::None:
        // Oscilloscope parts are drawn by the oscilloscope; until then they stay empty.
        setScene(i, std::monostate{}, false);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Refresh

void DisplayModel::RefreshValues() {
    // The muted state is settled before the boxes are filled, so new values already meet the right
    // look.
    setLive(dataFlow());
    for (const auto& box : m_boxes)
        if (box)
            refreshBox(*box);
}

// Brings each element of one box up to date from the channel table. Most cases use the box's own
// channel; the fuel cases read channels 16 to 19 directly. What must last from one refresh to the
// next is kept in the elements' props, hint and hintList.
void DisplayModel::refreshBox(BoxItem& box) {
    DeviceState& dev = m_ctx.device;
    const int c = box.channel;
    // A box whose channel is not in the table works with zeros instead of reading outside it.
    const bool valid = GEN_Channels::valid(c);
    const qint32 v = valid ? dev.Channels[c].Value : 0;
    const qint32 max = valid ? dev.Channels[c].Max : 0;
    const bool flow = dataFlow();
    const bool level = c == 15;
    // Channel 15 alone can be unusable; for the others this is true without asking.
    const bool usable = !level || GLS_Usable(dev);
    const bool gasMode = (dev.ECU_Mode & 4) != 0;
    const Argb accent = Style_Accent(m_ctx.sts.Style);
    Language& lang = m_ctx.lang;
    // The state text is looked up only when the level is unusable, and then takes part in place of
    // a plain number.
    auto valueText = [&](qint32 raw) {
        return ValueText(c, raw, usable, usable ? QString() : SWL_StateText(dev, lang));
    };
    // Gives null when the box has no such element or its slot is empty, so each caller has to test
    // the result.
    auto firstOf = [&](ElementType type) -> ElementItem* {
        const int at = findElement(box.elements, int(type));
        return at >= 0 ? element({int(type), at}) : nullptr;
    };
    const FuelSource source = m_ctx.flags.Link_Active ? FuelSource::Link : FuelSource::None;
    auto fuelFigures = [&] {
        FuelFigures f =
            Fuel_Figures(source, gasMode, dev.Channels[16].Value, dev.Channels[17].Value,
                         dev.Channels[18].Value, dev.Channels[19].Value);
        // Once averaging has started, the averaged gas and diesel figures overwrite the current
        // ones, so titles aside, texts and picture follow the same averages. They come from the
        // box's first averaging button, the one the FuelAveraging case below keeps going.
        if (source == FuelSource::Link) {
            const ElementItem* b = firstOf(ElementType::FuelAveraging);
            if (b && FCC_AveragingStarted(b->hintList))
                FCC_AveragedFigures(b->hintList, gasMode, &f.gas, &f.diesel);
        }
        return f;
    };

    for (size_t k = 0; k < box.elements.size(); ++k) {
        const ElementRef r = box.elements[k];
        ElementItem* e = element(r);
        if (!e)
            continue;
        switch (ElementType(r.type)) {
        case ElementType::CurrentData: {
            // With an averaging button in the box, the value passes through that button's list and
            // pressed state first; without one it is shown as it is.
            qint32 shown = v;
            if (ElementItem* avg = firstOf(ElementType::Averaging))
                shown = Average_Step(avg->hintList, avg->checked, flow, v);
            if (!level) {
                setText(*e, valueText(shown));
                break;
            }
            // The level's state texts are longer than a number: wrapped, and fitted each time.
            int changes = FitLevelWanted;
            // Wrapping is on exactly while the level is unusable. A switch counts as a text change
            // even if the words are the same.
            if (e->wordWrap != !usable) {
                e->wordWrap = !usable;
                changes |= ChangedText;
            }
            const QString text = valueText(shown);
            if (text != e->text) {
                e->text = text;
                changes |= ChangedText;
            }
            // Sent at each refresh, as the fit is wanted every time. Wrapping, text and fit travel
            // in one signal.
            emit elementChanged(r, changes);
            break;
        }
        case ElementType::MinData:
        case ElementType::MaxData: {
            const bool isMin = isType(r.type, ElementType::MinData);
            // Without data the label takes the place of the number, and the step functions are not
            // called, so the stored extremes stay as they were.
            if (!flow) {
                setText(*e, isMin ? QStringLiteral("Min") : QStringLiteral("Max"));
                break;
            }
            if (level && e->visible != usable) {
                e->visible = usable;
                emit elementChanged(r, ChangedText);
            }
            // Leaves before the step, so that a reading from an unusable level never enters the
            // minimum or maximum.
            if (level && !usable)
                break;
            const qint32 shown = isMin ? Min_Step(e->props, v) : Max_Step(e->props, v);
            setText(*e, valueText(shown));
            break;
        }
        case ElementType::BarHorizontal:
        case ElementType::BarVertical: {
            // Keeps the bar within its scale: with barMax 100, a value of 120 stands at 100 and
            // one of -5 at 0. There is no test for flow, so bars also follow the recorded values
            // the oscilloscope's measurer puts into the table.
            const qint32 position = std::clamp(v, 0, e->barMax);
            if (position != e->barValue) {
                e->barValue = position;
                emit elementChanged(r, ChangedBar);
            }
            break;
        }
        case ElementType::RectHorizontal:
        case ElementType::RectVertical: {
            if (!flow) {
                drawIdle(*e);
                break;
            }
            const bool horizontal = isType(r.type, ElementType::RectHorizontal);
            // The size is taken along the bar's own direction: width for a horizontal bar, height
            // for a vertical one.
            const int size = horizontal ? e->geometry.width() : e->geometry.height();
            const PeakBar bar = PeakBar_Step(e->props, v, max, size, usable);
            setScene(*e, PeakScene{r.type, e->color(), bar, color(Max_CurrData), accent}, false);
            break;
        }
        case ElementType::Trend: {
            if (!flow) {
                drawIdle(*e);
                break;
            }
            // The step updates the hint first and the scene is then parsed from it, so the order
            // decides whether the newest value is in the picture.
            Trend_Step(e->hint, c, v, max);
            setScene(*e, TrendScene{Trend_Parse(e->hint), e->color(), accent}, false);
            break;
        }
        case ElementType::OptimalMode:
            drawRangeBar(*e, v, flow);
            break;
        case ElementType::FuelTitle:
        case ElementType::FuelShares:
        case ElementType::FuelConsumption: {
            const qint32 ch16 = dev.Channels[16].Value;
            const FuelFigures f = fuelFigures();
            if (isType(r.type, ElementType::FuelTitle))
                setText(*e, Fuel_Title(source, gasMode, ch16, m_texts.diesel, m_texts.gas));
            else if (isType(r.type, ElementType::FuelShares))
                setText(*e, Fuel_Shares(source, gasMode, ch16, f));
            else
                setText(*e, Fuel_Consumption(source, gasMode, ch16, f, m_texts.litre));
            break;
        }
        case ElementType::FuelPicture: {
            // The element's own properties are passed here, including the counter that
            // FuelMix_Reset sets to zero.
            const FuelColumns cols = Fuel_Picture(e->props, fuelFigures(), e->geometry.size());
            setScene(*e, FuelScene{cols, color(RC_Petrol), color(RC_Gas), accent}, false);
            break;
        }
        case ElementType::FuelAveraging: {
            // Without the link no step is made, so the button's list and caption stay as they are.
            if (!m_ctx.flags.Link_Active)
                break;
            // Only the first averaging button of the box counts, with the timer built for it.
            const auto first =
                std::find_if(box.elements.begin(), box.elements.end(), [](const ElementRef& x) {
                    return isType(x.type, ElementType::FuelAveraging);
                });
            // The search always succeeds, since element k is itself such a button. A later button
            // in the same box stops here, so the averages are not stepped twice in one refresh.
            if (first - box.elements.begin() != std::ptrdiff_t(k))
                break;
            ElementItem* timer = nullptr;
            // The timer belongs to the button only if it is the very next element of the box.
            // Without one the step is given a time of 0.
            if (k + 1 < box.elements.size() &&
                isType(box.elements[k + 1].type, ElementType::FuelTimer))
                timer = element(box.elements[k + 1]);
            // Has to be read before the step, which is handed this list and may fill it;
            // afterwards a new averaging could not be told from a running one.
            const bool fresh = e->hintList.toText().isEmpty();
            const QString caption = FCC_AveragingStep(
                e->hintList, e->checked, gasMode, dev.Channels[17].Value, dev.Channels[18].Value,
                dev.Channels[19].Value, timer ? timer->tag : 0, m_texts.averaging);
            if (timer && timer->timer) {
                // Releasing the button stops the timer. Pressed with an empty list, it counts from
                // 0 with a tick each 1000 ms; pressed with a list already begun, the timer is left
                // running undisturbed.
                if (!e->checked) {
                    timer->timer->stop();
                } else if (fresh) {
                    timer->tag = 0;
                    timer->timer->start(1000);
                }
            }
            // Compared here because setText with a fit request would send a signal even for an
            // unchanged caption.
            if (caption != e->text)
                setText(*e, caption, FitButtonWanted);
            break;
        }
        // Captions and the Averaging button end up here: no value changes them, and the button's
        // state is read by the CurrentData case.
        default:
            break;
        }
    }
}

} // namespace vodash
