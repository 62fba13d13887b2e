/*
 * Checks how a device's family and information fields, or a serial number, become a revision
 * number and its text. Analyser feeds ZProductRevision a fixed family, range flag and
 * semicolon-separated fields. The first test formats the results as text, the second compares
 * plain numbers.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zproductrevision.h"
#include "tests/support/testutil.h"

namespace {

class Analyser : public ZPreviewMarviloxDevice
{
public:
    Analyser(MarviloxDeviceType family, bool extendedRange, const QString &information)
        : ZPreviewMarviloxDevice(family)
        , m_extendedRange(extendedRange)
        , m_information(information)
    {
    }

    QStringList manufacturerInformation() const override { return m_information.split(';'); }

    bool isDeviceType(MarviloxDeviceType type) const override
    {
        return type == MarviloxDeviceType::ExtendedRange ? m_extendedRange : ZPreviewMarviloxDevice::isDeviceType(type);
    }

private:
    bool m_extendedRange;
    QString m_information;
};

} // namespace

TEST(ProductRevision, FollowsSeriesFamilyAndBoard)
{
    using Type = MarviloxDeviceType;
    // The third field counts millions: 2 puts HF's 283'127 at 2'283'127, while x adds nothing. Six
    // fields instead of seven give no revision, and neither does 5000, whose 5'000'000'000 exceeds
    // a 32-bit int.
    const struct
    {
        Type family;
        bool extendedRange;
        const char *information;
        const char *text;
    } cases[] = {
        {Type::NF, false, "JYD;;x;;;01.02.2020;1", "#303.127"},
        {Type::HF, false, "A;;2;;;;1", "#2.283.127"},
        {Type::V5, false, "A;;;;;;1", "#285.127"},
        {Type::HFV4, true, "QEB JYD;;;;;;1", "#194.127"},
        {Type::HFV4, true, "QEB;;;;;;1", "#214.127"},
        {Type::HFV4, true, "A;;;;;;1", "#334.127"},
        {Type::HFV4, false, "A;;1;;;", "Not Available"},
        {Type::HFV4, false, "A;;5000;;;;1", "Not Available"},
    };
    for (const auto &c : cases) {
        const Analyser device(c.family, c.extendedRange, c.information);
        EXPECT_EQ(ZProductRevision::formatRevision(ZProductRevision::productRevision(&device)), c.text)
            << c.information;
    }
    EXPECT_EQ(ZProductRevision::productRevision(nullptr), -1);
    EXPECT_EQ(ZProductRevision::formatRevision(7), "#7");
    // Groups after the first keep their leading zeros.
    EXPECT_EQ(ZProductRevision::formatRevision(1000), "#1.000");
}

TEST(ProductRevision, CombinesCodeAndDate)
{
    EXPECT_EQ(ZProductRevision::productRevision("S4", QDate(2023, 7, 15)), 284'235);
    EXPECT_EQ(ZProductRevision::productRevision("", QDate(13, 5, 31)), 1'130);
    EXPECT_EQ(ZProductRevision::typeBaseRevision("1234"), 123);

    // Month 07 and a single digit 3, both before year 23, lead to the same number. Exactly one
    // dash is needed, though nothing has to follow it; month 00 or 13 and an oversized year give
    // -1.
    const struct
    {
        QString text;
        int revision;
    } cases[] = {
        {"S40723-1", 284'235}, {"S4323-x", 284'235}, {"SN122012-", 303'127}, {"S40723", -1},
        {"S40723-1-2", -1},    {"S41323-1", -1},     {"S40700-1", -1},       {"S4011999999999-1", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZProductRevision::productRevision(c.text), c.revision) << c.text;
}
