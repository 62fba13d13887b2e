/*
 * Writes a recording as XML in steps, each built in a memory buffer that commit() hands to the
 * device and empties. The order is attach(), writeHead(), writeSweep() for each sweep and
 * finish(), which closes the document and lets go of the device; without a device the writing
 * calls do nothing. needsLists() compares a sweep with the last one written with both its lists,
 * so that a caller can leave out frequencies and gains that a reader still has in force. A failed
 * write stops further output until the next attach().
 */
#include "core/recording/tdr/ztdrwriter_p.h"

#include "core/recording/tdr/ztdrformat_p.h"
#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"
#include "core/util/znumbertext.h"

#include <algorithm>
#include <cmath>

using namespace ZTdrFormat;

namespace {

void appendFrequency(QByteArray &text, const ZMeasurementValue &point)
{
    // Whole frequencies take the short way as integers; only one with a fraction of a hertz needs
    // the text of the frequency type.
    if (point.frequency.fraction() == 0.0)
        ZNumberText::appendInteger(text, point.frequency.wholeHertz());
    else
        text += point.frequency.toString().toLatin1();
}

void appendLevel(QByteArray &text, const ZMeasurementValue &point)
{
    ZNumberText::append(text, point.value);
}

void appendAntennaGain(QByteArray &text, const ZMeasurementValue &point)
{
    ZNumberText::append(text, point.antennaGain);
}

/// Whether a reader of \a b, given the lists of \a a, would pair each level of \a b with its own frequency and second
/// value. A min/max detector's distances to the minima change from sweep to sweep while the frequencies stay: read
/// with those of the sweep before, every later minimum of a replay would be another.
bool haveSameLists(const ZSweep &a, const ZSweep &b)
{
    // With both ends given, sweeps of different length are unequal, and no point is read past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        // NaN is not equal to itself, so without the second test a sweep whose gains are NaN would
        // need its lists written again every time.
        return x.frequency == y.frequency
            && (x.antennaGain == y.antennaGain || (std::isnan(x.antennaGain) && std::isnan(y.antennaGain)));
    });
}

} // namespace

ZTdrWriter::ZTdrWriter()
    : m_xml(&m_pending)
{
    // The buffer must be open before the XML writer puts anything into it.
    m_pending.open(QIODevice::WriteOnly);
    m_xml.setAutoFormatting(true);
}

// Forgets the last lists and any failure, both of which belong to the device before.
void ZTdrWriter::attach(QIODevice *device)
{
    m_device = device;
    m_lastWithLists.reset();
    m_failed = false;
}

// Leaves the root element open, so that the sweeps land inside it; finish() closes it.
void ZTdrWriter::writeHead(const ZTdrContent &content)
{
    if (!m_device)
        return;
    // No sweep of the new document has brought lists yet, so the first one must.
    m_lastWithLists.reset();
    m_xml.writeStartDocument();
    m_xml.writeStartElement(Tag::Root);
    writeDocumentSettings(content);
    writeDeviceSettings(content);
    writeProcessorSettings(content);
    commit();
}

bool ZTdrWriter::needsLists(const ZSweep &sweep) const
{
    return !m_lastWithLists || !haveSameLists(*m_lastWithLists, sweep);
}

void ZTdrWriter::writeSweep(const ZSweep &sweep, bool withFrequencies, bool withAntennaGain)
{
    if (!m_device)
        return;
    // Only a sweep written with both lists can stand for what a reader has in force. After one
    // list alone the next sweep needs both again, as a reader drops its gains on new frequencies
    // without gains. A sweep with neither changes nothing in force, so the remembered one stays.
    if (withFrequencies && withAntennaGain)
        m_lastWithLists = sweep;
    else if (withFrequencies || withAntennaGain)
        m_lastWithLists.reset();

    m_xml.writeStartElement(Tag::Sweep);
    m_xml.writeTextElement(Tag::StartDate, sweepTimeText(sweep.startTime()));
    m_xml.writeTextElement(Tag::StopDate, sweepTimeText(sweep.stopTime()));
    if (withFrequencies)
        writeList(Tag::Frequencies, sweep, appendFrequency);
    // The unit of the first point is written for the whole list. An empty sweep has no first
    // point, so it gets no unit and a count of 0.
    writeList(Tag::Values, sweep, appendLevel, sweep.isEmpty() ? std::nullopt : std::optional<int>(sweep.first().unit));
    if (withAntennaGain)
        writeList(Tag::AntennaGain, sweep, appendAntennaGain);
    if (const ZGeoData record = sweep.geoData(); !record.isEmpty())
        writeGeoData(record);
    if (!sweep.userData().isEmpty())
        writeElement(Tag::Userdata, sweep.userData());
    m_xml.writeEndElement();
    commit();
}

