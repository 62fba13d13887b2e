/*
 * Reads a marker from a report template, places it in a spectrum marker list and writes its table
 * row, rated against a limit where one is named. Lenient readers turn each attribute into an
 * option with a fallback, while readSlips() keeps the texts that were not understood so that
 * slipNotices() can report them. createSpectrumMarker() binds the object to a list; the row and
 * the notices about missing or unconverted values need that binding and come out empty without it.
 * The other direction, from a live marker to a template, is static and uses no state.
 */
#include "report/pages/ztrtmarker.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/limits/zlimit.h"
#include "core/util/zdisplaytext.h"
#include "core/util/znumbertext.h"
#include "data/markers/zspectrummarkerlist.h"
#include "data/registry/zdatamanager.h"
#include "report/pages/ztrttracenames_p.h"
#include "report/ztrtmarkup_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using ZTrtMarkup::appendCell;

namespace {

constexpr int ValueDecimals = 3;

/// A marker closer than this share of the span to one of the Anchors counts as placed there.
constexpr double AnchorTolerance = 0.01;
// Keeps the division in frequencyOrToken() away from zero when the cached span is 0.
constexpr double SmallestSpanHz = 1.0;
// The order decides: the first anchor near enough wins. With a span of 0, where start, stop and
// center coincide, the marker is written as the start.
constexpr struct
{
    vid_t vid;
    const char *token;
} Anchors[] = {
    {SV::StartFrequency, "%MARVILOX_FREQUENCY_START#%"},
    {SV::StopFrequency, "%MARVILOX_FREQUENCY_STOP#%"},
    {SV::CenterFrequency, "%MARVILOX_FREQUENCY_CENTER#%"},
};

bool followsExtreme(ZSpectrumMarker::Type type)
{
    return type == ZSpectrumMarker::Max || type == ZSpectrumMarker::Min;
}

// Any type but Max and Min is written as "fix", so these three words are all that a rewritten
// template holds.
QString typeName(ZSpectrumMarker::Type type)
{
    if (!followsExtreme(type))
        return QStringLiteral("fix");
    return type == ZSpectrumMarker::Max ? QStringLiteral("max") : QStringLiteral("min");
}

// Expects lower case. "fix" matches as a prefix but "min" only as a whole: "fixed" is a fixed
// marker, while "minimum" falls through to Max, as do an empty and an unknown text.
ZSpectrumMarker::Type readType(const QString &text)
{
    if (text.startsWith(typeName(ZSpectrumMarker::Std)))
        return ZSpectrumMarker::Std;
    return text == typeName(ZSpectrumMarker::Min) ? ZSpectrumMarker::Min : ZSpectrumMarker::Max;
}

// A prefix is enough, so text may follow the name; the first entry of the table that fits wins.
// Expects lower case, and reads an empty or unknown text as the maximum.
ZTrace::Id readTrace(const QString &text)
{
    for (const auto &trace : ZTrtTraceNames::All) {
        if (text.startsWith(QLatin1String(trace.name)))
            return trace.id;
    }
    return ZTrace::Maximum;
}

// Takes digits with an optional fraction and blanks around them. A sign, an exponent, a unit or a
// decimal comma prevents the match.
QRegularExpressionMatch matchPlainHertz(const QString &text)
{
    static const QRegularExpression plainHertz(QStringLiteral(R"(^\s*(\d+)(\.\d+)?\s*$)"));
    return plainHertz.match(text);
}

/// Plain hertz, as ZFrequency::toString() writes them. Any other text is 0 Hz.
ZFrequency readFrequency(const QString &text)
{
    // The whole part is read as an integer, which keeps digits that a double might round.
    // "900000000.5" gives the captures "900000000" and ".5", and so 900000000 Hz plus 0.5 Hz.
    // Without a match both captures are empty and convert to 0.
    const QRegularExpressionMatch match = matchPlainHertz(text);
    return ZFrequency(match.captured(1).toLongLong(), ZFrequency::Hz)
         + ZFrequency(match.captured(2).toDouble(), ZFrequency::Hz);
}

// Has to accept the same words as readType(). A word that only the reader falls back on would
// otherwise be replaced without a notice.
bool isKnownType(const QString &lowered)
{
    return lowered == typeName(ZSpectrumMarker::Max) || lowered == typeName(ZSpectrumMarker::Min)
        || lowered.startsWith(typeName(ZSpectrumMarker::Std));
}

// The counterpart of readTrace(), with the same prefix test, so that a fallback to the maximum is
// told from a trace that was named.
bool isKnownTrace(const QString &lowered)
{
    return std::any_of(std::begin(ZTrtTraceNames::All), std::end(ZTrtTraceNames::All),
                       [&lowered](const auto &trace) { return lowered.startsWith(QLatin1String(trace.name)); });
}

// A token lets the marker move with the frequency range of a later measurement. With a start of
// 900 MHz and a span of 100 MHz, a marker at 900.5 MHz is 0.005 of the span away and becomes the
// start token; one at 902 MHz, at 0.02, stays a plain frequency. Without a cache the frequency is
// always written out.
QString frequencyOrToken(const ZFrequency &frequency, const ZMarviloxVariablesCache *cache)
{
    if (cache) {
        const double span = std::max(cache->frequency(SV::SpanFrequency).floatValue(), SmallestSpanHz);
        for (const auto &anchor : Anchors) {
            if ((frequency - cache->frequency(anchor.vid)).absFloatValue() / span < AnchorTolerance)
                return QLatin1String(anchor.token);
        }
    }
    return frequency.toString();
}

QString noValueText()
{
    return QStringLiteral("-");
}

/// Only a linear \a unit takes the \a prefix. Either may be null.
QString levelText(double level, const emu_entry *unit, const emsi_unit *prefix)
{
    return ZTrtMarkup::levelText(level, unit, prefix, ValueDecimals);
}

/// The margin of two levels in a decibel \a unit is their ratio, and so in dB; in a linear unit it is a level.
QString marginText(double margin, const emu_entry *unit, const emsi_unit *prefix)
{
    if (unit && !unit->isLinear())
        return ZDisplayText::number(margin, ValueDecimals) + QLatin1Char(' ') + QLatin1String(ZUnit::RatioUnitName);
    return levelText(margin, unit, prefix);
}

/// Without a \a unit of the template's, in the unit that the value was recorded in.
QString valueText(const ZMeasurementValue &value, const emu_entry *unit, const emsi_unit *prefix)
{
    const ZMeasurementValue shown = unit ? value.convertTo(unit) : value;
    // A level so high that its linear form is beyond any number is shown as that, where "-" would tell of none.
    const bool beyondAnyNumber = std::isfinite(value.value) && shown.value > 0.0 && std::isinf(shown.value);
    // Unset values, NaN and negative infinity all end up as "-".
    if (value.isUnset() || (!std::isfinite(shown.value) && !beyondAnyNumber))
        return noValueText();
    // The prefix passed in wins; only without one is it chosen from the size of the value.
    return levelText(shown.value, emu_find(shown.unit), prefix ? prefix : ZTrtMarkup::automaticPrefix(shown.value));
}

QString frequencyText(const ZSpectrumMarker &marker)
{
    const QStringList items = marker.labelItems(nullptr, nullptr);
    // The item list may be too short to hold a frequency, and indexing it unchecked would run past
    // its end.
    if (items.size() <= ZSpectrumMarker::FrequencyUnitItem)
        return noValueText();
    return items.at(ZSpectrumMarker::FrequencyItem) + QLatin1Char(' ') + items.at(ZSpectrumMarker::FrequencyUnitItem);
}

} // namespace

