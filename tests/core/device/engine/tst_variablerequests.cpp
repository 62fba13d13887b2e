/*
 * Checks the bookkeeping of requests that wait for a reply: reads, writes and blocking reads.
 * Reads and writes queue in the order they were added and leave either from the front or by name,
 * while the tokens of blocking reads are registered by pointer and receive their value in place.
 */
#include "core/device/engine/zvariablerequests_p.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Empties the queue of reads, so a second call would return nothing.
QList<vid_t> readsInOrder(ZVariableRequests &requests)
{
    QList<vid_t> reads;
    while (const auto vid = requests.takeOldestRead())
        reads += *vid;
    return reads;
}

} // namespace

TEST(VariableRequests, RepliesAnswerTheOldestOrTheNamedRequest)
{
    ZVariableRequests requests;
    for (const vid_t vid : {SV::StartFrequency, SV::SweepTime, SV::StopFrequency})
        requests.addRead(vid);
    EXPECT_TRUE(requests.isReading(SV::SweepTime));
    EXPECT_TRUE(requests.takeRead(SV::SweepTime));
    EXPECT_FALSE(requests.takeRead(SV::SweepTime));
    EXPECT_FALSE(requests.isReading(SV::SweepTime));
    EXPECT_EQ(readsInOrder(requests), (QList<vid_t>{SV::StartFrequency, SV::StopFrequency}));

    // NaN is unequal to itself, so a plain comparison of values would never find this write.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    requests.addWrite({SV::StartFrequency, 100.0F, false});
    requests.addWrite({SV::ReferenceLevel, nan, false});
    requests.addWrite({SV::StartFrequency, 200.0F, false});
    EXPECT_EQ(requests.unansweredWrites(), 3);
    // Variable and value must both match. 200 therefore picks the second write of the start
    // frequency, and the older one of 100 is left at the end.
    EXPECT_FALSE(requests.takeWrite(SV::StartFrequency, 300.0F));
    EXPECT_FALSE(requests.takeWrite(SV::StopFrequency, 200.0F));
    EXPECT_TRUE(requests.takeWrite(SV::StartFrequency, 200.0F));
    EXPECT_TRUE(requests.takeWrite(SV::ReferenceLevel, nan));
    ASSERT_EQ(requests.unansweredWrites(), 1);

    const auto oldest = requests.takeOldestWrite();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->vid, SV::StartFrequency);
    EXPECT_EQ(oldest->value, 100.0F);
    EXPECT_FALSE(requests.takeOldestWrite());
}

TEST(VariableRequests, ARefusedSweepSwitchHandsItsStateToTheNextSwitch)
{
    ZVariableRequests requests;
    requests.addWrite({SV::UsbMeasurementData, 1.0F, false});
    requests.addWrite({SV::SweepTime, 20.0F, false});
    requests.addWrite({SV::UsbMeasurementData, 0.0F, true});

    const PendingSet refused = *requests.takeOldestWrite();
    // Sweeping was off before the refused switch, so the next switch must fall back to off too;
    // its own note of true assumed that the first one would succeed.
    EXPECT_TRUE(requests.passOnSweepState(refused));
    EXPECT_EQ(requests.takeOldestWrite()->wasSweeping, false); // The write of the sweep time keeps its own.
    const PendingSet next = *requests.takeOldestWrite();
    EXPECT_EQ(next.value, 0.0F);
    EXPECT_FALSE(next.wasSweeping);

    EXPECT_FALSE(requests.passOnSweepState(next));
}

TEST(VariableRequests, BlockingReadsTakeTheValueOfTheirVariableAndOutliveAClear)
{
    ZVariableRequests requests;
    GetVarWaitToken first(SV::SweepTime);
    GetVarWaitToken second(SV::SweepTime);
    GetVarWaitToken other(SV::StartFrequency);
    GetVarWaitToken gone(SV::SweepTime);
    for (GetVarWaitToken *token : {&first, &second, &other, &gone})
        requests.addWait(token);
    requests.removeWait(&gone);

    requests.addRead(SV::SweepTime);
    requests.addRead(SV::StartFrequency);
    requests.addWrite({SV::SweepTime, 20.0F, false});
    // Clearing hands back the open reads, oldest first, and drops the writes.
    EXPECT_EQ(requests.clear(), (QList<vid_t>{SV::SweepTime, SV::StartFrequency}));
    EXPECT_EQ(requests.unansweredWrites(), 0);
    EXPECT_FALSE(requests.takeOldestRead());

    // One value ends both waits for its variable, even though clear() has dropped the read that
    // asked for it.
    requests.answerWaits(SV::SweepTime, 25.0F);
    EXPECT_EQ(first.value, 25.0F);
    EXPECT_EQ(second.value, 25.0F);
    EXPECT_EQ(other.value, UnknownVariableValue);
    EXPECT_EQ(gone.value, UnknownVariableValue);
}
