/*
 * Turns the XML list of known spurs into points sorted by frequency, grouped by device class,
 * sensor and resolution bandwidth, and separately reports what in such a file is read other than
 * written. Reading goes down from parseConfig() through parseDeviceConfig() to parseRbwConfig().
 * slipsInFile() loads a file by itself and walks its elements, holding each against the table of
 * elementForms(). Both ways share deviceClass(), sensorCode() and Sequence, so a change to how a
 * value is read also changes what is reported. sequencesLeftOut() must count points in the same
 * order as parseRbwConfig(), or the report and the lists would disagree.
 */
#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/zmarviloxlogging_p.h"

#include "core/util/zdomutil.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <utility>

using ZDomUtil::descendants;

namespace {

using SuppressionPoint = ZPeakSuppressionCustom::SuppressionPoint;

ZFrequency frequencyAttribute(const QDomElement &element, const QString &name)
{
    return ZFrequency(element.attribute(name));
}

// Letter case does not matter. The default applies only where the attribute is absent: class="" is
// Unknown, not HF. An Unknown configuration is still stored by parseConfig(), under that type.
MarviloxDeviceType deviceClass(const QDomElement &deviceConfig)
{
    const QString name = deviceConfig.attribute(QStringLiteral("class"), QStringLiteral("hf")).toLower();
    if (name == QLatin1String("hf"))
        return MarviloxDeviceType::HF;
    if (name.endsWith(QLatin1String("v4")))
        return MarviloxDeviceType::HFV4;
    return name == QLatin1String("nf") ? MarviloxDeviceType::NF : MarviloxDeviceType::Unknown;
}

// Only the first character decides, so "M" and "magnetic" are the same, while a leading blank
// matches no initial and gives AnySensor, as an absent attribute does. Static and magnetic sensors
// are keyed by the code of their X axis.
int sensorCode(const QDomElement &deviceConfig)
{
    constexpr std::pair<char, ZSensor::Code> Initials[] = {
        {'e', ZSensor::ElectricField}, {'s', ZSensor::StaticX}, {'m', ZSensor::MagneticX}, {'a', ZSensor::Analog}};

    const QString name = deviceConfig.attribute(QStringLiteral("sensor"));
    for (const auto &[initial, code] : Initials) {
        if (name.startsWith(QLatin1Char(initial), Qt::CaseInsensitive))
            return code;
    }
    return ZPeakSuppressionCustom::AnySensor;
}

// The name of the frequency attribute is passed in because a Suppress has a "frequency" and a
// SuppressSequence a "start"; width and maxPeak are named alike in both.
SuppressionPoint readPoint(const QDomElement &element, const QString &frequencyName)
{
    return {frequencyAttribute(element, frequencyName), frequencyAttribute(element, QStringLiteral("width")),
            float(ZNumberText::toFinite(element.attribute(QStringLiteral("maxPeak"))).value_or(0.0))};
}

/// Why a SuppressSequence adds no point to its list.
enum class SequenceFault { None, NoStep, Reversed, TooLong };

// The range of one SuppressSequence. appendSequence() and sequencesLeftOut() both go through it,
// so they agree on which sequences count and on how many points each gives.
struct Sequence
{
    explicit Sequence(const QDomElement &element)
        : start(frequencyAttribute(element, QStringLiteral("start")))
        , stop(frequencyAttribute(element, QStringLiteral("stop")))
        , step(frequencyAttribute(element, QStringLiteral("step")))
    {
    }

    /// For a list that holds \a held points before it.
    SequenceFault fault(qsizetype held) const
    {
        // This test comes first because the length below divides by the step.
        if (step <= ZFrequency())
            return SequenceFault::NoStep;
        if (stop < start)
            return SequenceFault::Reversed;
        // A sequence has one point more than it has steps, hence >= and not >. With nothing held,
        // 0 Hz to 999999 Hz by 1 Hz has 999999 steps and gives exactly 1000000 points, which
        // passes; a stop of 1000000 Hz is too long.
        return held + (stop - start) / step >= ZPeakSuppressionCustom::MaxPointsPerList ? SequenceFault::TooLong
                                                                                        : SequenceFault::None;
    }

    /// Calls \a take with each frequency from the start up to the stop.
    template <typename Take>
    void forEachFrequency(Take take) const
    {
        // The quotient may have been rounded down, so one more point is tried.
        const double steps = (stop - start) / step;
        // Call this only when fault() gave None: that keeps the step above 0 and the quotient
        // small enough for an int. From 100 MHz to 1 GHz by 100 MHz the quotient is 9, so i runs
        // to 10; the last try, 1.1 GHz, is dropped and ten points remain. Had the quotient come
        // out just under 9, i would still reach 9 and so 1 GHz.
        for (int i = 0; i <= int(steps) + 1; ++i) {
            // Each frequency is worked out from the start, not from the one before, so rounding
            // does not add up along a long sequence.
            if (const ZFrequency frequency = start + step * i; frequency <= stop)
                take(frequency);
        }
    }