void ZTdrWriter::finish(const ZTdrContent &content)
{
    if (!m_device)
        return;
    // A recording without a start text gets no stop text either. Otherwise the stop goes into a
    // second section of document settings, as the first was closed in the head.
    if (!content.startText.isEmpty()) {
        m_xml.writeStartElement(Tag::DocumentSettings);
        writeElement(Tag::RecordingStopped, content.stopText);
    }
    // Also closes the elements still open: the section begun above, if any, and the root.
    m_xml.writeEndDocument();
    commit();
    // Only after commit(), which still writes to the device.
    m_device.clear();
}

void ZTdrWriter::writeDocumentSettings(const ZTdrContent &content)
{
    m_xml.writeStartElement(Tag::DocumentSettings);
    for (auto it = content.metadata.begin(); it != content.metadata.end(); ++it)
        writeElement(Tag::Userdata, Attribute::Name, it.key(), it.value());
    writeElement(Tag::RecordingStarted, content.startText);
    // The time zone's name is written only along with a known offset.
    if (content.timeZoneOffset)
        writeElement(Tag::TimeZone, Attribute::Offset, offsetText(*content.timeZoneOffset), content.timeZoneId);
    m_xml.writeEndElement();
}

void ZTdrWriter::writeDeviceSettings(const ZTdrContent &content)
{
    m_xml.writeStartElement(Tag::DeviceSettings);
    for (auto it = content.settings.begin(); it != content.settings.end(); ++it)
        writeElement(it.key(), it.value());
    // The index, from 0, keeps the place of each string, even of an empty one.
    for (int i = 0; i < content.deviceInformation.size(); ++i)
        writeElement(Tag::InfoString, Attribute::Index, QString::number(i), content.deviceInformation[i]);
    for (auto it = content.variables.begin(); it != content.variables.end(); ++it)
        writeElement(Tag::Variable, Attribute::Name, it.key(), QString::number(it.value()));
    m_xml.writeEndElement();
}

void ZTdrWriter::writeProcessorSettings(const ZTdrContent &content)
{
    m_xml.writeStartElement(Tag::ProcessorSettings);
    for (auto it = content.calibrations.begin(); it != content.calibrations.end(); ++it) {
        // A calibration without a label leaves no element.
        if (!it->label().isEmpty())
            writeElement(Tag::CalibrationData, Attribute::Type, it.key(), it->label());
    }
    writeElement(Tag::CalibrationManual, QString::number(content.manualCalibrationOffset));
    writeElement(Tag::SweepProfile, content.profile);
    writeElement(Tag::SuppressionMode, QString::number(content.suppressionMode));
    m_xml.writeEndElement();
}

// Writes one item for each point, so the count always agrees with the list, which the reader
// demands before it uses it.
void ZTdrWriter::writeList(QLatin1String tag, const ZSweep &sweep, AppendItem appendItem, std::optional<int> unit)
{
    m_xml.writeStartElement(tag);
    m_xml.writeAttribute(Attribute::Count, QString::number(sweep.size()));
    if (unit)
        m_xml.writeAttribute(Attribute::Unit, QString::number(*unit));

    // Numbers need neither escaping nor encoding, so they bypass the XML writer once it has ended the start tag.
    m_xml.writeCharacters(QString());
    QByteArray &text = m_pending.buffer();
    for (const ZMeasurementValue &point : sweep) {
        appendItem(text, point);
        // The separator follows the last item as well.
        text.append(ItemSeparator.data(), ItemSeparator.size());
    }
    // Appending to the byte array does not move the buffer's position. If the start tag ends at
    // byte 40 and the items take 20, the position is still 40, and the end tag would overwrite the
    // first items without this step to 60.
    m_pending.seek(text.size());
    m_xml.writeEndElement();
}

void ZTdrWriter::writeGeoData(const ZGeoData &record)
{
    m_xml.writeStartElement(Tag::GeoData);
    for (const auto &[tag, text] : geoElements(record))
        m_xml.writeTextElement(tag, text);
    m_xml.writeEndElement();
}

void ZTdrWriter::writeElement(const QString &tag, const QString &text)
{
    // Escaping is not enough here: XML 1.0 has no way to write some control characters, and one of
    // them would make the document unreadable from there on.
    m_xml.writeTextElement(tag, ZDomUtil::withoutForbiddenCharacters(text));
}

void ZTdrWriter::writeElement(QLatin1String tag, QLatin1String attribute, const QString &value, const QString &text)
{
    m_xml.writeStartElement(tag);
    m_xml.writeAttribute(attribute, ZDomUtil::withoutForbiddenCharacters(value));
    m_xml.writeCharacters(ZDomUtil::withoutForbiddenCharacters(text));
    m_xml.writeEndElement();
}

// Needs a device, which the callers check before they build any text.
void ZTdrWriter::commit()
{
    QByteArray &text = m_pending.buffer();
    // After one failure nothing more is written, so later text never follows a gap.
    m_failed = m_failed || !ZFileUtil::writeAll(*m_device, text);
    // Position and content go back together; otherwise the next text would not begin at the start
    // of the buffer. This happens after a failure too, so unwritten text does not pile up.
    m_pending.seek(0);
    text.truncate(0);
}
