/*
 * Checks the tables and rules that tell analyser models apart, with no analyser attached. The
 * family classes are built on a null chip and asked for their fixed tables. Where a result depends
 * on what was read from a device, DescribedDevice supplies it: manufacturer information, option
 * bits and chip data replace the real reads, and the base class draws its conclusions from them.
 * Several tests change these fields between calls, so the answers must follow the present values.
 */
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxfamilies.h"
#include "tests/support/testutil.h"

namespace {

using Type = MarviloxDeviceType;
namespace Model = MakerConstants::Model;

/// A device without I/O that has read whatever the test says.
class DescribedDevice : public ZGenericMarviloxDevice
{
public:
    // The family is fixed here, while the fields below are set up after the base constructor has
    // run, which therefore cannot see them.
    explicit DescribedDevice(Type type, QStringList information = {})
        : ZGenericMarviloxDevice(nullptr, nullptr, type, false)
        , information(std::move(information))
    {
    }

    QStringList manufacturerInformation() const override { return information; }
    quint16 features() const override { return options; }
    ZMarviloxChipInformation chipinfo() const override { return chip; }

    QStringList information;
    quint16 options = 0;
    ZMarviloxChipInformation chip;
};

} // namespace

TEST(VariableTable, FindsRowsByIdNameAndIndex)
{
    EXPECT_STREQ(find_vardesc(vid_t(15))->name, "ReceiverConfiguration");
    EXPECT_STREQ(find_vardesc(vid_t(10))->name, "PulseMode");
    EXPECT_EQ(find_vardesc(vid_t(0)), nullptr);
    EXPECT_EQ(find_vardesc("startfreq"), get_vardesc(0));
    EXPECT_EQ(find_vardesc(""), nullptr);
    EXPECT_EQ(get_vardesc(-1), nullptr);
    EXPECT_EQ(get_vardesc(53), nullptr);

    for (int index = 0; index < 53; ++index) {
        const device_variable_desc *row = get_vardesc(index);
        ASSERT_NE(row, nullptr);
        // Names are found whatever their case. The temporary upper-case copy lives until the end
        // of the whole expression, so the pointer into it is good for the call.
        EXPECT_EQ(find_vardesc(QByteArray(row->name).toUpper().constData()), row);
        EXPECT_EQ(find_vardesc(row->shortName), row);
        // The flag and the list of values must go together in both directions: an enumerated row
        // without values, or values without the flag, fails.
        EXPECT_EQ(row->enumValues != nullptr, row->hasFlag(device_variable_desc::Enumerated)) << row->name;
    }
}

TEST(DeviceErrors, HaveFixedTexts)
{
    EXPECT_EQ(marvilox_error_desc(10), "MARVILOX file not found");
    EXPECT_EQ(marvilox_error_desc(16), "unknown MARVILOX error");
    // Codes outside the table get another text than 16, which is a known code for an unknown
    // error.
    for (const int code : {-1, 0, 17})
        EXPECT_EQ(marvilox_error_desc(code), "unknown error code");
}