    ZFrequency start;
    ZFrequency stop;
    ZFrequency step;
};

// Adds the whole sequence or nothing. The points already in the list count towards the limit, so
// the outcome depends on what was appended before; a shorter sequence that follows a skipped one
// may still fit.
void appendSequence(ZPeakSuppressionCustom::Points &points, const QDomElement &element)
{
    const Sequence sequence(element);
    const SequenceFault fault = sequence.fault(points.size());
    // Only this fault is logged here. The other two are skipped silently and show up in
    // slipsInFile().
    if (fault == SequenceFault::TooLong) {
        qCWarning(lcProcessing, "%s: skipping the sequence in line %d, it has too many points", Q_FUNC_INFO,
                  element.lineNumber());
    }
    if (fault != SequenceFault::None)
        return;
    // Width and maxPeak are read once and shared by all points of the sequence; the frequency is
    // overwritten for each.
    SuppressionPoint point = readPoint(element, QStringLiteral("start"));
    sequence.forEachFrequency([&](const ZFrequency &frequency) {
        point.frequency = frequency;
        points.append(point);
    });
}

/// For each SuppressSequence that is left out, by its line and column, why: as the reading goes, each Resolution's
/// single points first.
QMap<std::pair<int, int>, QString> sequencesLeftOut(const QDomElement &root)
{
    QMap<std::pair<int, int>, QString> leftOut;
    for (const QDomElement &config : descendants(root, QStringLiteral("DeviceConfig"))) {
        for (const QDomElement &resolution : descendants(config, QStringLiteral("Resolution"))) {
            // Single points are counted first, wherever they stand in the Resolution, because
            // parseRbwConfig() appends them before any sequence.
            qsizetype held = descendants(resolution, QStringLiteral("Suppress")).size();
            for (const QDomElement &element : descendants(resolution, QStringLiteral("SuppressSequence"))) {
                const Sequence sequence(element);
                QString why;
                switch (sequence.fault(held)) {
                case SequenceFault::None:
                    // Counts by the same loop that appends the points, so the number held matches
                    // the real list even where the quotient was rounded. The continue below goes
                    // on with the next sequence, past the insert; a sequence that is left out adds
                    // nothing to the count.
                    sequence.forEachFrequency([&held](const ZFrequency &) { ++held; });
                    continue;
                case SequenceFault::NoStep:
                    why = QStringLiteral("its step is not above 0");
                    break;
                case SequenceFault::Reversed:
                    why = QStringLiteral("its stop lies below its start");
                    break;
                case SequenceFault::TooLong:
                    why = QStringLiteral("it would give its resolution more than %1 points")
                              .arg(ZPeakSuppressionCustom::MaxPointsPerList);
                    break;
                }
                // Line and column together identify the element, so that slipsInFile() can find
                // the reason again when its own walk reaches it, even with several elements on one
                // line.
                leftOut.insert({element.lineNumber(), element.columnNumber()},
                               QStringLiteral("a SuppressSequence is left out: %1").arg(why));
            }
        }
    }
    return leftOut;
}

/// The attributes that each element of the file has, and which of them are frequencies.
struct ElementForm
{
    QString tag;
    QStringList attributes;
    QStringList frequencies;
};

// The frequencies of a form must also be among its attributes, or a correctly written one could be
// taken for a misnamed one. The list is built once and returned by reference, which lets callers
// take begin() and end() from separate calls.
const QList<ElementForm> &elementForms()
{
    static const QList<ElementForm> forms = {
        {QStringLiteral("PeakSuppression"), {}, {}},
        {QStringLiteral("DeviceConfig"), {QStringLiteral("class"), QStringLiteral("sensor")}, {}},
        {QStringLiteral("Resolution"), {QStringLiteral("frequency")}, {QStringLiteral("frequency")}},
        {QStringLiteral("Suppress"),
         {QStringLiteral("frequency"), QStringLiteral("width"), QStringLiteral("maxPeak")},
         {QStringLiteral("frequency"), QStringLiteral("width")}},
        {QStringLiteral("SuppressSequence"),
         {QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("step"), QStringLiteral("width"),
          QStringLiteral("maxPeak")},
         {QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("step"), QStringLiteral("width")}},
    };
    return forms;
}

/// What of \a element, of the \a form that its tag names, is read other than written.
QStringList slipsOf(const QDomElement &element, const ElementForm &form)
{
    QStringList slips;
    const QList<ZNameSlip::Misnamed> misnamed = ZNameSlip::misnamedAttributes(element, form.attributes);
    for (const auto &[name, nearest] : misnamed) {
        slips << QStringLiteral("the attribute '%1' of a %2 is none that it reads; the nearest is '%3'")
                     .arg(name, form.tag, nearest.join(QLatin1String("' or '")));
    }
    // Where a spur lies: without it, or below 0 Hz, its window is where no spur is.
    static const QStringList positions = {QStringLiteral("frequency"), QStringLiteral("start"), QStringLiteral("stop"),
                                          QStringLiteral("step")};
    // Keeps one slip from being told twice: where a misspelt attribute was already reported with
    // "frequency" as its nearest name, the missing frequency is not reported as well.
    const auto isToldAsSlip = [&misnamed](const QString &name) {
        return std::any_of(misnamed.begin(), misnamed.end(),
                           [&name](const ZNameSlip::Misnamed &slip) { return slip.nearest.contains(name); });
    };
    // The cases exclude each other, from absent through blank and unreadable to negative. An
    // absent or blank width is passed over here, as the check of the width after this loop tells
    // it.
    for (const QString &name : form.frequencies) {
        const QString text = element.attribute(name);
        if (!element.hasAttribute(name)) {
            if (positions.contains(name) && !isToldAsSlip(name))
                slips << QStringLiteral("a %1 has no %2, which is read as 0 Hz").arg(form.tag, name);
        } else if (text.trimmed().isEmpty()) {
            if (positions.contains(name))
                slips << QStringLiteral("a %1 has an empty %2, which is read as 0 Hz").arg(form.tag, name);
        } else if (!ZFrequency::isPlainText(text)) {
            slips << QStringLiteral("the %1 \"%2\" of a %3 is no plain frequency and is read as %4")
                         .arg(name, text, form.tag, ZFrequency(text).formatString(QStringLiteral("%1 %2")));
        } else if (ZFrequency(text) < ZFrequency()) {
            slips << QStringLiteral("the %1 \"%2\" of a %3 lies below 0 Hz").arg(name, text, form.tag);
        }
    }
    // A window of no width holds no frequency, so that its spur is shown as a signal.
    if (const QString width = element.attribute(QStringLiteral("width"));
        form.frequencies.contains(QLatin1String("width")) && !isToldAsSlip(QStringLiteral("width"))
        && (width.trimmed().isEmpty() || (ZFrequency::isPlainText(width) && ZFrequency(width).isNull()))) {
        slips << QStringLiteral("a %1 has no width, so that its window holds no frequency and its spur is not "
                                "suppressed")
                     .arg(form.tag);
    }
    // Asks the same functions that the reading uses, so a class or sensor is reported exactly when
    // it falls through to Unknown or AnySensor.
    if (form.tag == QLatin1String("DeviceConfig")) {
        if (deviceClass(element) == MarviloxDeviceType::Unknown) {
            slips << QStringLiteral(
                         "the class \"%1\" of a DeviceConfig is none that it knows (hf, nf, or one ending in "
                         "v4): no analyser takes its configuration")
                         .arg(element.attribute(QStringLiteral("class")));
        }
        // An absent or blank sensor is a proper way to mean every sensor and is not reported; only
        // a text with an unknown initial is.
        if (const QString sensor = element.attribute(QStringLiteral("sensor"));
            !sensor.trimmed().isEmpty() && sensorCode(element) == ZPeakSuppressionCustom::AnySensor) {
            slips << QStringLiteral("the sensor \"%1\" of a DeviceConfig is none that it knows (electric, static, "
                                    "magnetic or analog): it is read as one for every sensor")
                         .arg(sensor);
        }
    }
    const QString maxPeak = element.attribute(QStringLiteral("maxPeak"));
    // Tests whether there is a number, not what it is, so maxPeak="0" is no slip. An absent or
    // empty maxPeak is read as 0 without a word.
    if (form.attributes.contains(QLatin1String("maxPeak")) && !maxPeak.isEmpty() && !ZNumberText::toFinite(maxPeak)) {
        slips << QStringLiteral("the maxPeak \"%1\" of a %2 is no number and is read as 0").arg(maxPeak, form.tag);
    }
    return slips;
}

/// The element that must hold one of @p tag, somewhere above it, for it to be read; empty where none must.
QString holderOf(const QString &tag)
{
    // Names just the next holder up. For a Suppress in a Resolution that itself lies outside every
    // DeviceConfig, the Resolution is the one reported.
    if (tag == QLatin1String("Suppress") || tag == QLatin1String("SuppressSequence"))
        return QStringLiteral("Resolution");
    if (tag == QLatin1String("Resolution"))
        return QStringLiteral("DeviceConfig");
    return {};
}

/// Whether an element named @p tag lies above @p element and below @p root, as the file is read.
bool hasAncestor(const QDomElement &element, const QString &tag, const QDomElement &root)
{
    // Any depth will do, not only the direct parent. The walk stops before the root, so a root
    // that happens to be named like the holder does not count.
    for (QDomNode node = element.parentNode(); !node.isNull() && node != root; node = node.parentNode()) {
        if (node.nodeName() == tag)
            return true;
    }
    return false;
}

} // namespace

