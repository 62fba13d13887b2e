#pragma once

// The vocabulary and the value forms of the TDR format, shared by its writer and its two readers.

#include "core/recording/tdr/ztdrcontent_p.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsweep.h"

#include <QDomElement>
#include <QLatin1String>
#include <QTimeZone>
#include <QVector>
#include <QXmlStreamReader>

#include <optional>
#include <utility>

namespace ZTdrFormat {

constexpr QLatin1String literal(const char *text)
{
    return QLatin1String(text, int(std::char_traits<char>::length(text)));
}

namespace Tag {
constexpr auto Root = literal("TrqDataRecording");
constexpr auto DocumentSettings = literal("DocumentSettings");
constexpr auto Userdata = literal("Userdata");
constexpr auto RecordingStarted = literal("RecordingStarted");
constexpr auto RecordingStopped = literal("RecordingStopped");
constexpr auto TimeZone = literal("TimeZone");
constexpr auto DeviceSettings = literal("DeviceSettings");
constexpr auto InfoString = literal("InfoString");
constexpr auto Variable = literal("Variable");
constexpr auto ProcessorSettings = literal("ProcessorSettings");
constexpr auto CalibrationData = literal("CalibrationData");
constexpr auto CalibrationManual = literal("CalibrationManual");
constexpr auto SweepProfile = literal("SweepProfile");
constexpr auto SuppressionMode = literal("SuppressionMode");
constexpr auto Sweep = literal("Sweep");
constexpr auto StartDate = literal("StartDate");
constexpr auto StopDate = literal("StopDate");
constexpr auto Frequencies = literal("Frequencies");
constexpr auto Values = literal("Values");
constexpr auto AntennaGain = literal("AntennaGain");
constexpr auto GeoData = literal("GeoData");
} // namespace Tag

namespace Attribute {
constexpr auto Name = literal("name");
constexpr auto Index = literal("index");
constexpr auto Type = literal("type");
constexpr auto Count = literal("count");
constexpr auto Unit = literal("unit");
constexpr auto Offset = literal("offset");
} // namespace Attribute

/// The keys of ZTdrDocument::settings().
namespace Setting {
constexpr auto Class = literal("Class");
constexpr auto Serial = literal("Serial");
constexpr auto Model = literal("Model");
constexpr auto Options = literal("Options");
constexpr auto CalibratedFrequencyMax = literal("CalibratedFrequencyMax");
constexpr auto StartFrequency = literal("StartFrequency");
constexpr auto StopFrequency = literal("StopFrequency");

constexpr int OptionsBase = 2;
} // namespace Setting

/// The values of the "Class" setting.
namespace DeviceClass {
constexpr auto NF = literal("ZNFMarviloxDevice");
constexpr auto HF = literal("ZHFMarviloxDevice");
constexpr auto HFV4 = literal("ZHFV4MarviloxDevice");
constexpr auto V5 = literal("ZV5MarviloxDevice");
constexpr auto Generic = literal("ZGenericMarviloxDevice");
} // namespace DeviceClass

namespace CalibrationType {
constexpr auto Antenna = literal("antenna");
constexpr auto Cable = literal("cable");
constexpr auto Preamplifier = literal("preamp");
constexpr auto Attenuator = literal("attenuator");
constexpr auto Probe = literal("probe");
/// Named only: a replay applies no level calibration.
constexpr auto Level = literal("level");
} // namespace CalibrationType

/// "DocumentSettings", "DeviceSettings" and "ProcessorSettings", the sections of a recording's head.
bool isSettingsSection(QStringView tag);

/**
 * Adds to @p found the child of a @p parent element, named @p tag, if its name is a slip of one that the format has
 * there. A name of another kind ("Notes") is left alone: another reader may have put it there.
 */
void noteMisnamedChild(const QString &parent, const QString &tag, QList<ZTdrDocument::Misnamed> &found);
/// The same for every child of @p element, and for the attributes of those that the format has there.
void noteMisnamedChildren(const QDomElement &element, QList<ZTdrDocument::Misnamed> &found);

/// Follows every item of a list, and stands between the numbers of a triple.
constexpr auto ItemSeparator = literal("; ");

/// "yyyy-MM-ddThh:mm:ss.zzz" in the local time of this computer, without a zone; empty for an invalid time.
QString sweepTimeText(const QDateTime &time);
/// Reads exactly that form, as a local time.
QDateTime readSweepTime(QStringView text);

/// "+01:00": the offset of a local time from UTC, in seconds, as the head's time zone gives it.
QString offsetText(int seconds);
/// Reads that form; nothing for another.
std::optional<int> readOffsetText(QStringView text);

/// The zone that the head of @p content names, if this computer knows it, or else its offset at the start; invalid
/// for a recording that names none.
QTimeZone recordingZone(const ZTdrContent &content);

/**
 * Turns the local times of a recording into instants. A recording names the time zone of the computer that made it;
 * one that does not is read in the local time of this computer, as it always was. Where summer time ends, an hour of
 * local times comes twice: the times of the sweeps never run backwards, so the first occurrence is taken that does not
 * lie before the latest time read, in the zone of this computer too for a recording that names none. Give it the times
 * in the order of the file, from the start of the file.
 */
class SweepClock
{
public:
    /// The zone of @p content, if it names one this computer knows, or else its offset at the start.
    void adopt(const ZTdrContent &content);
    /// Begins the file again.
    void rewind() { m_latestMs.reset(); }
    /// A sweep time, or a time of the head, as local time of this computer; invalid if it is no such time.
    QDateTime read(QStringView text);
    /// The same for a time in ISO form, which may name its own zone.
    QDateTime readIso(const QString &text);

private:
    QDateTime inOrder(const QDateTime &local);

