#include "tests/core/processing/processorfixture.h"

#include <QElapsedTimer>
#include <QMetaMethod>

namespace {

/// Notes the name of every signal of an object, in the order of emission.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    explicit SignalLog(QObject *source)
    {
        const QMetaObject *meta = source->metaObject();
        const QMetaMethod note = metaObject()->method(metaObject()->indexOfSlot("note()"));
        for (int i = 0; i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(source, meta->method(i), this, note);
        }
    }

    QString take() { return std::exchange(m_names, {}).join(' '); }
    /// Notes what a test saw between the signals.
    void add(const QString &entry) { m_names << entry; }

private slots:
    void note() { m_names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }

private:
    QStringList m_names;
};

class ProcessorSignals : public ProcessorTest
{
protected:
    ProcessorSignals()
    {
        processor.setEnableTraceAverage(true);
        trigger.setValue(-50);
        trigger.setRestartTimeout(ZTrigger::SingleShot);
        trigger.setDisableSweep(true);
        trigger.setEnabled(true);
        processor.insertTrigger(trigger);
        processor.setTriggersEnabled(true);
        device.setSweeping(true);
    }

    ZTrigger trigger;
};

TEST_F(ProcessorSignals, ComeInTheOrderOfTheStepsThroughSweepsATriggerAndABoundaryChange)
{
    SignalLog log(&processor);

    device.play({-60, -40, -60});
    EXPECT_EQ(log.take(), "rawMeasurementData synchronizing rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData triggerChanged trigger measurementData "
                          "rawMeasurementData measurementData");

    device.play({-70, -70, -70});
    EXPECT_EQ(log.take(), "rawMeasurementData traceAverageBufferStatus rawSweepFinished sweepFinished "
                          "rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData measurementData rawMeasurementData measurementData");
    EXPECT_FALSE(device.isSweeping());

    device.setSweeping(true);
    device.setVariable(SV::ResolutionBandwidth, 3);
    EXPECT_EQ(log.take(), "");
    QString later;
    ASSERT_TRUE(eventually([&] { return !(later = log.take()).isEmpty(); }));
    EXPECT_EQ(later, "boundaryChanged");
    EXPECT_TRUE(device.isSweeping());

    // A value outside the range is said, and left out.
    device.deliver({dbm(-1, 1200)});
    device.play({-80, -80, -80});
    device.playFinished({-90, -90, -90});
    EXPECT_EQ(log.take(), "rawMeasurementData valueOutsideRange "
                          "rawMeasurementData synchronizing rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData measurementData rawMeasurementData measurementData "
                          "rawMeasurementData traceAverageBufferStatus rawSweepFinished sweepFinished "
                          "rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData measurementData rawMeasurementData measurementData "
                          "rawMeasurementData traceAverageBufferStatus rawSweepFinished sweepFinished "
                          "rawSweepStarted sweepStarted measurementData");
}

/// The average of a finished sweep is announced while the device still sweeps and the sweep time is still that of the
/// sweep before. The device then stops for the trigger, and the raw sweep and the sweep follow.
TEST_F(ProcessorSignals, AtTheEndOfASweepTheAverageComesBeforeTheSweepIsClosed)
{
    SignalLog log(&processor);
    QObject::connect(&processor, &ZSweepProcessor::traceAverageBufferStatus, &processor,
                     [&] { log.add(processor.sweepTime() == 0 ? "(no sweep time)" : "(sweep time)"); });
    QObject::connect(device.cache(), &ZMarviloxVariablesCache::variableChanged, &processor,
                     [&](vid_t vid, float, float current) {
                         if (vid == SV::UsbMeasurementData && current == 0)
                             log.add("(device stopped)");
                     });

    device.play({-60, -40, -60});
    QElapsedTimer sweep;
    sweep.start();
    // Long enough for a sweep time that is not 0 ms.
    ASSERT_TRUE(eventually([&] { return sweep.elapsed() > 2; }));
    log.take();
    device.play({-70, -70, -70});
    EXPECT_EQ(log.take(), "rawMeasurementData traceAverageBufferStatus (no sweep time) (device stopped) "
                          "rawSweepFinished sweepFinished rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData measurementData rawMeasurementData measurementData");
    EXPECT_GT(processor.sweepTime(), 0);
}

/// A receiver of the average at the end of a sweep finds the head back at the start, for the sweep that follows, in
/// the frequency domain and in the time domain alike.
TEST_F(ProcessorSignals, AtTheEndOfASweepTheAverageFindsTheHeadAtTheStart)
{
    QList<int> heads;
    QObject::connect(&processor, &ZSweepProcessor::traceAverageBufferStatus, &processor,
                     [&] { heads << processor.currentHeadPos(); });
    device.play({-60, -70, -60});
    device.play({-70, -70, -70});
    EXPECT_EQ(heads, QList<int>({0}));

    ScriptedDevice receiver;
    receiver.setRange(mhz(950), mhz(950));
    processor.setDevice(&receiver);
    heads.clear();
    ZSweep::Points values;
    for (int i = 0; i <= ZSweepProcessor::TimeDomainSweepLength; ++i)
        values << dbm(-70, 950);
    receiver.deliver(values);
    ASSERT_EQ(heads.size(), ZSweepProcessor::TimeDomainSweepLength + 2);
    EXPECT_EQ(heads.mid(49, 4), QList<int>({49, 50, 0, 0})) << "the last value, the finished sweep, the next value";
}

