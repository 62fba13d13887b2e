/*
 * Checks the proxies that let several users share one analyser, each with its own settings. A
 * proxy that is off keeps its variables to itself; switching it on writes those that differ to the
 * master, and it counts as active once the master has confirmed them. The preview device confirms
 * at once, so most tests need no waiting, while the one behind the emulator answers only when
 * events are processed. The tests observe this through Writes, which records confirmed variables
 * in order, and through where the next sweep begins.
 */
#include "core/device/virtual/zftdiemulator.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/virtual/zswitchdevice.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/network/znetworkdevice.h"
#include "tests/support/testutil.h"

#include <QSignalSpy>

#include <algorithm>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

/// Collects the writes that a device confirms.
struct Writes : QObject
{
    // Connecting with this object as the context ends the connection when it is destroyed, so the
    // lambda can't outlive the list it fills.
    explicit Writes(ZMarviloxDevice *device)
    {
        connect(device, &ZMarviloxDevice::variableWritten, this,
                [this](vid_t vid, float value) { m_writes.emplace_back(vid, value); });
    }

    // Empties the list as well, so each check sees only the writes since the last call.
    std::vector<std::pair<vid_t, float>> take() { return std::exchange(m_writes, {}); }

private:
    std::vector<std::pair<vid_t, float>> m_writes;
};

// The proxy is off, so the range stays in it and the master isn't touched until setActive(true).
ZSwitchDevice *proxyWithRange(ZMarviloxDevice *master, float start, float stop)
{
    auto *proxy = new ZSwitchDevice(master);
    proxy->setVariable(SV::StartFrequency, start);
    proxy->setVariable(SV::StopFrequency, stop);
    return proxy;
}

/// The frequency in MHz at which the next sweep begins.
qint64 nextSweepStart(ZSwitchDevice *proxy)
{
    proxy->setSweeping(false);
    // The spy is created while sweeping is off, so only the new sweep can end the wait. Data left
    // from another range would otherwise be read first.
    const QSignalSpy announced(proxy, &ZMarviloxDevice::measurementData);
    proxy->setSweeping(true);
    EXPECT_TRUE(eventually([&] { return !announced.isEmpty(); }));

    ZMeasurementValue value;
    EXPECT_EQ(proxy->readData(&value, 1), 1);
    return value.frequency.intValue(ZFrequency::MHz);
}

} // namespace

TEST(SwitchDevice, AlternatingProxiesMoveTheSweep)
{
    ZPreviewMarviloxDevice master(MarviloxDeviceType::HFV4);
    Writes writes(&master);
    ZSwitchDevice *low = proxyWithRange(&master, 100, 200);
    ZSwitchDevice *high = proxyWithRange(&master, 2400, 2500);
    // These two are never part of the writes expected below: switching on doesn't repeat them.
    high->setVariable(SV::Beep, 100);
    high->setVariable(SV::Peak1Pow, 3);
    EXPECT_THAT(writes.take(), IsEmpty());

    for (int round = 0; round < 2; ++round) {
        // The active proxy is switched off before the other is switched on. In the first round
        // neither is on, and the call changes nothing.
        high->setActive(false);
        low->setActive(true);
        ASSERT_TRUE(low->isActive());
        // Just the two ends are written, start first. The centre and span follow from them.
        EXPECT_THAT(writes.take(), ElementsAre(Pair(SV::StartFrequency, 100), Pair(SV::StopFrequency, 200)));
        EXPECT_EQ(nextSweepStart(low), 100);
        ZMeasurementValue value;
        // A proxy that is off gets no points from the sweep that the other has running, and
        // answers with its own stop of 2500 while the master is at 200.
        EXPECT_EQ(high->readData(&value, 1), 0);
        EXPECT_EQ(high->getVariable(SV::StopFrequency, 0), 2500);
        // Discards what switching the sweep off and on has written, so that the next check sees
        // only the change of range.
        writes.take();

        low->setActive(false);
        high->setActive(true);
        ASSERT_TRUE(high->isActive());
        EXPECT_THAT(writes.take(), ElementsAre(Pair(SV::StartFrequency, 2400), Pair(SV::StopFrequency, 2500)));
        EXPECT_EQ(nextSweepStart(high), 2400);
        writes.take();
    }
}

