#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/zsweepprocessor.h"
#include "tests/support/scripteddevice.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

/// Every level of every trace as the processor gave it, with the hits of the triggers, in a text whose digest changes
/// with any bit of them. With \a readEvery, also the average and the dynamic maximum as a view reads them at every so
/// many values during a sweep, and the copies that it took at the read before. With \a laterBufferMebibytes, the
/// buffer's size changes to it after a third of the sweeps.
class PipelineRecord
{
public:
    PipelineRecord(int points, int sweeps, int bufferMebibytes, quint32 seed, int readEvery = 0,
                   int laterBufferMebibytes = 0)
    {
        device.setRange({100, ZFrequency::MHz}, {3000, ZFrequency::MHz});
        processor.setDevice(&device);
        processor.setEnableTraceAverage(true);
        processor.setTraceAverageBufferSize(6);
        processor.setMaxSweepBufferSize(bufferMebibytes);
        processor.setAntenna(slopedTable(5));
        processor.setCable(slopedTable(-1));
        addTriggers();
        QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor, [this] { recordTraces(); });
        QObject::connect(&processor, &ZSweepProcessor::trigger, &processor,
                         [this](const ZTrigger &trigger, const ZMeasurementValue &point) {
                             record("hit %s at %d: ", qPrintable(trigger.label()), processor.currentHeadPos());
                             recordPoint(point);
                         });
        if (readEvery > 0)
            QObject::connect(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), &processor,
                             [this, readEvery] {
                                 if (++m_values % readEvery == 0)
                                     recordRunningTraces();
                             });

        QRandomGenerator random(seed);
        for (int sweep = 0; sweep < sweeps; ++sweep) {
            if (sweep == sweeps / 2)
                processor.resetMaximum();
            if (sweep == sweeps / 3 && laterBufferMebibytes > 0)
                processor.setMaxSweepBufferSize(laterBufferMebibytes);
            device.playFinished(levels(points, random));
        }
    }

    QByteArray digest() const { return QCryptographicHash::hash(m_text, QCryptographicHash::Sha256).toHex(); }
    int hits() const { return m_text.count("hit "); }
    int traces() const { return m_text.count("trace "); }