TEST(DeviceFamilies, ServeTheirTablesWithoutAnAnalyser)
{
    const ZNFMarviloxDevice nf(nullptr);
    const ZHFMarviloxDevice hf(nullptr);
    const ZHFV4MarviloxDevice v4(nullptr);
    const ZV5MarviloxDevice v5(nullptr);
    const struct
    {
        const ZMarviloxDevice &device;
        const char *className;
        // Bit mask of the types that the device answers to. Each HF generation keeps the bits of
        // the one before, 0x05, 0x0D, 0x1D, so newer devices pass the checks made for older ones.
        quint32 types;
        int variables;
        const char *variable10;
        int bandwidths;
        int attenuators;
        const char *suffix;
        double scale;
        double zeroLevel;
    } cases[] = {
        {nf, "ZNFMarviloxDevice", 0x03, 39, "Sensor", 16, 6, "kHz", 1e-3, -120},
        {hf, "ZHFMarviloxDevice", 0x05, 38, "PulseMode", 5, 5, "MHz", 1e-6, -100},
        {v4, "ZHFV4MarviloxDevice", 0x0D, 47, "DetectorMode", 15, 5, "MHz", 1e-6, -170},
        {v5, "ZV5MarviloxDevice", 0x1D, 13, "", 15, 5, "MHz", 1e-6, -170},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_STREQ(c.device.metaObject()->className(), c.className);
        for (quint32 bit = 1; bit <= 0x8000; bit <<= 1)
            EXPECT_EQ(c.device.isDeviceType(Type(bit)), (c.types & bit) != 0) << bit;
        EXPECT_EQ(c.device.variables().size(), c.variables);
        // The same number names another variable in each family, so ids must be looked up through
        // the device; an id that the family lacks gives an empty name.
        EXPECT_EQ(c.device.variableName(10), c.variable10);
        EXPECT_EQ(c.device.resolutionBandwidths().size(), c.bandwidths);
        EXPECT_EQ(c.device.videoBandwidths().size(), c.bandwidths);
        EXPECT_EQ(c.device.attenuators().size(), c.attenuators);
        EXPECT_EQ(c.device.scaleHintSuffix(), c.suffix);
        EXPECT_DOUBLE_EQ(c.device.scaleHint(), c.scale);
        EXPECT_EQ(c.device.zeroLevel(), c.zeroLevel);
        EXPECT_FALSE(c.device.isOpen() || c.device.isVerified() || c.device.lastError());
    }
    EXPECT_EQ(v4.variableId("SpanFrequency"), 31);
    // The lookup by name has no error report of its own: 0 stands for a name that this family does
    // not have.
    EXPECT_EQ(v4.variableId("Sensor"), 0);
    EXPECT_FALSE(v5.hasVariable(SV::VideoBandwidth));
    EXPECT_EQ(v5.features(), 4);
}