ZTrtMarker::ZTrtMarker(QObject *parent)
    : ZTrtObject(parent)
{
}

void ZTrtMarker::reset()
{
    ZTrtObject::reset();
    m_options = {};
    m_slips = {};
    // The list and its marker are only let go, not deleted. Until the next createSpectrumMarker()
    // there is no row.
    m_list = nullptr;
    m_spectrumMarker = nullptr;
}

bool ZTrtMarker::isNull() const
{
    return false;
}

void ZTrtMarker::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    // Comes after the null check, so a null element keeps the present state, while any other
    // starts from the defaults and loses the binding to a list.
    reset();
    m_options.type = readType(element.attribute(QStringLiteral("type")).toLower());
    m_options.frequency = readFrequency(element.attribute(QStringLiteral("frequency")));
    m_options.trace = readTrace(element.attribute(QStringLiteral("trace")).toLower());
    m_options.inList = testBoolean(element, QStringLiteral("list"), true);
    m_options.limitName = element.attribute(QStringLiteral("reflimit"));
    m_options.label = element.text();
    // Unlike in a "scaling", a text such as "auto" selects dBm here.
    if (element.hasAttribute(QStringLiteral("unit")))
        m_options.unit = emu_find(element.attribute(QStringLiteral("unit")).toInt());
    m_options.scale = boundedInteger(element, QStringLiteral("scale"), AutomaticScale);
    rememberTokens(element);
    // Needs m_options.type, which is set above, and assigns the list of names as a whole. The
    // fraction notices below are therefore appended after it, or they would be lost.
    readSlips(element);
    // A number may be readable and still select no prefix. Its text is kept for the notice and the
    // scale goes back to automatic, so that generateContent() takes the table's prefix and does
    // not ask prefixForScale() for this one.
    if (m_options.scale != AutomaticScale && !selectsPrefix(m_options.scale)) {
        m_slips.scaleWithoutPrefix = element.attribute(QStringLiteral("scale"));
        m_options.scale = AutomaticScale;
    }
    if (m_options.scale != AutomaticScale)
        m_slips.names << fractionNotices(element, QStringLiteral("scale"));
}