    /// Invalid for a recording without one, unless this computer's zone has summer time.
    QTimeZone m_zone;
    /// Whether m_zone is this computer's, which only picks between the two instants of a local time that comes twice.
    bool m_isLocalZone = false;
    std::optional<std::pair<QString, std::optional<int>>> m_adopted; ///< The zone and offset that m_zone was made of.
    std::optional<qint64> m_latestMs;
};

/**
 * The numbers of an item list. Items are separated by ';', white space around them means nothing, and an item that is
 * no number is NaN: a level that is not known, never one of 0. @p unreadable, where given, is set to their number.
 */
QVector<double> readItems(QStringView text, int *unreadable = nullptr);
/**
 * Whether the items of @p text that readItems() cannot read are written with commas, as a spreadsheet of another
 * language saves a list: with a decimal comma ("-91,6") or with commas between them ("-91.6, -87.0"), which reads as
 * one item. The reader of a recording so damaged is to learn why its numbers were not read.
 */
bool isWrittenWithCommas(QStringView text);
/// How a list whose items readItems() cannot all read was written, where that tells the reader of a recording so
/// damaged why its numbers were not read.
enum class ListWriting : quint8 {
    AsRead,     ///< Each item that is no number is one of its own.
    WithCommas, ///< isWrittenWithCommas().
    /// With white space alone between numbers ("-91.6 -87.0"), as another program writes a list, or as one pasted a
    /// number to a line gives it: the items so joined read as one that is no number.
    WithBlanks,
};
ListWriting listWriting(QStringView text);
/**
 * The first child of the sweep @p sweep that the format has once in a sweep and that it holds twice, as where the end
 * of one sweep and the start of the next were lost between them; empty where there is none. Of two, the first is read.
 * A sweep inside it is one of its own.
 */
QString firstChildTwice(const QDomElement &sweep);

/// The names and texts of the children of "GeoData", in order.
QVector<std::pair<QString, QString>> geoElements(const ZGeoData &record);
/// Sets the field that a child of "GeoData" stands for; other names are ignored.
void readGeoElement(ZGeoData &record, const QString &name, const QString &text);
/**
 * Whether the child of "GeoData" named @p name holds, in @p text, a number of the logger's other than its position that
 * readGeoElement() cannot read, as a garbled digit leaves it ("1O13.25", "12; x; 40"): it is read as 0, or an altitude
 * or a vector as none, which the reader is to learn. "nan", which a logger without that reading gives, and an empty
 * text are no damage; the position and the time are told by their own rules.
 */
bool isUnreadGeoNumber(const QString &name, const QString &text);
/// Whether the children of "GeoData" that @p textOf gives, by name, the first of each, hold a position: a latitude and
/// a longitude that are both numbers, and such as a place has. One alone, or one that is no number, would put the
/// place on the equator or the prime meridian; one that no place has ("nan", or a garbled digit beyond a pole or of
/// 60 minutes or more) would be drawn nowhere, or far from where it was measured.
template <typename TextOf>
bool holdsPosition(TextOf textOf)
{
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude = textOf(QStringLiteral("Latitude")).toDouble(&latitudeRead);
    const double longitude = textOf(QStringLiteral("Longitude")).toDouble(&longitudeRead);
    return latitudeRead && longitudeRead && ZGeoData::isNmeaCoordinate(latitude, ZGeoData::MaxLatitude)
        && ZGeoData::isNmeaCoordinate(longitude, ZGeoData::MaxLongitude);
}

/// What the XML reader says of a byte that is not UTF-8: the reason of a fault that ZTdrSkimmer ended the input at.
inline constexpr char BadEncodingReason[] = "Encountered incorrectly encoded content.";
/// The reason of a fault where zero bytes stand in place of the rest of the file (ZTdrSkimmer::endedAtZeroBytes()).
inline constexpr char ZeroBytesReason[] = "Zero bytes stand in place of the rest of the file.";
/// What the XML reader says where a second document begins, as in two recordings joined into one file.
inline constexpr char SecondDocumentReason[] = "XML declaration not at start of document.";

/**
 * Where and why @p xml has stopped; the kind is None unless it has met an error. @p atBadEncoding: its input ended
 * at a byte that is not UTF-8 (ZTdrSkimmer), which the reader takes for the end of the file. @p atZeroBytes: it ended
 * where zero bytes stand in place of the rest, as a power cut leaves a file: the file is one cut short.
 * @p atForbidden: it ended at that character, which XML cannot hold, as a control character garbled into the file.
 */
ZTdrDocument::ReadFault readFault(const QXmlStreamReader &xml, bool atBadEncoding, bool atZeroBytes,
                                  std::optional<char32_t> atForbidden);

/// What a recorded sweep lacked.
struct SweepDamage
{
    enum Kind : quint8 {
        Whole,
        /// Cut at its end: it has fewer levels than frequencies, and as many as its own count says. It is read over
        /// the points it has, paired from the first frequency.
        Short,
        /// Its levels could not be paired with their frequencies: their list disagrees with its own count, there are
        /// more levels than frequencies, or there are none. Its points are dropped.
        LeftOut,
        /// The frequencies in force are damaged: an item is no number or beyond any, or the list disagrees with its
        /// count. No level can be paired with its frequency, so its points are dropped.
        FrequenciesUnread,
        /// Its levels fit its frequencies, but the antenna gains in force are damaged: a level cannot be given its
        /// gain. Its points are dropped.
        GainsUnread,
        /// Its levels are in a unit that is no number or none of the table of units, and could be read as none.
        /// Its points are dropped.
        UnknownUnit,
    };