QStringList ZPeakSuppressionCustom::slipsInFile(const QString &path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !ZDomUtil::setContent(document, &file))
        return {};

    QStringList tags;
    for (const ElementForm &form : elementForms())
        tags << form.tag;
    QStringList slips;
    const auto tell = [&slips](const QDomElement &element, const QString &slip) {
        slips << QStringLiteral("line %1: %2").arg(element.lineNumber()).arg(slip);
    };
    const QDomElement root = document.documentElement();
    // Every element of the file reads its attributes alone: a text is what an element that lost its '<' leaves.
    const auto tellText = [&tell](const QDomElement &element) {
        if (const QString text = ZDomUtil::ownText(element); !text.isEmpty()) {
            tell(element, QStringLiteral("the text \"%1\" in a <%2> is read by nothing, as of an element that lost "
                                         "its '<', which is left out")
                              .arg(text, element.tagName()));
        }
    };
    tellText(root);
    // Worked out for the whole tree beforehand, because whether a sequence is too long depends on
    // single points that may stand after it, which a walk in document order has not met yet.
    const QMap<std::pair<int, int>, QString> leftOut = sequencesLeftOut(root);
    for (QDomElement element = ZDomUtil::nextElement(root, root); !element.isNull();
         element = ZDomUtil::nextElement(root, element)) {
        tellText(element);
        // The tag must match exactly, including case. Anything else goes to the search for a
        // similar name below, and an element with no similar name is passed over in silence.
        const auto form = std::find_if(elementForms().begin(), elementForms().end(),
                                       [&element](const ElementForm &f) { return f.tag == element.tagName(); });
        if (form != elementForms().end()) {
            // A spur is read only inside a Resolution, and that only inside a DeviceConfig: one below the end tag of
            // the element that should hold it, as where that tag was moved above it, is read by nothing.
            if (const QString holder = holderOf(element.tagName());
                !holder.isEmpty() && !hasAncestor(element, holder, root)) {
                tell(element, QStringLiteral("a %1 outside every %2 is read by nothing and left out, as where the end "
                                             "tag of its %2 was written above it")
                                  .arg(element.tagName(), holder));
            }
            for (const QString &slip : slipsOf(element, *form))
                tell(element, slip);
            // For an element that is not in the map, value() gives an empty text, so nothing is
            // told.
            if (const QString why = leftOut.value({element.lineNumber(), element.columnNumber()}); !why.isEmpty())
                tell(element, why);
        } else if (const QStringList nearest = ZNameSlip::nearest(element.tagName(), tags); !nearest.isEmpty()) {
            tell(element, QStringLiteral("the element <%1> is none that it reads and is left out; the nearest is <%2>")
                              .arg(element.tagName(), nearest.join(QLatin1String("> or <"))));
        }
    }
    return slips;
}