void ZTrtMarker::readSlips(const QDomElement &element)
{
    m_slips.type =
        choiceSlipOf(element, QStringLiteral("type"), [](const QString &text) { return isKnownType(text.toLower()); });
    // Only a fixed marker is placed by its frequency, so a bad one is worth a notice only there.
    if (!followsExtreme(m_options.type)) {
        m_slips.frequency = slipOf(element, QStringLiteral("frequency"),
                                   [](const QString &text) { return matchPlainHertz(text).hasMatch(); });
    }
    m_slips.trace = choiceSlipOf(element, QStringLiteral("trace"),
                                 [](const QString &text) { return isKnownTrace(text.toLower()); });
    // Both a text that is no number and a number without a unit are slips here.
    m_slips.unit = slipOf(element, QStringLiteral("unit"), [](const QString &text) {
        bool isNumber = false;
        const int id = text.toInt(&isNumber);
        return isNumber && emu_find(id);
    });
    // Tells the two kinds of slip apart, because their fallbacks differ: a number without a unit
    // leaves the table's unit in force, a text selects dBm. With no slip the text is empty and the
    // flag becomes false.
    m_slips.unit.toInt(&m_slips.unitNumber);
    m_slips.scale = slipOf(element, QStringLiteral("scale"), [](const QString &text) {
        return text.toLower() == QLatin1String("auto") || isNumberText(text);
    });
    m_slips.list = flagSlipOf(element, QStringLiteral("list"));
    m_slips.names = attributeSlipNotices(
        element, {QStringLiteral("type"), QStringLiteral("frequency"), QStringLiteral("trace"), QStringLiteral("list"),
                  QStringLiteral("reflimit"), QStringLiteral("unit"), QStringLiteral("scale")});
}

// The label of the template comes first, then the name of the bound marker, then the word of the
// type. An unlabelled marker may therefore be named differently in notices made before
// createSpectrumMarker() than after it.
QString ZTrtMarker::name() const
{
    if (!m_options.label.isEmpty())
        return m_options.label;
    return m_spectrumMarker ? m_spectrumMarker->name() : typeName(m_options.type);
}