private:
    static ZCalibrationData slopedTable(double gainAtOneGigahertz)
    {
        ZCalibrationData table;
        for (int megahertz = 0; megahertz <= 6000; megahertz += 20)
            table.addLevel({megahertz, ZFrequency::MHz}, gainAtOneGigahertz * megahertz / 1000);
        return table;
    }

    /// Noise with carriers strong enough for the limit, and now and then a point without a level.
    static ScriptedDevice::Levels levels(int points, QRandomGenerator &random)
    {
        ScriptedDevice::Levels levels(points);
        for (double &level : levels) {
            const quint32 kind = random.bounded(100u);
            if (kind == 0)
                level = std::numeric_limits<double>::quiet_NaN();
            else if (kind < 4)
                level = -20 + random.bounded(60.0);
            else
                level = -100 + random.bounded(10.0);
        }
        return levels;
    }

    void addTriggers()
    {
        ZTrigger exposure;
        exposure.setLabel("exposure");
        exposure.setLimit(&m_limit);
        m_triggers << exposure;

        ZTrigger held;
        held.setLabel("held");
        held.assignTrace(ZTrace::Maximum);
        held.setMeasureUnit(emu_find(ZUnit::DbMicroVoltPerMetre));
        held.setValue(150);
        m_triggers << held;

        ZTrigger quiet;
        quiet.setLabel("quiet");
        quiet.assignTrace(ZTrace::DynamicMaximum);
        quiet.setMeasureUnit(emu_find(ZUnit::VoltPerMetre));
        quiet.setValue(0.01);
        quiet.setMatchLessThan(true);
        m_triggers << quiet;

        ZTrigger band;
        band.setLabel("band");
        band.assignTrace(ZTrace::Average);
        band.setMatchFrequency(true);
        band.setStartFrequency({900, ZFrequency::MHz});
        band.setStopFrequency({1800, ZFrequency::MHz});
        band.setValue(-94);
        m_triggers << band;

        for (ZTrigger &trigger : m_triggers) {
            trigger.setRestartTimeout(0);
            trigger.setEnabled(true);
            processor.insertTrigger(trigger);
        }
        processor.setTriggersEnabled(true);
    }

    template <typename... Args>
    void record(const char *format, Args... args)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, args...);
        m_text += line;
    }

    void recordPoint(const ZMeasurementValue &point)
    {
        record("%lld %d %a %a\n", point.frequency.wholeHertz(), int(point.unit), point.value, point.antennaGain);
    }

    void recordTraces()
    {
        for (const ZTrace::Id id : {ZTrace::Current, ZTrace::Maximum, ZTrace::Minimum, ZTrace::DynamicMaximum,
                                    ZTrace::Average, ZTrace::LastSweep}) {
            const ZSweep &trace = processor.trace(id);
            record("trace %d of %d points\n", int(id), trace.size());
            for (const ZMeasurementValue &point : trace)
                recordPoint(point);
        }
    }

    void recordRunningTraces()
    {
        for (const ZSweep &shown : std::as_const(m_shown)) {
            record("shown %d points\n", shown.size());
            for (const ZMeasurementValue &point : shown)
                recordPoint(point);
        }
        m_shown.clear();
        for (const ZTrace::Id id : {ZTrace::DynamicMaximum, ZTrace::Average}) {
            m_shown.append(processor.trace(id));
            record("running %d of %d points\n", int(id), m_shown.constLast().size());
            for (const ZMeasurementValue &point : m_shown.constLast())
                recordPoint(point);
        }
    }

    const ZLimitIcnirpPopulation m_limit{ZUnit::VoltPerMetre};
    QList<ZTrigger> m_triggers;
    ScriptedDevice device;
    ZSweepProcessor processor;
    QByteArray m_text;
    int m_values = 0;
    QList<ZSweep> m_shown;
};

/// A fixed signal through the correction, the traces, the average, the dynamic maximum and the triggers gives the
/// levels and hits it gave before, to the bit. The digests were taken before the traces and the triggers were made
/// faster: a change that means to change a result changes them.
TEST(PipelineRecord, AFixedSignalGivesTheTracesAndHitsToTheBit)
{
    const struct
    {
        int points;
        int sweeps;
        int bufferMebibytes;
        const char *digest;
        int readEvery = 0;
        int laterBufferMebibytes = 0;
    } cases[] = {
        // Sweeps across the tiles of the average, and the buffer holds more than the average covers.
        {257, 30, 32, "bfe2b96dd67fccdb17e4ed6d5ed726550730a95b4aa911697aa0132973b248d1"},
        // The buffer holds fewer sweeps than the average covers, so its window shrinks as sweeps leave it.
        {9000, 8, 1, "2414ccfc7ea6d636a1b592623cf0a8099fcb75f65db9124d5602f885740e0494"},
        // What a view reads while the sweeps run, and the copies it keeps meanwhile.
        {300, 12, 32, "48038556f98b1fa3dc09469402f93fcb850ed4f07aaf3a384d589a1f2b3883ab", 23},
        // The buffer shrinks while the sweeps run, so that it drops more than one sweep at once.
        {9000, 18, 2, "9c868a45b0057b7297a6fe135350a27b91255fd42bd54491002afead2116597d", 0, 1},
    };
    for (const auto &c : cases) {
        const PipelineRecord record(c.points, c.sweeps, c.bufferMebibytes, 7, c.readEvery, c.laterBufferMebibytes);
        EXPECT_GT(record.hits(), 0) << c.points;
        EXPECT_EQ(record.traces(), 6 * c.sweeps) << c.points;
        EXPECT_EQ(record.digest().toStdString(), c.digest) << c.points << " points, " << record.hits() << " hits";
    }
}

} // namespace
