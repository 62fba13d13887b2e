#include "core/processing/zsamplereader_p.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(SampleReader, TheRateIsTheMeanOfEachSecondsCountAndTheRateBefore)
{
    qint64 now = 0;
    ZSampleReader reader([&now] { return now; });
    reader.startCounting();

    const struct
    {
        qint64 at; ///< ms after the first read
        int count;
        int rate;
    } reads[] = {
        {400, 500, 0},                      // Within the first second.
        {1000, 700, 600},                   // (500 + 700 + 0) / 2
        {1500, 300, 600}, {1999, 100, 600}, // Just short of a second since the last interval ended.
        {2000, 100, 550},                   // (300 + 100 + 100 + 600) / 2
        {5000, 0, 275},                     // A second without values halves the rate.
    };
    for (const auto &read : reads) {
        now = read.at;
        reader.count(read.count);
        EXPECT_EQ(reader.samplesPerSecond(), read.rate) << "at " << read.at << " ms";
    }

    now = 9000;
    reader.startCounting();
    reader.count(1000);
    EXPECT_EQ(reader.samplesPerSecond(), 637) << "counting began once only: (1000 + 275) / 2";
}

TEST(SampleReader, ReadsOneRoundAtATimeAndAnotherForEachRequestMeanwhile)
{
    ZSampleReader reader;
    QStringList rounds;
    int inner = 0;
    reader.read([&] {
        rounds << QString("round %1").arg(rounds.size() + 1);
        if (rounds.size() == 1) {
            // As a receiver that runs the event loop, while the device announces twice.
            reader.read([&] { return ++inner, true; });
            reader.read([&] { return ++inner, true; });
        }
        if (rounds.size() == 2)
            reader.expectMore();
        return true;
    });
    EXPECT_EQ(rounds, (QStringList{"round 1", "round 2", "round 3"}));
    EXPECT_EQ(inner, 0);

    int failing = 0;
    reader.read([&] {
        reader.expectMore();
        return ++failing, false;
    });
    EXPECT_EQ(failing, 1) << "a round that cannot read ends the reading";
}

} // namespace
