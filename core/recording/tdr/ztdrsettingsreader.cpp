#include "core/recording/tdr/ztdrsettingsreader_p.h"

#include "core/device/zsettingbounds.h"
#include "core/recording/tdr/ztdrformat_p.h"
#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zdomutil.h"
#include "core/util/znumbertext.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace ZTdrFormat;

using ZDomUtil::descendants;
using ZTdrTree::children;
using ZTdrTree::childText;

namespace {

/// Two texts of one entry that give one number, or are one text.
bool sameEntry(const QString &a, const QString &b)
{
    const std::optional<double> x = ZNumberText::toFinite(a);
    const std::optional<double> y = ZNumberText::toFinite(b);
    return x && y ? *x == *y : a == b;
}

/// What a section of the head holds, each child by its name, attributes and text, for comparing two of one name.
QString sectionText(const QDomElement &section)
{
    QStringList entries;
    for (const QDomElement &child : children(section)) {
        QStringList attributes;
        const QDomNamedNodeMap map = child.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
        attributes.sort(); // The order in which an element keeps them changes from run to run.
        entries << child.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char(':')
                       + child.text().trimmed();
    }
    return entries.join(QLatin1Char('\n'));
}

} // namespace

void ZTdrSettingsReader::read(const QDomElement &section)
{
    const QString tag = section.tagName();
    const QString parent = section.parentNode().toElement().tagName();
    noteChild(parent, tag);
    if (tag != Tag::Sweep && !section.elementsByTagName(Tag::Sweep).isEmpty())
        noteSweepsInside(parent, tag);
    if (isSettingsSection(tag))
        noteMisnamedChildren(section, m_content.misnamed);
    if (tag == Tag::DocumentSettings) {
        readDocumentSettings(section);
        return;
    }
    if (tag != Tag::DeviceSettings && tag != Tag::ProcessorSettings)
        return;
    // A later one, as a head pasted among the sweeps holds it, is passed over: where its settings differ, the sweeps
    // after it may have been measured with those, which a replay would not play without a word.
    if (const auto first = m_firstSections.constFind(tag); first != m_firstSections.cend()) {
        if (*first != sectionText(section) && !m_content.passedOverSections.contains(tag))
            m_content.passedOverSections << tag;
        return;
    }
    m_firstSections.insert(tag, sectionText(section));
    if (tag == Tag::DeviceSettings)
        readDeviceSettings(section);
    else
        readProcessorSettings(section);
}

void ZTdrSettingsReader::noteChild(const QString &parent, const QString &tag)
{
    noteMisnamedChild(parent, tag, m_content.misnamed);
}

void ZTdrSettingsReader::noteSweepsInside(const QString &parent, const QString &tag)
{
    for (ZTdrDocument::Misnamed &name : m_content.misnamed) {
        if (name.name == tag && name.parent == parent && !name.isAttribute)
            name.holdsSweeps = true;
    }
}

void ZTdrSettingsReader::finish()
{
    m_content.metadata.insert(Tag::RecordingStarted, m_content.startText);
    m_content.metadata.insert(Tag::RecordingStopped, m_content.stopText);
}

void ZTdrSettingsReader::readDocumentSettings(const QDomElement &settings)
{
    // Of an entry written again with another text, as in a head edited by hand, the last is read, and the other may
    // have been the one meant: a report's title would give one of two times of its start without a word.
    for (const QDomElement &entry : descendants(settings, Tag::Userdata)) {
        const QString name = entry.attribute(Attribute::Name);
        // A report names an entry by its name: one whose name was lost would give the template's default in its place.
        if (name.trimmed().isEmpty() && !entry.text().trimmed().isEmpty())
            m_content.namelessUserdata << entry.text().trimmed();
        if (const auto held = m_content.metadata.constFind(name);
            held != m_content.metadata.cend() && held->trimmed() != entry.text().trimmed())
            m_content.rewrittenUserdata.insert(name, entry.text());
        m_content.metadata.insert(name, entry.text());
    }
    const auto readTime = [&](QLatin1String tag, QString &text, bool &read) {
        for (const QDomElement &time : children(settings, tag)) {
            if (std::exchange(read, true) && text.trimmed() != time.text().trimmed())
                m_content.rewrittenTimes.insert(tag, time.text());
            text = time.text();
        }
    };
    readTime(Tag::RecordingStarted, m_content.startText, m_startRead);
    readTime(Tag::RecordingStopped, m_content.stopText, m_stopRead);
    for (const QDomElement &zone : children(settings, Tag::TimeZone)) {
        m_content.timeZoneId = zone.text().trimmed();
        const QString offset = zone.attribute(Attribute::Offset).trimmed();
        m_content.timeZoneOffset = readOffsetText(offset);
        // A slip in both ("Asia/Tokio", "+O9:00") would read every time as one of this computer's zone.
        const bool named = !m_content.timeZoneId.isEmpty() || !offset.isEmpty();
        m_content.unreadTimeZone = named && !recordingZone(m_content).isValid()
                                     ? (m_content.timeZoneId.isEmpty() ? offset : m_content.timeZoneId)
                                     : QString();
    }
}