/// In the time domain each value brings the average, and the triggers are tested for the value once the receivers of
/// the average have returned.
TEST_F(ProcessorSignals, InTheTimeDomainTheTriggersAreTestedAfterTheAverage)
{
    ScriptedDevice receiver;
    receiver.setRange(mhz(950), mhz(950));
    processor.setTriggersEnabled(false);
    processor.setDevice(&receiver);
    SignalLog log(&processor);
    QObject::connect(&processor, &ZSweepProcessor::traceAverageBufferStatus, &processor,
                     [this] { processor.setTriggersEnabled(true); });

    receiver.deliver({dbm(-40, 950)});
    EXPECT_EQ(log.take(), "rawMeasurementData rawSweepStarted sweepStarted traceAverageBufferStatus "
                          "triggerChanged trigger measurementData");
}

TEST_F(ProcessorSignals, InTheTimeDomainEachValueTellsHowManyFinishedSweepsTheAverageCovers)
{
    ScriptedDevice receiver;
    receiver.setRange(mhz(950), mhz(950));
    processor.setTraceAverageBufferSize(3);
    processor.setDevice(&receiver);
    QStringList statuses;
    QObject::connect(&processor, &ZSweepProcessor::traceAverageBufferStatus, &processor,
                     [&statuses](int size, int covered) { statuses << QString("%1/%2").arg(covered).arg(size); });

    // Each value is placed in a sweep over time, and tells the average as each finished sweep does; the average
    // covers the finished sweeps, up to its size.
    constexpr int Values = 3000;
    for (int n = 0; n < Values; ++n)
        receiver.deliver({dbm(-40 - n % 7, 950)});
    ASSERT_GT(processor.currentSweepGroupCount(), 3);
    EXPECT_EQ(statuses.size(), Values + processor.currentSweepGroupCount());
    statuses.removeDuplicates();
    EXPECT_EQ(statuses.join(' ').toStdString(), "0/3 1/3 2/3 3/3");
}

TEST_F(ProcessorSignals, OfAThreeAxisSensorComeForEachAxisAndEachPoint)
{
    ScriptedDevice sensor(MarviloxDeviceType::NF);
    sensor.setVariable(SV::Dimension, 2);
    processor.setDevice(&sensor);
    SignalLog log(&processor);

    // Each axis value is passed on raw twice: as delivered, and once it belongs to the raw sweep.
    const QString axis = "rawMeasurementData rawMeasurementData ";
    sensor.playAxes({-1, -2}, {-3, -4}, {-5, -6});
    EXPECT_EQ(log.take(), "rawMeasurementData synchronizing rawSweepStarted rawMeasurementData " + axis + axis
                              + "sweepStarted measurementData " + axis + axis + axis + "measurementData");

    sensor.playAxes({-1, -2}, {-3, -4}, {-5, -6});
    EXPECT_EQ(log.take(), "rawMeasurementData rawSweepFinished rawSweepStarted rawMeasurementData " + axis + axis
                              + "traceAverageBufferStatus sweepFinished sweepStarted measurementData " + axis + axis
                              + axis + "measurementData");
}

/// A clock that has moved on by a millisecond at every reading, as a real one can between the copies of one sweep.
class TickingProcessor : public OpenProcessor
{
protected:
    void updateSweepStart(ZSweep &sweep) override { sweep.setStartTime(tick()); }
    void updateSweepFinish(ZSweep &sweep) override { sweep.setStopTime(tick()); }

private:
    QDateTime tick() { return QDateTime(QDate(2026, 12, 29), QTime(8, 16, 44)).addMSecs(++m_readings); }

    int m_readings = 0;
};

TEST(SweepTimes, AreOneForTheRecordedAndTheProcessedCopyOfASweep)
{
    ScriptedDevice device;
    TickingProcessor processor;
    QList<ZSweep> finished;
    QList<ZSweep> raw;
    QObject::connect(&processor, &ZSweepProcessor::sweepFinished, [&](const ZSweep &sweep) { finished << sweep; });
    QObject::connect(&processor, &ZSweepProcessor::rawSweepFinished, [&](const ZSweep &sweep) { raw << sweep; });
    processor.setDevice(&device);
    for (int i = 0; i < 3; ++i)
        device.playFinished({-80, -40, -80});

    ASSERT_THAT(finished, testing::SizeIs(3));
    ASSERT_THAT(raw, testing::SizeIs(3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(raw[i].startTime(), finished[i].startTime()) << i;
        EXPECT_EQ(raw[i].stopTime(), finished[i].stopTime()) << i;
        EXPECT_LT(finished[i].startTime(), finished[i].stopTime()) << i;
    }
}

} // namespace

#include "tst_processorsignals.moc"
