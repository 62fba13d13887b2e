/*
 * Checks which values the report variables take from a device and from a recording. Helpers build
 * a replay device or parse a small recording, have the variables created under a parent object and
 * return them as a plain map from token name to text, which outlives both. Lookups use a question
 * mark for a missing entry, so that a variable without a value differs from one that is empty. The
 * last case sends such values through a generated template into a finished report.
 */
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "report/ztrtdocument.h"
#include "tests/report/reportfixtures.h"

namespace {

using Values = QMap<QString, QString>;

// The family goes into the device name, from which the kind of analyser follows. The device is
// source and parent of the variables at once, so they vanish with it on return; the map is built
// before that.
Values deviceValues(const QString &family, const QMap<QString, double> &variables, const QStringList &information = {})
{
    ZReplayDevice device('Z' + family + "MarviloxDevice", variables, 0, information, {});
    return ZTrtVariable::valuesOf(ZTrtVariable::createDeviceVariables(&device, &device));
}

Values recordingValues(const Values &userData)
{
    // Not const, because fromXml takes a pointer to bytes that it may change. The recording has
    // two sweeps, which the expected counts rely on.
    QByteArray text = recordingText({sweepWith({}), sweepWith({})}, userData);
    const std::unique_ptr<ZTdrDocument> recording(ZTdrDocument::fromXml(&text));
    QObject parent;
    return ZTrtVariable::valuesOf(ZTrtVariable::createRecordingVariables(recording.get(), &parent));
}

TEST(TemplateVariable, IsNamedAfterItsTokenAndCopiedUnderItsParent)
{
    QObject parent;
    // The closing # marks the raw form and is not part of the name; a # further inside is merely
    // dropped. A#B therefore gives a variable that is not raw.
    ZTrtVariable *variable = ZTrtVariable::createVariable("A#B#", &parent);
    variable->m_value = "value";
    // A QObject has no copy constructor, so the class copies its fields and parent itself. The
    // copy is a local object with a parent and must be declared after it: destroyed first, it
    // leaves the parent's list, where otherwise the parent would try to delete an object on the
    // stack.
    const ZTrtVariable copy(*variable);
    EXPECT_EQ(copy.m_name, "AB");
    EXPECT_EQ(copy.tokenName(), "AB#");
    EXPECT_EQ(copy.m_value, "value");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_FALSE(ZTrtVariable::createVariable("A#B", &parent)->m_raw);
}

TEST(TemplateVariable, KnowsTheNamesOfItsVocabularyWhetherOrNotTheyHaveAValue)
{
    // Names match without regard to case and with or without the #. After RECORDING_USERDATA_ the
    // name is free, as the recording decides it, but it must not be empty. Elsewhere a misspelling
    // counts as unknown.
    const std::pair<const char *, bool> cases[] = {
        {"RECORDING_TITLE", true},
        {"recording_title", true},
        {"RECORDING_RECORD_COUNT#", true},
        {"RECORDING_USERDATA_OPERATOR", true},
        {"MARVILOX_FREQUENCY_CENTER#", true},
        {"MARVILOX_SETTING_DETECTOR", true},
        {"RECORDING_LOCATON", false},
        {"MARVILOX_FREQUENCY_CENTRE#", false},
        {"RECORDING_USERDATA_", false},
        {"MARVILOX_", false},
        {"TITLE", false},
    };
    for (const auto &[name, known] : cases)
        EXPECT_EQ(ZTrtVariable::isKnownName(name), known) << name;
}

TEST(TemplateVariable, DescribesTheSettingsOfADevice)
{
    // Each row sets a few device variables and names the one to look up. Codes are translated by a
    // table, so a bandwidth code outside it, such as 40 or -4, gives no value at all. An
    // attenuation of 0 reads off, a negative one auto, and a sweep time of 100.9 is cut to 100.
    const struct
    {
        // Decides the unit of the frequencies: 2400 means MHz for HFV4 and gives 2400000000,
        // whereas 12.5 means kHz for NF and gives 12500. It also decides which variable describes
        // the sensor.
        const char *family;
        QMap<QString, double> variables;
        const char *name;
        const char *text; ///< "?" for no value.
        // Text under the name with #: the plain number, frequencies in Hz. It can exist without a
        // readable text, as for sensor 8 or a sensor without a dimension.
        const char *raw;
    } cases[] = {
        {"HFV4", {{"StartFrequency", 2400}}, "FREQUENCY_START", "2400 MHz", "2400000000"},
        {"HFV4", {{"StopFrequency", 5000}}, "FREQUENCY_STOP", "5 GHz", "5000000000"},
        {"NF", {{"SpanFrequency", 12.5}}, "FREQUENCY_SPAN", "12.5 kHz", "12500"},
        {"HFV4", {}, "FREQUENCY_CENTER", "?", "?"},
        {"HFV4", {}, "FREQUENCY_RESOLUTION", "?", "?"},
        {"HFV4", {{"ResolutionBandwidth", 4}}, "FREQUENCY_RESOLUTION", "100 kHz", "100000"},
        {"HFV4", {{"ResolutionBandwidth", 40}}, "FREQUENCY_RESOLUTION", "?", "?"},
        {"HFV4", {{"VideoBandwidth", -4}}, "FREQUENCY_VIDEO", "?", "?"},
        {"HFV4", {{"Preamplifier", 1}}, "SETTING_PREAMPLIFIER", "on", "1"},
        {"HFV4", {}, "SETTING_PREAMPLIFIER", "?", "?"},
        {"HFV4", {{"AttenuationFactor", 0}}, "SETTING_ATTENUATION", "off", "0"},
        {"HFV4", {{"AttenuationFactor", -10}}, "SETTING_ATTENUATION", "auto", "-10"},
        {"HFV4", {{"AttenuationFactor", 30}}, "SETTING_ATTENUATION", "-30 dBm", "30"},
        {"HFV4", {{"SweepTime", 100.9}}, "SETTING_SAMPLETIME", "100 ms", "100"},
        {"HFV4", {}, "SETTING_SAMPLETIME", "?", "?"},
        {"HFV4", {{"SweepFrequencyPoints", 500}}, "SETTING_SAMPLEPOINTS", "500 (min)", "500"},
        {"HFV4", {{"DetectorMode", 1}}, "SETTING_DETECTOR", "Min/Max", "1"},
        {"HFV4", {{"DetectorMode", 0}}, "SETTING_PULSE", "RMS", "0"},
        {"HF", {{"PulseMode", 0}}, "SETTING_SENSOR", "off", "0"},
        {"NF", {{"Sensor", 0}, {"Dimension", 0}}, "SETTING_SENSOR", "magnetic X-axis", "0"},
        {"NF", {{"Sensor", 4}, {"Dimension", 1}}, "SETTING_DETECTOR", "static 2D YZ-plane", "4"},
        {"NF", {{"Sensor", 1}, {"Dimension", 2}}, "SETTING_SENSOR", "magnetic 3D", "1"},
        {"NF", {{"Sensor", 6}, {"Dimension", 1}}, "SETTING_SENSOR", "electric", "6"},
        {"NF", {{"Sensor", 7}, {"Dimension", 0}}, "SETTING_SENSOR", "analog", "7"},
        {"NF", {{"Sensor", 8}, {"Dimension", 0}}, "SETTING_SENSOR", "?", "8"},
        {"NF", {{"Sensor", 2}}, "SETTING_SENSOR", "?", "2"},
    };
    for (const auto &c : cases) {
        const Values values = deviceValues(c.family, c.variables);
        const QString name = QString("MARVILOX_") + c.name;
        EXPECT_EQ(values.value(name, "?"), c.text) << c.family << ' ' << c.name;
        EXPECT_EQ(values.value(name + '#', "?"), c.raw) << c.family << ' ' << c.name;
    }
    // Adding or removing a device variable changes this number and has to be followed here.
    EXPECT_EQ(ZTrtVariable::deviceVariableNames().size(), 30);
}

TEST(TemplateVariable, IdentifiesADeviceAsFarAsItIsKnown)
{
    // The first entry serves as model and description, the seventh as serial number; empty entries
    // create no variable. Values enter the template as markup, so angle brackets and the
    // apostrophe are escaped and the control character is removed.
    const Values known = deviceValues("HF", {}, {"<HF>\x01", "", "", "", "", "", "0'42"});
    EXPECT_EQ(known.keys(),
              QStringList({"MARVILOX_DESCRIPTION", "MARVILOX_LABEL", "MARVILOX_MODEL", "MARVILOX_SERIAL"}));
    EXPECT_EQ(known["MARVILOX_MODEL"], "&lt;HF&gt;");
    EXPECT_EQ(known["MARVILOX_DESCRIPTION"], "&lt;HF&gt;");
    EXPECT_EQ(known["MARVILOX_SERIAL"], "0&#39;42");
    // A list that ends before the seventh entry must be read without running past its end.
    EXPECT_FALSE(deviceValues("HF", {}, {"HF"}).contains("MARVILOX_SERIAL"));
    EXPECT_FALSE(deviceValues("HF", {}).contains("MARVILOX_DESCRIPTION"));
}

TEST(TemplateVariable, DescribesARecording)
{
    // OPERATOR and Operator fall on the same variable. The map sorts capitals first, so Operator
    // comes later and its value stays. Serial_No and SerialNo differ by the underscore and remain
    // two variables. The line break becomes an element in COMMENT but stays a plain one in
    // USERDATA_COMMENT.
    const Values values = recordingValues({{"Comment", "a\nb"},
                                           {"OPERATOR", "loses"},
                                           {"Operator", "wins"},
                                           {"Serial_No", "own"},
                                           {"SerialNo", "other"},
                                           {"siteName", "roof"}});
    // What the recording lacks is left to the template's default.
    const Values expected = {
        {"TITLE", "?"},
        {"LOCATION", "?"},
        {"COMMENT", "a<br/>b"},
        // Until the report is made, when it is the number of sweeps that it used.
        {"RECORD_COUNT", ZTrtDocument::usedSweepCountMark(2)},
        {"RECORD_COUNT#", ZTrtDocument::usedSweepCountMark(2)},
        {"RECORD_COUNT_IN_FILE", "2"},
        {"RECORD_COUNT_IN_FILE#", "2"},
        {"NOTES", ZTrtDocument::noticesMark()},
        {"DATE_STARTED", "Friday, March 1, 2024 12:00:00 PM UTC"},
        {"DATE_STOPPED", "Friday, March 1, 2024 12:00:02 PM UTC"},
        {"USERDATA_COMMENT", "a\nb"},
        {"USERDATA_OPERATOR", "wins"},
        {"USERDATA_SERIAL_NO", "own"},
        {"USERDATA_SERIALNO", "other"},
        {"USERDATA_SITENAME", "roof"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(values.value("RECORDING_" + it.key(), "?"), it.value()) << it.key().toStdString();

    const ZTdrDocument empty;
    // A count exists even for a recording without sweeps. The lower case and the additional ending
    // do not prevent it from being set.
    EXPECT_TRUE(ZTrtVariable("recording_record_count_x").setValueFromDocument(&empty));
    // The first five are incomplete, unknown or wrongly prefixed names; the others are valid, but
    // an empty recording has nothing to give them.
    for (const char *name :
         {"RECORDING", "RECORDING_RECORD", "RECORDING__TITLE", "RECORDING_USERDATA_X", "X_TITLE", "RECORDING_TITLE",
          "RECORDING_COMMENT", "RECORDING_DATE_STARTED", "RECORDING_DATE_STOPPED"})
        EXPECT_FALSE(ZTrtVariable(name).setValueFromDocument(&empty)) << name;
}

// Summer time ends in Berlin at 01:00Z on 25 October 2026, when 03:00 becomes 02:00 again: a recording from 02:58
// summer time to 02:01 winter time lasts 63 minutes, and reads so wherever it is read.
TEST(TemplateVariable, GivesTheRecordingsStartAndStopOnItsOwnClocksWithTheirZone)
{
    // The file states one offset, that of the start. The clock shows 02:01 twice that night, at
    // 00:01Z and at 01:01Z, and just the second lies after the start at 00:58Z, so the stop has to
    // read UTC+01:00.
    const QByteArray text = R"(<TrqDataRecording><DocumentSettings>
        <RecordingStarted>2026-10-25T02:58:00</RecordingStarted>
        <TimeZone offset="+02:00">Europe/Berlin</TimeZone></DocumentSettings>
        <Sweep><StartDate>2026-10-25T02:59:00.000</StartDate></Sweep>
        <DocumentSettings><RecordingStopped>2026-10-25T02:01:00</RecordingStopped></DocumentSettings>
        </TrqDataRecording>)";
    for (const char *zone : {"UTC", "Asia/Tokyo", "Europe/Berlin"}) {
        // In force before the recording is parsed and until the variables are read, so that a use
        // of the local zone in either step would show.
        const ScopedTimeZone reading(zone);
        // Every pass needs fresh bytes, as fromXml receives a pointer it can write through.
        QByteArray copy = text;
        const std::unique_ptr<ZTdrDocument> recording(ZTdrDocument::fromXml(&copy));
        QObject parent;
        const Values values = ZTrtVariable::valuesOf(ZTrtVariable::createRecordingVariables(recording.get(), &parent));
        EXPECT_EQ(values.value("RECORDING_DATE_STARTED"), "Sunday, October 25, 2026 2:58:00 AM UTC+02:00") << zone;
        EXPECT_EQ(values.value("RECORDING_DATE_STOPPED"), "Sunday, October 25, 2026 2:01:00 AM UTC+01:00") << zone;
    }
}

TEST(TemplateVariable, TakesTheNumberOfPointsFromTheSweepsWhereTheAnalyserChoseIt)
{
    QByteArray text = recordingText({sweepWith({}), sweepWith({})});
    const std::unique_ptr<ZTdrDocument> recording(ZTdrDocument::fromXml(&text));
    const auto points = [&recording](const QMap<QString, double> &variables) {
        ZReplayDevice device("ZHFV4MarviloxDevice", variables, 0, {}, {});
        const Values values =
            ZTrtVariable::valuesOf(ZTrtVariable::createReportVariables(&device, recording.get(), &device));
        return values.value("MARVILOX_SETTING_SAMPLEPOINTS", "?") + " / "
             + values.value("MARVILOX_SETTING_SAMPLEPOINTS#", "?");
    };
    // Without a setting both forms give 11, the number of points in each sweep. A setting of the
    // device takes precedence over the sweeps.
    EXPECT_EQ(points({}), "11 / 11");
    EXPECT_EQ(points({{"SweepFrequencyPoints", 500}}), "500 (min) / 500");

    // With neither a setting nor a sweep the variable is absent rather than 0, which leaves room
    // for a default in the template.
    const ZTdrDocument empty;
    ZReplayDevice device("ZHFV4MarviloxDevice", {}, 0, {}, {});
    EXPECT_FALSE(ZTrtVariable::valuesOf(ZTrtVariable::createReportVariables(&device, &empty, &device))
                     .contains("MARVILOX_SETTING_SAMPLEPOINTS"));
}
using RecordingTexts = ReportTest;

TEST_F(RecordingTexts, AppearAsTextInTheReport)
{
    // Holds the characters that XML reserves, to show that they are escaped exactly once on the
    // way into the report.
    const QString title = "R&D <5 GHz> \"ü\"";
    const Values values = recordingValues({{"Title", title}, {"Comment", "one\n<script>alert('two')</script>"}});
    ASSERT_TRUE(load(ZTrtDocument::createTemplateFromSceneSetup({}).toByteArray(), values));
    render();

    // Reading the written bytes back compares what a reader of the report sees, not how it is
    // escaped. The title has to arrive in the head as well as in the heading of the page.
    const QDomElement html = parseXml(report.toByteArray());
    EXPECT_EQ(html.firstChildElement("head").firstChildElement("title").text(), title);
    const QDomElement page = html.firstChildElement("body").firstChildElement();
    EXPECT_EQ(page.firstChildElement("h1").text(), title);
    // The line break has become a real element, while the script tags from the comment remain text
    // and would not run.
    EXPECT_EQ(canonical(pageBlock(page, "content").firstChild()),
              "<p>one<br/>&lt;script&gt;alert('two')&lt;/script&gt;</p>");
}

} // namespace