QStringList ZTrtMarker::slipNotices() const
{
    // In each, %1 is the marker's name and %2 the text of its template.
    const QString name = this->name();
    QStringList notices = m_slips.names;
    if (m_slips.type)
        notices
            << tr("The marker %1 names the type \"%2\", which is not known: it marks a peak.").arg(name, *m_slips.type);
    if (!m_slips.frequency.isEmpty()) {
        notices << tr("The marker %1 names the frequency \"%2\", which is no whole number of hertz: it is placed at "
                      "0 Hz.")
                       .arg(name, m_slips.frequency);
    }
    if (m_slips.trace) {
        notices << tr("The marker %1 names the trace \"%2\", which is not known: it reads the maximum.")
                       .arg(name, *m_slips.trace);
    }
    // The flag is tested before the text, since the text is not empty in either case and the
    // second branch would otherwise announce dBm for an unknown number too.
    if (m_slips.unitNumber) {
        notices << tr("The marker %1 names the unit %2, which is not known: its value is shown in the page's unit.")
                       .arg(name, m_slips.unit);
    } else if (!m_slips.unit.isEmpty()) {
        notices << tr("The marker %1 names the unit \"%2\", which is no unit number: its value is shown in dBm.")
                       .arg(name, m_slips.unit);
    }
    if (!m_slips.scale.isEmpty()) {
        notices << tr("The marker %1 names the scale \"%2\", which is no number: its value takes the page's prefix.")
                       .arg(name, m_slips.scale);
    }
    if (!m_slips.scaleWithoutPrefix.isEmpty()) {
        notices << tr("The marker %1 names the scale %2, which selects no prefix: its value takes the page's prefix.")
                       .arg(name, m_slips.scaleWithoutPrefix);
    }
    if (m_slips.list) {
        notices << tr("The marker %1 names the list \"%2\", which is neither yes nor no: it has no row in the table.")
                       .arg(name, *m_slips.list);
    }
    // Its row says "not known here" of a slip ("Populaton") without the limit that was meant.
    if (namesUnknownLimit()) {
        notices << tr("The marker %1 names the limit \"%2\", which is not known here: its value is not rated against "
                      "it.%3")
                       .arg(name, m_options.limitName, nearestLimitText(m_options.limitName));
    }
    return notices;
}

// Asks the data manager at each call, so the answer follows the limits known at that moment. An
// empty name means that no limit is wanted and is not unknown.
bool ZTrtMarker::namesUnknownLimit() const
{
    return !m_options.limitName.isEmpty() && !ZDataManager::instance()->getLimitForName(m_options.limitName);
}

QDomNode ZTrtMarker::rewriteTemplateNode(QDomElement element)
{
    element.setAttribute(QStringLiteral("type"), typeName(m_options.type));
    element.setAttribute(QStringLiteral("trace"), ZTrtTraceNames::nameOf(m_options.trace));
    // 0 Hz is left out, and a missing attribute reads back as 0 Hz. Unit and scale are left out in
    // the same way when unset, which keeps them following the table.
    if (m_options.frequency > ZFrequency())
        element.setAttribute(QStringLiteral("frequency"), m_options.frequency.toString());
    element.setAttribute(QStringLiteral("list"), int(m_options.inList));
    setAttributeUnlessEmpty(element, QStringLiteral("reflimit"), m_options.limitName);
    if (m_options.unit)
        element.setAttribute(QStringLiteral("unit"), m_options.unit->id);
    if (m_options.scale != AutomaticScale)
        element.setAttribute(QStringLiteral("scale"), m_options.scale);
    // The text is appended, not replaced. The element should come without text of its own, or the
    // label "Peak" would read back as "PeakPeak" after a second call.
    if (!m_options.label.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(m_options.label));
    return restoreTokens(element);
}