ZPeakSuppressionCustom::Configurations ZPeakSuppressionCustom::parseConfig(const QDomElement &root)
{
    Configurations configurations;
    // insert() replaces an equal key: of two configurations for the same class and sensor the one
    // read last stands, and they are not merged. An element without a class and one with
    // class="hf" share a key.
    for (const QDomElement &element : descendants(root, QStringLiteral("DeviceConfig")))
        configurations.insert({deviceClass(element), sensorCode(element)}, parseDeviceConfig(element));
    return configurations;
}

ZPeakSuppressionCustom::DeviceConfig ZPeakSuppressionCustom::parseDeviceConfig(const QDomElement &deviceConfig)
{
    DeviceConfig config;
    // Here too the last Resolution of equal frequency replaces the earlier ones with all their
    // points. One without a frequency is filed under 0.
    for (const QDomElement &element : descendants(deviceConfig, QStringLiteral("Resolution")))
        config.insert(frequencyAttribute(element, QStringLiteral("frequency")), parseRbwConfig(element));
    return config;
}

ZPeakSuppressionCustom::Points ZPeakSuppressionCustom::parseRbwConfig(const QDomElement &resolution)
{
    Points points;
    // Single points go in first and are not limited in number themselves, but they use up room
    // that the sequences then lack. sequencesLeftOut() relies on this order.
    for (const QDomElement &element : descendants(resolution, QStringLiteral("Suppress")))
        points.append(readPoint(element, QStringLiteral("frequency")));
    for (const QDomElement &element : descendants(resolution, QStringLiteral("SuppressSequence")))
        appendSequence(points, element);
    // Sequences may interleave with single points and with each other, so sorting has to wait
    // until all are in. Points of equal frequency are all kept, in the order they were read.
    std::stable_sort(points.begin(), points.end());
    return points;
}