TEST(DeviceFamilies, RoundFrequenciesToTheirResolution)
{
    const DescribedDevice nf(Type::NF);
    // NF values are in kHz and kept to a tenth of a hertz: 0.0167 is 16.7 Hz, and 0.05004 is 50.04
    // Hz, rounded to 50. HF values below are in MHz and kept to whole kHz.
    EXPECT_EQ(nf.deviceToHz(0.0167F), ZFrequency(167, ZFrequency::dHz));
    EXPECT_EQ(nf.deviceToHz(0.05004F), ZFrequency(50, ZFrequency::Hz));
    EXPECT_FLOAT_EQ(nf.hzToDevice(ZFrequency(167, ZFrequency::dHz)), 0.0167F);

    const DescribedDevice hf(Type::HF);
    EXPECT_EQ(hf.deviceToHz(433.92F), ZFrequency(433'920, ZFrequency::kHz));
    EXPECT_EQ(hf.deviceToHz(6000), ZFrequency(6, ZFrequency::GHz));
    // 499 Hz above a whole kHz are rounded down and 500 Hz up.
    EXPECT_EQ(hf.hzToDevice(ZFrequency(433'920'499, ZFrequency::Hz)), 433.92F);
    EXPECT_EQ(hf.hzToDevice(ZFrequency(433'920'500, ZFrequency::Hz)), 433.921F);

    // An unknown value must stay recognisable, as a negative frequency, while not-a-number becomes
    // plain zero.
    EXPECT_LT(nf.deviceToHz(UnknownVariableValue), ZFrequency());
    EXPECT_LT(hf.deviceToHz(UnknownVariableValue), ZFrequency());
    EXPECT_EQ(hf.deviceToHz(std::numeric_limits<float>::quiet_NaN()), ZFrequency());
}

TEST(DeviceFamilies, GiveTheWireValueOfTheFirstBandwidthNotAbove)
{
    const struct
    {
        Type type;
        double hertz;
        // The value sent to the analyser, which need not be a place in the list: HFV4 offers 15
        // bandwidths, yet 500 Hz gives 102. A request between two steps takes the lower one, so NF
        // gives 15 for 0.5 as for 0.3 Hz, and one below the smallest step gives 0.
        int index;
    } cases[] = {
        {Type::HFV4, 120e3, 4}, {Type::HFV4, 1e3, 8}, {Type::HFV4, 500, 102}, {Type::HFV4, 100, 0}, {Type::NF, 1, 14},
        {Type::NF, 0.5, 15},    {Type::NF, 0.3, 15},  {Type::NF, 0.2, 0},     {Type::HF, 30e3, 0},
    };
    for (const auto &c : cases) {
        const DescribedDevice device(c.type);
        EXPECT_EQ(device.resolutionBandwidthIndex(ZFrequency(c.hertz, ZFrequency::Hz)), c.index) << c.hertz;
        EXPECT_EQ(device.videoBandwidthIndex(ZFrequency(c.hertz, ZFrequency::Hz)), c.index) << c.hertz;
    }
}

TEST(DeviceFamilies, AreToldFromTheChip)
{
    using namespace MakerConstants;
    const struct
    {
        UsbPid product;
        const char *description;
        // The product id comes first: a V4 id outweighs the text "NF", and a logger is no analyser
        // whatever its text says. With the classic id the description decides, where NF wins over
        // HF-D. Its case counts, so "nf" is not recognised and gives Any.
        Type type;
    } cases[] = {
        {V4AnalyserPid, "NF", Type::HFV4},
        {V5AnalyserPid, "", Type::V5},
        {GpsLoggerPid, "NF", Type::Unknown},
        {ClassicAnalyserPid, "HF-D NF", Type::NF},
        {ClassicAnalyserPid, "HF-D HF-JYD", Type::HFV4},
        {ClassicAnalyserPid, "Dummy HF-B", Type::HF},
        {ClassicAnalyserPid, "Dummy V5", Type::HFV4},
        {ClassicAnalyserPid, "V5", Type::V5},
        {ClassicAnalyserPid, "nf", Type::Any},
    };
    DescribedDevice device(Type::Unknown);
    for (const auto &c : cases) {
        device.chip.productId = quint16(c.product);
        device.chip.description = c.description;
        EXPECT_EQ(device.checkTypeByChipinfo(), c.type) << c.description;
    }
}

TEST(DeviceModels, HaveTheRangeOfTheirModelAndOptions)
{
    // Puts text before the model name, since some names count just at the start: WideRange gives
    // 0.009 MHz there with option 2048, but 1 MHz when it stands later and the option is missing.
    const QString later = "a ";
    const struct
    {
        Type type;
        QString model;
        quint16 options;
        double minimumMHz;
        double maximumMHz;
        const char *broadband;
    } cases[] = {
        {Type::NF, "", 0, 0, 1, "n/a"},
        {Type::NF, "", 128, 0, 20, "n/a"},
        {Type::NF, "", 128 | 512, 0, 30, "n/a"},
        {Type::V5, Model::WideRange, 0, 0.009, 20'000, "205"},
        {Type::HFV4, "", 0, 10, 6000, "20x"},
        {Type::HFV4, Model::WideRange, 2048, 0.009, 9400, "205"},
        {Type::HFV4, later + Model::WideRange, 0, 1, 9400, "20x"},
        {Type::HFV4, Model::WideRangeSecond, 0, 1, 9400, "20x"},
        {Type::HFV4, "QEB", 0, 1, 9400, "20x"},
        {Type::HFV4, later + Model::WideRangeVariant, 0, 1, 9400, "205"},
        {Type::HFV4, later + Model::Range8GHzVariant, 0, 10, 8000, "204"},
        {Type::HFV4, Model::Range8GHz, 0, 10, 8000, "204"},
        {Type::HF, Model::Range6GHz, 0, 100, 6000, "203"},
        {Type::HF, Model::Range6GHzSecond, 0, 100, 100'000, "203"},
        {Type::HF, Model::Range4GHz, 0, 100, 4000, "202"},
        {Type::HF, Model::Range2500MHz, 0, 100, 2500, "201"},
        {Type::HF, Model::LowBand, 0, 700, 100'000, "20x"},
        {Type::Unknown, "", 0, 0, 100'000, "20x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        // The model is the first entry. Three entries are given because a shorter list is not
        // trusted, as the last part of this test shows.
        DescribedDevice device(c.type, {c.model, "", ""});
        device.options = c.options;
        EXPECT_DOUBLE_EQ(device.minimumDeviceFrequency().floatValue(ZFrequency::MHz), c.minimumMHz);
        EXPECT_DOUBLE_EQ(device.maximumDeviceFrequency().floatValue(ZFrequency::MHz), c.maximumMHz);
        EXPECT_EQ(device.broadbandOptionName(), c.broadband);
    }

    // The chip's description stands in for information that is too short.
    DescribedDevice unread(Type::HF, {Model::Range4GHz, ""});
    // The two entries name a 4 GHz model, which must be ignored here: the limits of 700 MHz and
    // 100 GHz are those of the low band model in the description.
    unread.chip.description = Model::LowBand;
    EXPECT_EQ(unread.minimumDeviceFrequency(), ZFrequency(700, ZFrequency::MHz));
    EXPECT_EQ(unread.maximumDeviceFrequency(), ZFrequency(100, ZFrequency::GHz));
    EXPECT_EQ(unread.zeroLevel(), -90);
}

TEST(DeviceModels, AreLabelledWithWhatIsKnown)
{
    const struct
    {
        Type type;
        const char *information;
        const char *chipSerial;
        // Chip serial, device serial and model, each left out when it has nothing to tell. The
        // device serial is entry 6 of the information, behind six semicolons. "50%2" must come
        // through unchanged, as QString::arg would take a %2 in inserted text for a place marker
        // if the parts were filled in one after the other.
        const char *label;
    } cases[] = {
        {Type::NF, "1234;;;;;;000815", "A1B2", "A1B2: 000815 (NF-1234)"},
        {Type::NF, "1234;;;;;;000815", "Unit 3", "000815 (NF-1234)"},
        {Type::V5, "50%2;;;;;", "A1B2", "A1B2:  (HF-50%2)"},
        {Type::Unknown, "1234;;;;;;7", "", "7 (1234)"},
        {Type::HF, ";;;;;;7", "", "7"},
        {Type::HF, "", "", "description"},
    };
    for (const auto &c : cases) {
        DescribedDevice device(c.type, QString(c.information).split(u';'));
        device.chip.serial = c.chipSerial;
        device.chip.description = "description";
        EXPECT_EQ(device.label(), c.label);
    }
}

TEST(DeviceModels, TellSubRevisionSeriesAndOptions)
{
    const struct
    {
        Type type;
        const char *board;
        // Counts board revisions from the family's first: 12 is 1 for NF, 15 is 1 for HF and 26 is
        // 1 for HFV4. An unknown family keeps the number as it is, text that is no number gives 1,
        // and information without a board entry gives 0.
        int subRevision;
    } cases[] = {
        {Type::NF, "12", 1}, {Type::NF, "13", 2},   {Type::HF, "15", 1}, {Type::HF, "16", 2},
        {Type::HF, "x", 1},  {Type::HFV4, "26", 1}, {Type::V5, "27", 2}, {Type::Unknown, "27", 27},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DescribedDevice(c.type, {"", "", c.board}).subRevision(), c.subRevision) << c.board;
    EXPECT_EQ(DescribedDevice(Type::HF, {"", "30"}).subRevision(), 0);

    // A capital X at the end, QEB at the start, or JYD or EMF within the name mark an extended
    // range. The next list has the near misses: X in front, QEB later, a small x.
    for (const char *model : {"ABC-12X", "QEB 1", "1 JYD 2", "1 EMF 2"})
        EXPECT_TRUE(DescribedDevice(Type::NF, {model}).isDeviceType(Type::ExtendedRange)) << model;
    for (const char *model : {"X1", "1 QEB", "12x"})
        EXPECT_FALSE(DescribedDevice(Type::NF, {model}).isDeviceType(Type::ExtendedRange)) << model;

    EXPECT_EQ(ZMarviloxDevice::featureNumber(ZMarviloxFeature(4)), "020");
    EXPECT_EQ(ZMarviloxDevice::featureDescription(ZMarviloxFeature(2048)), "9 kHz Frequency Extension");
    // Joining both texts checks them at once: an option bit without a row gives neither number nor
    // description.
    EXPECT_EQ(ZMarviloxDevice::featureNumber(ZMarviloxFeature(64))
                  + ZMarviloxDevice::featureDescription(ZMarviloxFeature(64)),
              "");
}