TEST(SwitchDevice, EachProxyKeepsWhatWasSetThroughIt)
{
    ZPreviewMarviloxDevice master(MarviloxDeviceType::HFV4);
    ZSwitchDevice *proxy = new ZSwitchDevice(&master);
    EXPECT_EQ(proxy->cache()->value(SV::ReferenceLevel), UnknownVariableValue);
    master.setVariable(SV::ReferenceLevel, 300);

    Writes writes(&master);
    proxy->setActive(true);
    EXPECT_TRUE(proxy->isActive());
    // The proxy had no values of its own, so there was nothing to write and it took over those of
    // the master.
    EXPECT_THAT(writes.take(), IsEmpty());
    EXPECT_EQ(proxy->cache()->value(SV::ReferenceLevel), 300) << "an unknown value comes from the master";

    proxy->setVariable(SV::AttenuationFactor, 10);
    // Set on the master directly, but while the proxy is active, so the proxy adopts it. The
    // changes made after switching off don't reach it.
    master.setVariable(SV::ResolutionBandwidth, 3);
    proxy->setActive(false);
    master.setVariable(SV::AttenuationFactor, 20);
    master.setVariable(SV::ResolutionBandwidth, 2);
    // Together with the span of 100 taken from the master, this gives 400 to 500.
    proxy->setVariable(SV::CenterFrequency, 450);
    writes.take();

    proxy->setActive(true);
    // The reference level is missing because master and proxy both have 300: only differences are
    // written.
    EXPECT_THAT(writes.take(), ElementsAre(Pair(SV::StartFrequency, 400), Pair(SV::StopFrequency, 500),
                                           Pair(SV::ResolutionBandwidth, 3), Pair(SV::AttenuationFactor, 10)));
}