void ZTdrSettingsReader::readDeviceSettings(const QDomElement &settings)
{
    for (const QDomElement &entry : children(settings)) {
        if (entry.tagName() == Tag::Variable && entry.attribute(Attribute::Name).trimmed().isEmpty())
            m_content.namelessVariables << entry.text().trimmed();
        else if (entry.tagName() == Tag::Variable) {
            noteRewrittenVariable(entry.attribute(Attribute::Name), entry.text());
            readVariable(entry.attribute(Attribute::Name), entry.text());
        } else if (entry.tagName() == Tag::InfoString && entry.hasAttribute(Attribute::Index))
            readDeviceInformation(entry.attribute(Attribute::Index), entry.text());
        else if (!entry.hasAttributes())
            m_content.settings.insert(entry.tagName(), entry.text());
    }
}

// A slip such as "1OOO" for a stop frequency would read as 0 and set the replay's range to nothing, and so would an
// empty one; a "nan" would be a centre of 0 Hz in a report. The variable is left out, as if it had not been recorded.
void ZTdrSettingsReader::readVariable(const QString &name, const QString &text)
{
    if (const std::optional<double> value = ZNumberText::toFinite(text)) {
        m_content.variables.insert(name, *value);
        m_content.unreadVariables.remove(name);
    } else {
        m_content.variables.remove(name);
        m_content.unreadVariables.insert(name, text);
    }
}

// A setting written twice, as in a head edited by hand, is read with its last value: a bandwidth so taken from the
// second of two lines was shown and used as the resolution without a word that the first gave another.
void ZTdrSettingsReader::noteRewrittenVariable(const QString &name, const QString &text)
{
    const auto written = m_variableTexts.constFind(name);
    if (written != m_variableTexts.cend()) {
        const std::optional<double> before = ZNumberText::toFinite(*written);
        // A last one that is no number is told as such, and the setting is played as if it had not been recorded.
        if (const std::optional<double> now = ZNumberText::toFinite(text); !now)
            m_content.rewrittenVariables.remove(name);
        else if (!before || *before != *now)
            m_content.rewrittenVariables.insert(name, text);
    }
    m_variableTexts.insert(name, text);
}

// An index with a slip ("7x") read as 0 would put its text in place of the analyser's name, which a report shows; it
// is passed over, as one beyond the strings is, and kept for a replay to tell, as the name is then missing.
void ZTdrSettingsReader::readDeviceInformation(const QString &index, const QString &text)
{
    bool isNumber = false;
    const int place = index.trimmed().toInt(&isNumber);
    if (!isNumber || !m_content.setDeviceInformation(place, text))
        m_content.unplacedInformation.append({index, text});
}

void ZTdrSettingsReader::readProcessorSettings(const QDomElement &settings)
{
    // Of an entry written twice with other values, as in a head edited by hand, the first is read, and the other may
    // have been the one meant.
    for (const QLatin1String tag : {Tag::SweepProfile, Tag::CalibrationManual, Tag::SuppressionMode}) {
        const QVector<QDomElement> entries = children(settings, tag);
        const QString first = entries.isEmpty() ? QString() : entries.first().text().trimmed();
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const QDomElement &entry) { return !sameEntry(entry.text().trimmed(), first); }))
            m_content.rewrittenSettings.insert(tag, first);
    }
    // White space around it, as in a file laid out by hand, would name no profile and take its channel plan away.
    m_content.profile = childText(settings, Tag::SweepProfile).trimmed();
    // A "nan" would take every level with it, and a decimal comma would read as 0 dB without a word; an offset that
    // no recorder takes, as a slip of a digit gives it, would raise every level by hundreds of decibels.
    const QString manual = childText(settings, Tag::CalibrationManual);
    std::optional<double> offset = ZNumberText::toFinite(manual);
    if (offset && std::abs(*offset) > ZSettingBounds::MaximumManualOffset)
        offset.reset();
    m_content.manualCalibrationOffset = offset.value_or(0.0);
    m_content.unreadManualCalibration = offset || manual.trimmed().isEmpty() ? QString() : manual;
    // Read as 0, a mode that is no number would switch the suppression of 10 MHz spurs on; it reads as a missing one,
    // and so does a number that is none of the modes (7), which would switch the low-frequency analyser's on.
    if (const QDomElement mode = settings.firstChildElement(Tag::SuppressionMode); !mode.isNull()) {
        bool isNumber = false;
        const int number = mode.text().trimmed().toInt(&isNumber);
        const bool isMode = isNumber && number >= 0 && number <= ZTdrContent::NoSuppression;
        m_content.suppressionMode = isMode ? number : ZTdrContent::NoSuppression;
        m_content.unreadSuppressionMode = isMode ? QString() : mode.text();
    }
    for (const QDomElement &calibration : descendants(settings, Tag::CalibrationData))
        m_content.resolveCalibration(calibration.attribute(Attribute::Type), calibration.text());
}
