#include "tests/core/processing/processorfixture.h"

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

    device.deliver({dbm(-1, 1200)});
    device.play({-80, -80, -80});
    device.playFinished({-90, -90, -90});
    EXPECT_EQ(log.take(), "rawMeasurementData "
                          "rawMeasurementData synchronizing rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData measurementData rawMeasurementData measurementData "
                          "rawMeasurementData traceAverageBufferStatus rawSweepFinished sweepFinished "
                          "rawSweepStarted sweepStarted measurementData "
                          "rawMeasurementData measurementData rawMeasurementData measurementData "
                          "rawMeasurementData traceAverageBufferStatus rawSweepFinished sweepFinished "
                          "rawSweepStarted sweepStarted measurementData");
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

} // namespace

#include "tst_processorsignals.moc"
