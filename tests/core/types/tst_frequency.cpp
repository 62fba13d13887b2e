/*
 * Checks a frequency kept as whole hertz in a qint64 and a fraction in a double: how it is parsed,
 * converted, printed, calculated with and compared. The tests look at the two stored parts through
 * fields, because == compares the value and takes two different forms of one negative number as
 * equal. Results beyond the range stop at its ends, and those without a meaningful value become 0.
 */
#include "core/types/zfrequency.h"

#include "tests/support/testutil.h"

#include <limits>

namespace {

using F = ZFrequency;

constexpr qint64 Largest = std::numeric_limits<qint64>::max();
constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
const auto UnknownUnit = F::Unit(9);

std::pair<qint64, double> fields(const F &frequency)
{
    return {frequency.wholeHertz(), frequency.fraction()};
}

// Gives the expected side the same pair type, so that plain int literals widen to qint64.
std::pair<qint64, double> fields(qint64 whole, double fraction)
{
    return {whole, fraction};
}

} // namespace

TEST(Frequency, ParsesWhatPeopleType)
{
    // With both separators in a number the last one is the decimal sign; a single one is always
    // decimal, so "1,000" is 1. The fraction carries the sign too, as -0.25 with its whole part of
    // 0 shows. 9007199254740993 is 2^53 + 1, which no double holds: the whole digits must not pass
    // through one. A number too large stops at the largest value.
    const struct
    {
        const char *text;
        qint64 whole;
        double fraction = 0.0;
    } cases[] = {
        {"100 MHz", 100'000'000},
        {"2,4 GHz", 2'400'000'000},
        {"1,000.5 kHz", 1'000'500},
        {"1.000,5 kHz", 1'000'500},
        {"1,000", 1},
        {"  .5kHz", 500},
        {"100 k", 100'000},
        {"3 mHz", 3'000'000},
        {"at 5 MHz", 5},
        {"12 34", 12},
        {"15 dHz", 1, 0.5},
        {"1234567.3", 1'234'567, 0.3},
        {"-1.5 Hz", -1, -0.5},
        {"-0.25", 0, -0.25},
        {"2.400000000000 GHz", 2'400'000'000},
        {"9007199254740993", 9'007'199'254'740'993},
        {"99999999999999 THz", Largest},
        {"1e6", 1'000'000},
        {"1.5e3 kHz", 1'500'000},
        {"1,5E3", 1'500},
        {"1.5e1 dHz", 1, 0.5},
        {"-0x1f kHz", -31'000},
        {"test 5", 0},
        {"MHz", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fields(F(c.text)), fields(c.whole, c.fraction)) << c.text;
}

// What reads as written, and so may be taken without a word; the other texts read as something, but not as written.
TEST(Frequency, TellsATextThatReadsAsWrittenFromASlip)
{
    for (const char *plain : {"100 MHz", "2,4 GHz", "1,000.5 kHz", "1.000,5 kHz", "1,000", "  .5kHz", "100 k", "3 mHz",
                              "15 dHz", "-1.5 Hz", "-0.25", "1e6", "1.5e3 kHz", "1,5E3", " 880.1 MHz ", "7 H"})
        EXPECT_TRUE(F::isPlainText(plain)) << plain;
    // A text refused here can still give a number: by the test above "12 34" is 12, and "at 5 MHz"
    // is 5 Hz, a million times too low. A caller that takes input from people has to ask this
    // first, since the value does not show the slip.
    for (const char *slip : {"91O MHz", "1.000.000 Hz", "1 000 MHz", "12 34", "at 5 MHz", "900 MHz (GSM)", "5 MHzz",
                             "5 Hk", "test 5", "MHz", "", "nan", "inf MHz", "-0x1f kHz"})
        EXPECT_FALSE(F::isPlainText(QString::fromUtf8(slip))) << slip;
}

TEST(Frequency, ConvertsBetweenUnits)
{
    // Both parts are cut towards zero, so -15 dHz is -1 and -0.5, not -2 and 0.5. A double in dHz
    // loses what is below one dHz: 15.9 becomes 1.5 Hz. AutoUnit counts as Hz here.
    EXPECT_EQ(fields(F(-15, F::dHz)), fields(-1, -0.5));
    EXPECT_EQ(fields(F(15.9, F::dHz)), fields(1, 0.5));
    EXPECT_EQ(fields(F(7, F::AutoUnit)), fields(7, 0.0));
    EXPECT_EQ(fields(F(7.25, F::AutoUnit)), fields(7, 0.25));
    EXPECT_EQ(fields(F(2, F::THz)), fields(2'000'000'000'000, 0.0));

    const F frequency(-1999.5, F::Hz);
    EXPECT_EQ(frequency.intValue(F::kHz), -1);
    EXPECT_EQ(frequency.absIntValue(F::dHz), 19'995);
    EXPECT_EQ(frequency.floatValue(F::dHz), -19'995.0);
    EXPECT_EQ(frequency.absFloatValue(F::kHz), 1.9995);
}

TEST(Frequency, HitsTheHertzThatADecimalNumberNames)
{
    // A decimal fraction times a million can land just beside the whole number of hertz, and
    // cutting it there would lose a hertz. The loop takes every kHz step below 20 MHz.
    for (int kilohertz = 1; kilohertz < 20'000; ++kilohertz)
        ASSERT_EQ(F(kilohertz / 1000.0, F::MHz), F(kilohertz, F::kHz));
    EXPECT_EQ(F(0.0000167, F::MHz), F(167, F::dHz));
    EXPECT_EQ(fields(F(0.00025, F::kHz)), fields(0, 0.25));
}

TEST(Frequency, ChoosesTheUnitThatLeavesAtLeastFive)
{
    // The unit is the largest that leaves at least 5, whatever the sign. The lowest qint64 has no
    // positive counterpart in its type, so its size cannot be found by negating it.
    const std::pair<qint64, F::Unit> cases[] = {
        {0, F::Hz},          {4'999, F::Hz},          {5'000, F::kHz},         {-5'000, F::kHz}, {4'999'999, F::kHz},
        {5'000'000, F::MHz}, {4'999'999'999, F::MHz}, {5'000'000'000, F::GHz}, {Lowest, F::THz},
    };
    for (const auto &[hertz, unit] : cases)
        EXPECT_EQ(F(hertz, F::Hz).autoUnit(), unit) << hertz;
}

TEST(Frequency, DisplaysTheDecimalsItNeeds)
{
    const struct
    {
        const char *value;
        F::Unit unit;
        char format;
        const char *text;
    } cases[] = {
        {"100500000", F::AutoUnit, 'f', "100.5 MHz"},
        {"-100500000", F::AutoUnit, 'f', "-100.5 MHz"},
        {"-100500000", F::AutoUnit, 'v', "100.5 MHz"},
        {"2400000000", F::AutoUnit, 'f', "2400 MHz"},
        {"12345", F::AutoUnit, 'f', "12.345 kHz"},
        {"0", F::AutoUnit, 'f', "0 Hz"},
        {"0.3", F::AutoUnit, 'f', "0.3 Hz"},
        {"0.3", F::dHz, 'f', "3 dHz"},
        {"9000", F::MHz, 'f', "0.009 MHz"},
        {"1000", F::GHz, 'f', "0.000001 GHz"},
        {"-5000", F::AutoUnit, 'u', "5 kHz"},
        {"1500000", F::MHz, 'd', "1 MHz"},
        {"1", F::Hz, '?', "%L1 %2"},
    };
    // The precision of -1 asks for as many decimals as the value needs. 'v' and 'u' drop the sign,
    // 'd' cuts 1.5 MHz to 1, and an unknown letter returns the pattern as it is.
    for (const auto &c : cases)
        EXPECT_EQ(F(c.value).formatString("%L1 %2", c.unit, 0, c.format, -1), c.text);

    const ScopedLocale german(QLocale::German);
    const F frequency("1234.5 MHz");
    EXPECT_EQ(frequency.formatString(), "1234,5 MHz");
    // Without the L in "%1" the decimal point stays, even in the German locale. The width of 10
    // puts two blanks before the eight characters of "1234.500".
    EXPECT_EQ(frequency.formatString("%1, then", F::MHz, 10, 'f', 3), "  1234.500 then");
}

// A sentence on where something lies names the frequencies, or their number and their ends: a range would take a
// measured carrier between two damaged points for one of them.
TEST(Frequency, NamesSomeFrequenciesWithoutSpanningThoseBetween)
{
    const auto list = [](std::initializer_list<const char *> texts) {
        QList<F> frequencies;
        for (const char *text : texts)
            frequencies.append(F(text));
        return frequencies;
    };
    const struct
    {
        QList<F> frequencies;
        const char *text;
    } cases[] = {
        {{}, ""},
        {list({"942.2 MHz"}), "942.2 MHz"},
        {list({"942.2 MHz", "941.8 MHz", "942.2 MHz"}), "941.8 and 942.2 MHz"},
        {list({"900 kHz", "2.4 GHz"}), "0.9 and 2400 MHz"},
        {list({"942.6 MHz", "941.8 MHz", "942 MHz", "941.8 MHz"}), "3 frequencies from 941.8 to 942.6 MHz"},
    };
    // The list is sorted and freed of duplicates before it is counted, so the four entries of the
    // last case are three frequencies. All of them share one unit, which turns 900 kHz into 0.9
    // beside 2400 MHz.
    for (const auto &c : cases)
        EXPECT_EQ(F::listText(c.frequencies), c.text);

    // The range of a limit from 1 Hz read "0.000000001–30 GHz"; a low end needs no more than three decimals.
    const std::pair<std::pair<const char *, const char *>, const char *> ranges[] = {
        {{"941.8 MHz", "942.2 MHz"}, "941.8–942.2 MHz"},
        {{"942 MHz", "942 MHz"}, "942 MHz"},
        {{"875 MHz", "30 GHz"}, "0.875–30 GHz"},
        {{"1 Hz", "30 GHz"}, "1 Hz–30 GHz"},
        {{"100 kHz", "30 GHz"}, "100 kHz–30 GHz"},
        {{"0 Hz", "30 GHz"}, "0–30 GHz"},
        {{"9 kHz", "6 GHz"}, "9 kHz–6 GHz"},
    };
    // The low end shares the unit of the high one while three decimals are enough: 875 MHz is
    // 0.875 GHz. 100 kHz would need four, 0.0001, and so keeps its own unit.
    for (const auto &[range, text] : ranges)
        EXPECT_EQ(F::rangeText(F(range.first), F(range.second)), text) << range.first;
}

TEST(Frequency, StoresEveryWholeDigit)
{
    for (const char *text : {"2400000000", "0.5", "1234567.5", "-2.5", "-0.25", "16.000001", "0"}) {
        EXPECT_EQ(F(text).toString(), text);
        EXPECT_EQ((F(text) + F()).toString(), text) << "in normal form";
    }
    // Rounding must carry into the whole part, and a tiny negative value must not print as "-0".
    EXPECT_EQ(F(1.9999999, F::Hz).toString(), "2");
    EXPECT_EQ(F(-1e-9, F::Hz).toString(), "0");
    EXPECT_EQ((F(Largest - 1, F::Hz) + F("0.5")).toString(), "9223372036854775806.5");
}

TEST(Frequency, PrintsIntoABufferOnlyWithAFormatThatFits)
{
    const struct
    {
        const char *format;
        F::Unit unit;
        const char *text; // Null for a format that is refused.
    } cases[] = {
        {"%.1lf %s", F::Hz, "-2400000001.0 Hz"},
        {"%.1f", F::Hz, "-2400000000.0"},
        {"%s: %6d%%", F::MHz, "MHz:  -2400%"},
        {"%d%s", F::AutoUnit, "-2400000001"},
        {"%lu", F::kHz, "2400000"},
        {"", F::Hz, nullptr},
        {"%s", F::Hz, nullptr},
        {"%llf", F::Hz, nullptr},
        {"%d %f", F::Hz, nullptr},
        {"%d %s %s", F::Hz, nullptr},
        {"%d%n", F::Hz, nullptr},
        {"%*d", F::Hz, nullptr},
        {"%d %", F::Hz, nullptr},
    };
    // The number does not fit into 32 bits, so "%d" has to be widened. "%.1f" goes through a
    // float, whose steps are 256 wide at this size, and ends in 000; "%.1lf" keeps the 1.
    const F frequency(-2'400'000'001, F::Hz);
    // A format needs exactly one conversion for the number and may have one "%s" for the unit.
    // Anything else would make printf take arguments that are not there, so it gives -1 and the
    // buffer stays as it was.
    for (const auto &c : cases) {
        char buffer[32] = "untouched";
        EXPECT_EQ(frequency.formatString(c.format, buffer, sizeof buffer, c.unit), c.text ? int(qstrlen(c.text)) : -1);
        EXPECT_STREQ(buffer, c.text ? c.text : "untouched") << c.format;
    }

    char small[4];
    // As with snprintf, the result is the length of the whole text, 10, although only three
    // characters and the terminator fit.
    EXPECT_EQ(frequency.formatString("%u", small, sizeof small, F::Hz), 10);
    EXPECT_STREQ(small, "240");
}

TEST(Frequency, CarriesFractionsThroughArithmetic)
{
    // 8 whole hertz and a fraction of -0.25 become 7 and 0.75: sums and differences bring the
    // fraction to between 0 and 1.
    EXPECT_EQ(fields(F("10.5") - F("2.75")), fields(7, 0.75));
    EXPECT_EQ(fields(F("1.5") + F("0.75")), fields(2, 0.25));
    EXPECT_EQ(fields(F("-0.25") + F()), fields(-1, 0.75));
    // Borrowing a hertz would leave a fraction of 1 - 1e-30, which a double rounds to 1.0, outside
    // its range.
    EXPECT_EQ(fields(F(-1e-30, F::Hz) + F()), fields(0, 0.0));
    EXPECT_EQ(fields(F("1.25") * -2), fields(-2, -0.5));
    EXPECT_EQ(fields(F("10") / 4), fields(2, 0.5));
    // The divisor counts with its whole hertz only: 7.5 % 2 is 1.5.
    EXPECT_EQ(fields(F("7.5") % F("2.9")), fields(1, 0.5));
    EXPECT_EQ(F("1.5") / F("0.5"), 3.0);
}

TEST(Frequency, OrdersBothFormsOfANegativeValueAlike)
{
    const F truncated("-2.5");
    const F normal = truncated + F();
    // The test proves something only while the two really are stored differently: -2 and -0.5
    // against -3 and 0.5.
    ASSERT_NE(fields(truncated), fields(normal));

    EXPECT_EQ(truncated, normal);
    // Comparing the whole parts first would go wrong here: -2.75 is stored with -2, the other with
    // -3.
    EXPECT_LT(F("-2.75"), normal);
    EXPECT_GT(F("-2.25") + F(), truncated);
    // As doubles these two would be equal, so the order has to come from the integers.
    EXPECT_LT(F(Largest - 1, F::Hz), F(Largest, F::Hz));
    EXPECT_EQ(QVariant::fromValue(truncated), QVariant::fromValue(normal));
}

TEST(Frequency, NeverTraps)
{
    const F five(5, F::Hz);
    EXPECT_TRUE((five / 0.0).isNull());
    EXPECT_EQ(five / F(), 0.0);
    EXPECT_TRUE((five % F("0.5")).isNull());
    // In C++ this remainder is undefined for the plain integers, as the quotient does not fit, and
    // on x86 the division traps.
    EXPECT_TRUE((F(Lowest, F::Hz) % F(-1, F::Hz)).isNull());
    EXPECT_TRUE((five * qQNaN()).isNull());

    EXPECT_EQ((five * qInf()).wholeHertz(), Largest);
    // The value is at the limit from its construction on; the sum and the conversion to dHz, ten
    // times as much, must each stop there instead of wrapping round.
    EXPECT_EQ((F(Largest, F::GHz) + five).intValue(F::dHz), Largest);
    EXPECT_EQ((F(Lowest, F::Hz) - five).wholeHertz(), Lowest);
    EXPECT_EQ(F(-1e300, F::dHz).wholeHertz(), Lowest);

    EXPECT_TRUE(F(5, UnknownUnit).isNull());
    EXPECT_TRUE(F(5.0, UnknownUnit).isNull());
    EXPECT_EQ(five.formatString("%1%2", UnknownUnit, 0, 'd', -1), "0");
}