void ZTrtMarker::createTemplateFromMarker(const ZSpectrumMarker *marker, QDomElement &element,
                                          ZMarviloxVariablesCache *cache)
{
    element.setAttribute(QStringLiteral("type"), typeName(marker->type()));
    // Peak and dip markers get no frequency, as they find their place in the trace. No unit, scale
    // or limit is written either, so the new template uses those of the table and rates nothing.
    if (!followsExtreme(marker->type()))
        element.setAttribute(QStringLiteral("frequency"), frequencyOrToken(marker->targetFrequency(), cache));
    setAttributeUnlessEmpty(element, QStringLiteral("trace"), ZTrtTraceNames::nameOf(marker->trace()));
    element.setAttribute(QStringLiteral("list"), 1);
    element.appendChild(element.ownerDocument().createTextNode(marker->name()));
}

ZSpectrumMarker *ZTrtMarker::createSpectrumMarker(ZSpectrumMarkerList *list)
{
    // The list creates the marker, and this object only remembers both pointers. A second call
    // binds it to the newer marker and leaves the earlier one in its list.
    ZSpectrumMarker *marker = list->addMarker(m_options.type, m_options.trace, m_options.frequency);
    marker->setDisplayOptions(ZSpectrumMarker::ShowSymbol | ZSpectrumMarker::ShowNumber);
    m_list = list;
    m_spectrumMarker = marker;
    return marker;
}

QDomElement ZTrtMarker::generateContent(QDomElement &row, const emu_entry *unit, const emsi_unit *prefix) const
{
    // The marker is looked up in the list before it is used, so one that was taken out yields no
    // row. The list itself must still exist.
    const int position = m_list ? m_list->indexOf(m_spectrumMarker) : -1;
    if (position < 0 || !isInList())
        return row;

    const ZMeasurementValue &value = m_spectrumMarker->value();
    // Positions count from 0 in the list and from 1 in the table.
    appendCell(row, QString::number(position + 1));
    appendCell(row, m_options.label.isEmpty() ? m_spectrumMarker->name() : m_options.label);
    appendCell(row, typeName(m_options.type));
    appendCell(row, ZTrtTraceNames::nameOf(m_options.trace));
    appendCell(row, frequencyText(*m_spectrumMarker));
    // The marker's own unit and scale go before those of the table, each on its own: a marker may
    // set only its unit and still take the table's prefix.
    appendCell(row, valueText(value, m_options.unit ? m_options.unit : unit,
                              m_options.scale == AutomaticScale ? prefix : prefixForScale(m_options.scale)));

    // Six cells stand so far. An unknown limit adds two, a known one two or three, and a marker
    // without a limit, or without a value for a known one, adds none; the row is not padded.
    if (namesUnknownLimit()) {
        // Whatever the value, its reader learns that it was not rated.
        appendCell(row, m_options.limitName);
        appendCell(row, tr("not known here")).setAttribute(QStringLiteral("class"), QStringLiteral("limit-unknown"));
    } else if (!value.isUnset() && !m_options.limitName.isEmpty()) {
        // The pointer can be dereferenced because the name is not empty and namesUnknownLimit()
        // has just found it.
        appendLimitCells(row, *ZDataManager::instance()->getLimitForName(m_options.limitName));
    }
    return row;
}

