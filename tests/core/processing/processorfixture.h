/*
 * Runs a sweep processor on a scripted device and collects what it emits, so that a test can play
 * levels and compare the lists. Values, raw sweeps and finished sweeps go to separate lists, in
 * the order of their signals. The fixtures differ in the device family that they pass down.
 */
#pragma once

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

/// A processor with the operations that a replay uses made public.
class OpenProcessor : public ZSweepProcessor
{
public:
    using ZSweepProcessor::cancelBoundaryChange;
    using ZSweepProcessor::finishRunningSweep;
    using ZSweepProcessor::processSweepData;
};

/// A processor that is bound to a scripted device, and what it has emitted.
struct ProcessorRig
{
    using Levels = ScriptedDevice::Levels;

    explicit ProcessorRig(MarviloxDeviceType family = MarviloxDeviceType::HFV4)
        : device(family)
    {
        // Connected before setDevice(), so that nothing emitted while the device is being attached
        // is missed.
        QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor,
                         [this](const ZSweep &sweep) { finished.append(sweep); });
        QObject::connect(&processor, &ZSweepProcessor::rawSweepFinished, &processor,
                         [this](const ZSweep &sweep) { raw.append(sweep); });
        QObject::connect(&processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), &processor,
                         [this](const ZMeasurementValue &value) { values.append(value); });
        processor.setDevice(&device);
    }

    static ZFrequency mhz(double megahertz) { return {megahertz, ZFrequency::MHz}; }
    static ZMeasurementValue dbm(double level, double megahertz) { return {level, ZUnit::Dbm, mhz(megahertz)}; }

    /// The same gain up to 10 GHz.
    static ZCalibrationData table(double gain)
    {
        ZCalibrationData data;
        // Equal gains at both ends make the frequency between them irrelevant, so a test can
        // reckon with one number.
        data.addLevel(mhz(0), gain);
        data.addLevel(mhz(10'000), gain);
        return data;
    }

    Levels levels(ZTrace::Id id) const { return levelsOf(processor.trace(id)); }

    // Declared before the processor and so destroyed after it, since the processor is given a
    // pointer to it.
    ScriptedDevice device;
    OpenProcessor processor;
    QList<ZSweep> finished;
    QList<ZSweep> raw;
    ZSweep::Points values;
};

class ProcessorTest : public testing::Test, public ProcessorRig
{
protected:
    using ProcessorRig::ProcessorRig;
};

class LowFrequencyProcessorTest : public ProcessorTest
{
protected:
    LowFrequencyProcessorTest()
        : ProcessorTest(MarviloxDeviceType::NF)
    {
    }
};