    Kind kind = Whole;
    int unreadableItems = 0; ///< Levels that were no number, and are NaN.
    /// How the lists whose damage it lacks its levels for were written (listWriting()): its levels, or the frequencies
    /// or gains that it goes by.
    ListWriting writing = ListWriting::AsRead;
    /// A child that it holds twice (firstChildTwice()), of which the first was read.
    QString childTwice;
    /// Whether its GPS data holds a latitude or longitude that is no place (holdsPosition()), where a position of "nan"
    /// or none at all is one that the logger did not have. It was read without a position.
    bool positionUnread = false;
    /// Whether a number of its GPS data is written with a decimal comma, and was not read.
    bool geoDataWithCommas = false;
    /// Whether it goes by frequencies written without the antenna gains that the lists before them hold, and was read
    /// without gains (ListsInForce::gainsMissing()).
    bool gainsMissing = false;
    /// Whether a number of its GPS data could not be read for another reason (isUnreadGeoNumber()).
    bool geoNumberUnread = false;
    /// Children and their attributes whose names are slips, which were read as missing.
    QList<ZTdrDocument::Misnamed> misnamed;
};

/// A sweep without "Frequencies" or "AntennaGain" goes by the last list that was read.
class ListsInForce
{
public:
    void setFrequencies(const QVector<double> &hertz);
    /// A list that cannot be trusted: the sweeps that go by it are left out until the next list.
    void setFrequenciesDamaged();
    void setAntennaGains(const QVector<double> &gains);
    void setAntennaGainsDamaged();
    /// For frequencies written without their gains: a recorder writes the two lists together, and the gains of another
    /// list, paired by their places, would give a point the gain of another frequency. The sweeps that go by the
    /// frequencies have no gains, and lack those of the lists before where these hold any (gainsMissing()).
    void dropAntennaGains();
    bool hasFrequencies() const { return !m_frequencies.isEmpty(); }
    bool hasAntennaGains() const { return !m_antennaGains.isEmpty(); }
    /// Whether the sweeps that go by the lists lack the antenna gains of the lists before: see dropAntennaGains().
    bool gainsMissing() const { return m_gainsMissing; }

    /// Whether @p levelCount levels, read as a list that agrees with its count, can be paired with the lists.
    SweepDamage::Kind fit(int levelCount) const;

    /**
     * Appends a point for each level that has a frequency. The time stamps start at @p timestamp and share the
     * sweep's duration evenly; the result is the stamp that would come next.
     */
    quint32 appendPoints(ZSweep &sweep, const QVector<double> &levels, int unit, quint32 timestamp) const;

private:
    QVector<ZFrequency> m_frequencies;
    QVector<double> m_antennaGains;
    bool m_frequenciesDamaged = false;
    bool m_antennaGainsDamaged = false;
    bool m_gainsMissing = false;
};

} // namespace ZTdrFormat