QString ZTrtMarker::noValueNotice(const ZSweep::Points &trace) const
{
    if (!m_spectrumMarker || !m_list || m_list->indexOf(m_spectrumMarker) < 0 || !isInList())
        return {};
    // A value that is set but infinite or NaN counts as none here.
    if (const ZMeasurementValue &value = m_spectrumMarker->value(); !value.isUnset() && std::isfinite(value.value))
        return {};
    const QString name = this->name();
    if (!m_slips.frequency.isEmpty())
        return {}; // Its slip tells why.
    // The most specific reason is sought first. The first and last points serve as the ends of the
    // range, so the trace has to be sorted by rising frequency; an empty one has no ends and skips
    // this test.
    if (!followsExtreme(m_options.type) && !trace.isEmpty()) {
        const ZFrequency low = trace.constFirst().frequency;
        const ZFrequency high = trace.constLast().frequency;
        // Both ends belong to the range, so a marker exactly on the first or last point is not
        // reported as outside.
        if (m_options.frequency < low || m_options.frequency > high) {
            // Both ends are written in the unit that suits the upper one, so that it has to appear
            // only once, after the second number.
            const ZFrequency::Unit unit = high.autoUnit();
            const QString range = low.formatString(QStringLiteral("%L1"), unit) + QChar(0x2013)
                                + high.formatString(QStringLiteral("%L1 %2"), unit);
            //: %1 is a marker's name, %2 its frequency, %3 a range such as "880–960 MHz".
            return tr("The marker %1 at %2 lies outside the measured %3 and has no value.")
                .arg(name, m_options.frequency.formatString(), range);
        }
    }
    // A maximum or minimum marker takes the next peak or dip that the markers before it left.
    if (m_options.type == ZSpectrumMarker::Max)
        //: %1 is a marker's name.
        return tr("The marker %1 found no peak of its own in its trace and has no value.").arg(name);
    if (m_options.type == ZSpectrumMarker::Min)
        //: %1 is a marker's name.
        return tr("The marker %1 found no dip of its own in its trace and has no value.").arg(name);
    //: %1 is a marker's name.
    return tr("The marker %1 found no level at its frequency and has no value.").arg(name);
}

QString ZTrtMarker::unconvertedNotice(const emu_entry *unit) const
{
    if (!m_spectrumMarker || !m_list || m_list->indexOf(m_spectrumMarker) < 0 || !isInList())
        return {};
    const ZMeasurementValue &value = m_spectrumMarker->value();
    // The same choice as in generateContent(), so that the notice speaks of the unit that the row
    // really uses.
    const emu_entry *shown = m_options.unit ? m_options.unit : unit;
    // Values that are unset or not finite are left to noValueNotice(), so a marker never gets both
    // notices.
    if (value.isUnset() || !std::isfinite(value.value) || ZTrtMarkup::unitsNotConvertingInto({value}, shown).isEmpty())
        return {};
    //: %1 is a marker's name, %2 the unit of its level, such as "T", %3 that of the table.
    return tr("The marker %1 has its level in %2, which does not convert into %3: the table shows it as none.")
        .arg(name(), emu_name(value.unit), emu_name(shown->id));
}

void ZTrtMarker::appendLimitCells(const QDomElement &row, const ZLimit &limit) const
{
    // The rating is done in the unit of the limit, whatever unit the value cell shows. The caller
    // has made sure that there is a bound marker.
    const ZMeasurementValue measured = m_spectrumMarker->value().convertTo(limit.measureUnit());
    appendCell(row, m_options.limitName);
    // The ends of the limit are still inside it. Outside, the row gets two cells instead of three.
    if (measured.frequency < limit.begin() || measured.frequency > limit.end()) {
        appendCell(row, tr("out of range"));
        return;
    }

    // Between the sections of a limit there is none, and so no margin either.
    const double allowed = limit.value(measured.frequency);
    const emu_entry *unit = emu_find(limit.measureUnit());
    // The prefix follows the allowed level and is used for the margin too, so that the two cells
    // can be compared directly.
    const emsi_unit *prefix = ZTrtMarkup::automaticPrefix(allowed);
    appendCell(row, std::isnan(allowed) ? noValueText() : levelText(allowed, unit, prefix));

    // Positive below the limit and negative above it: with 61 allowed, a measured 40 leaves 21,
    // and 70 gives -9 and is marked as exceeding.
    const double margin = allowed - measured.value;
    // Tested before the number, because the difference of levels in two units would still look
    // like a margin.
    if (measured.unit != limit.measureUnit())
        appendCell(row, tr("incompatible unit"));
    else if (std::isnan(margin) || (std::isinf(margin) && !(measured.value > allowed)))
        appendCell(row, noValueText());
    else
        ZTrtMarkup::setLimitClass(appendCell(row, marginText(margin, unit, prefix)), measured.value > allowed);
}

#include "moc_ztrtmarker.cpp"