TEST(SwitchDevice, IsActiveOnlyWhenTheMasterHasConfirmed)
{
    ZHFV4MarviloxDevice master(new ZFtdiEmulator);
    ZSwitchDevice *proxy = proxyWithRange(&master, 200, 300);
    Writes reported(proxy);

    proxy->setActive(true);
    // This doesn't call off the switching that is under way, as the proxy still becomes active
    // below. Until then a variable set through it is reported by the proxy itself and not sent to
    // the master.
    proxy->setActive(false);
    EXPECT_FALSE(proxy->isActive());
    proxy->setVariable(SV::SweepTime, 70);
    EXPECT_THAT(reported.take(), ElementsAre(Pair(SV::SweepTime, 70)));

    // The master's answers to earlier queries arrive meanwhile, with its old range.
    ASSERT_TRUE(eventually([&] { return proxy->isActive(); }));
    // The stop is the last write to be confirmed and the one that makes the proxy active. The
    // confirmation of the start came before that and isn't passed on.
    EXPECT_THAT(reported.take(), ElementsAre(Pair(SV::StopFrequency, 300)));
    EXPECT_EQ(master.getVariable(SV::SpanFrequency, 20'000), 100);
    EXPECT_EQ(master.getVariable(SV::SweepTime, 20'000), 100) << "the emulator's own, not that of the proxy";
    proxy->setActive(false);
    EXPECT_EQ(proxy->getVariable(SV::StartFrequency, 0), 200);
    // Never set through the proxy, so this is what it learned from the master.
    EXPECT_EQ(proxy->getVariable(SV::VideoBandwidth, 0), 1);
}

TEST(SwitchDevice, ProxiesAreNumberedAndPassFilesThroughWhileOff)
{
    ZPreviewMarviloxDevice master(MarviloxDeviceType::NF);
    auto *first = new ZSwitchDevice(&master);
    // Given another proxy, the new one attaches to the master behind it instead of forming a
    // chain.
    auto *second = new ZSwitchDevice(first);
    auto *third = new ZSwitchDevice(&master);

    EXPECT_EQ(second->master(), &master);
    EXPECT_EQ(second->label(), "[2] " + master.label());
    EXPECT_THAT(second->siblings(), ElementsAre(first, third));
    EXPECT_TRUE(second->isDeviceType(MarviloxDeviceType::Switch) && second->isDeviceType(MarviloxDeviceType::NF));

    QSignalSpy read(second, &ZMarviloxDevice::fileReadFinished);
    second->writeFile(500, "ab");
    second->readFile(500);
    EXPECT_EQ(read.value(0).value(1), QByteArray("ab"));

    second->setSweeping(true);
    // While off, the wish to sweep is only noted in the proxy.
    EXPECT_EQ(second->getVariable(SV::UsbMeasurementData, 0), 1);
    EXPECT_FALSE(master.isSweeping());

    second->setMaster(nullptr);
    // From here on the proxy has no master, and the test keeps it alive and deletes it.
    const std::unique_ptr<ZSwitchDevice> orphan(second);
    master.readFile(500);
    orphan->readFile(500);
    // Neither call adds an answer: the old master no longer reaches the proxy, and without a
    // master a read is not answered.
    EXPECT_EQ(read.size(), 1);
    // The numbers close up when a proxy leaves, so a label isn't a lasting name.
    EXPECT_EQ(third->label(), "[2] " + master.label());
    EXPECT_EQ(orphan->label(), "<invalid>");
    EXPECT_FALSE(orphan->isDeviceType(MarviloxDeviceType::Any));
    orphan->setActive(true);
    // With no master there is nothing to confirm, and the proxy is active at once.
    EXPECT_TRUE(orphan->isActive());
    EXPECT_EQ(orphan->readData(nullptr, 1), 0);
}

TEST(SwitchDevice, ARefusedWriteLeavesTheValueOfTheMaster)
{
    ZPreviewMarviloxDevice master(MarviloxDeviceType::HFV4);
    ZSwitchDevice *proxy = proxyWithRange(&master, 100, 200);
    proxy->setActive(true);

    // What an analyser does when it refuses a write.
    emit master.variableWritten(SV::StopFrequency, UnknownVariableValue);
    // This comes after the signal, so the master's cache still holds 200 while the proxy handles
    // the refusal.
    master.cache()->invalidate(SV::StopFrequency);

    EXPECT_EQ(proxy->cache()->value(SV::StopFrequency), 200);
}

TEST(SwitchDevice, AProxyThatMovesTakesItsStateToTheNewMaster)
{
    ZHFV4MarviloxDevice slow(new ZFtdiEmulator);
    ZPreviewMarviloxDevice fieldMeter(MarviloxDeviceType::NF);
    ZPreviewMarviloxDevice analyser(MarviloxDeviceType::HFV4);
    ZSwitchDevice *proxy = proxyWithRange(&slow, 200, 300);
    QSignalSpy moved(proxy, &ZSwitchDevice::masterChanged);

    // The old master never confirms the writes of switching on to the new one.
    proxy->setActive(true);
    // No events have been processed since setActive(), so the emulator can't have confirmed
    // anything.
    ASSERT_FALSE(proxy->isActive());
    proxy->setMaster(&fieldMeter);
    // What moves along is being switched on, and further down sweeping too. The range of 200 to
    // 300 is given up for that of the new master.
    EXPECT_TRUE(proxy->isActive());
    EXPECT_EQ(proxy->cache()->value(SV::StartFrequency), 900) << "the values are the new master's";

    proxy->setSweeping(true);
    ASSERT_TRUE(fieldMeter.isSweeping());
    proxy->setMaster(&analyser);
    EXPECT_TRUE(analyser.isSweeping());
    EXPECT_EQ(moved.size(), 2);
    EXPECT_EQ(nextSweepStart(proxy), 900);
    EXPECT_TRUE(proxy->isDeviceType(MarviloxDeviceType::HFV4));
}

/// A switch without a master and a network client before the server has named its model describe no analyser; a
/// switch with a master describes the master.
TEST(StandIns, DescribeTheAnalyserTheyStandForOrNone)
{
    // The bandwidths are compared by their frequency alone, and the attenuators below by their
    // value.
    const auto frequencies = [](const QList<rbwsetup> &bandwidths) {
        QList<ZFrequency> result;
        std::transform(bandwidths.cbegin(), bandwidths.cend(), std::back_inserter(result),
                       [](const rbwsetup &bandwidth) { return bandwidth.frequency; });
        return result;
    };
    const auto steps = [](const QList<attsetup> &attenuators) {
        QList<qint32> result;
        std::transform(attenuators.cbegin(), attenuators.cend(), std::back_inserter(result),
                       [](const attsetup &attenuator) { return attenuator.value; });
        return result;
    };
    const ZFrequency gigahertz(1, ZFrequency::GHz);
    constexpr float DeviceValue = 900.0F;

    ZSwitchDevice masterless(nullptr);
    ZNetworkDevice unserved;
    // The type is spelled out because the two pointers have different types, from which none could
    // be deduced.
    for (const ZMarviloxDevice *none : std::initializer_list<const ZMarviloxDevice *>{&masterless, &unserved}) {
        SCOPED_TRACE(none->metaObject()->className());
        EXPECT_THAT(none->variables().keys(), IsEmpty());
        EXPECT_EQ(none->deviceToHz(DeviceValue), ZFrequency());
        EXPECT_EQ(none->hzToDevice(gigahertz), 0.0F);
        EXPECT_EQ(none->frequencyUnit(), ZFrequency::Hz);
        EXPECT_THAT(none->resolutionBandwidths(), IsEmpty());
        EXPECT_THAT(none->videoBandwidths(), IsEmpty());
        EXPECT_THAT(none->attenuators(), IsEmpty());
        EXPECT_EQ(none->measureUnit(), nullptr);
        EXPECT_EQ(none->subRevision(), 0);
        EXPECT_EQ(none->zeroLevel(), 0.0);
    }

    ZPreviewMarviloxDevice master(MarviloxDeviceType::HFV4);
    const ZSwitchDevice *proxy = new ZSwitchDevice(&master);
    // Without these two checks, the comparisons below would also pass if both lists were empty.
    ASSERT_THAT(master.resolutionBandwidths(), testing::Not(IsEmpty()));
    ASSERT_THAT(master.attenuators(), testing::Not(IsEmpty()));
    EXPECT_EQ(proxy->variables(), master.variables());
    EXPECT_EQ(proxy->deviceToHz(DeviceValue), master.deviceToHz(DeviceValue));
    EXPECT_EQ(proxy->hzToDevice(gigahertz), master.hzToDevice(gigahertz));
    EXPECT_EQ(proxy->frequencyUnit(), master.frequencyUnit());
    EXPECT_EQ(frequencies(proxy->resolutionBandwidths()), frequencies(master.resolutionBandwidths()));
    EXPECT_EQ(frequencies(proxy->videoBandwidths()), frequencies(master.videoBandwidths()));
    EXPECT_EQ(steps(proxy->attenuators()), steps(master.attenuators()));
    // Compares pointers, so the proxy has to hand out the very same unit object.
    EXPECT_EQ(proxy->measureUnit(), master.measureUnit());
    EXPECT_EQ(proxy->subRevision(), master.subRevision());
    EXPECT_EQ(proxy->zeroLevel(), master.zeroLevel());
}
