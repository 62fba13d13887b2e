#pragma once

#include "core/device/zgenericmarviloxdevice.h"
#include "core/types/zsweep.h"

#include <QMap>
#include <QVector>

/// An analyser that measures exactly what the test tells it to, inside the call and without an event loop.
///
///     ScriptedDevice device;
///     ZSweepProcessor processor;
///     processor.setDevice(&device);
///     device.playFinished({-80, -40, -80}); // At 900, 950 and 1000 MHz; sweepFinished() has been emitted.
///
/// It has the tables and units of a real family, and starts with every variable cached: the range is 900 to 1000 in
/// the family's unit (MHz, or kHz for NF), the bandwidths are at position 2, and the rest is 0. It delivers whether or
/// not it is sweeping.
class ScriptedDevice : public ZGenericMarviloxDevice
{
public:
    using Levels = QVector<double>;
    using Write = QPair<vid_t, float>;

    explicit ScriptedDevice(MarviloxDeviceType family = MarviloxDeviceType::HFV4, QObject *parent = nullptr);

    /// Set it before binding a processor, to spare the boundary change. Equal bounds select the time domain.
    void setRange(const ZFrequency &start, const ZFrequency &stop);

    /// \a levels in the unit and with the sensor code of the device, spread evenly from start to stop.
    ZSweep sweepOf(const Levels &levels) const;
    /// Buffers the values and announces them with one signal.
    void deliver(const ZSweep::Points &values);
    /// Delivers sweepOf(levels). A processor finishes that sweep only when the next one begins.
    void play(const Levels &levels);
    /// Like play(), and then makes a processor finish the sweep by repeating its first value. The next sweep
    /// overwrites that value. Not for the time domain.
    void playFinished(const Levels &levels);
    /// Like play(), with three values for each point, as after writing 2 to SV::Dimension of an NF device.
    void playAxes(const Levels &x, const Levels &y, const Levels &z);

    /// Makes isDeviceType() true for \a kind too, such as MarviloxDeviceType::Network.
    void pretendToBe(MarviloxDeviceType kind) { m_kind = kind; }
    void setSignalFactor(float factor) { m_signalFactor = factor; }
    /// While off, getVariable() is noted but not answered.
    void setAnswering(bool answering) { m_answering = answering; }

    /// What the device has been asked to do since it was made, or since forgetCalls().
    QList<vid_t> reads() const { return m_reads; }
    QList<Write> writes() const { return m_writes; }
    int sweepResets() const { return m_sweepResets; }
    void forgetCalls();

    const emu_entry *measureUnit() const override;
    int readData(ZMeasurementValue *values, int maxCount) override;
    void resetSweep() override { ++m_sweepResets; }
    void setSweeping(bool enabled) override { setVariable(SV::UsbMeasurementData, enabled ? 1.0f : 0.0f); }
    bool isInitialized() const override { return true; }
    void getVariable(vid_t vid) override;
    float getVariable(vid_t vid, int timeoutMs) override;
    void setVariable(vid_t vid, float value) override;
    bool isDeviceType(MarviloxDeviceType type) const override;
    float signalFactor() const override { return m_signalFactor; }

private:
    void keepRangeConsistent(vid_t written);

    QMap<vid_t, float> m_values;
    ZSweep::Points m_buffer;
    int m_readPosition = 0;
    MarviloxDeviceType m_kind = MarviloxDeviceType::Any;
    float m_signalFactor = 1.0f;
    bool m_answering = true;
    QList<vid_t> m_reads;
    QList<Write> m_writes;
    int m_sweepResets = 0;
};

/// The levels of \a points, for comparing a trace with what was played.
ScriptedDevice::Levels levelsOf(const ZSweep::Points &points);
ScriptedDevice::Levels levelsOf(const QList<ZMeasurementValue> &points);
