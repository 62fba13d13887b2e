/*
 * Gives each test fresh calibration data and builds flat sweeps and tables for it, so that a test
 * adds its components first and then calls updateAll() before it reads offsets.
 */
#pragma once

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "tests/support/testutil.h"

/// A level calibration with an empty matrix, and short ways to give it components.
class LevelCalibration : public testing::Test
{
protected:
    using Data = ZLevelCalibrationData;

    LevelCalibration() { data.init(); }

    static ZFrequency mhz(double megahertz) { return {megahertz, ZFrequency::MHz}; }

    static ZSweep flat(double fromMHz, double toMHz, double level, quint8 unit = ZUnit::Dbm)
    {
        return ZSweep(ZSweep::Points{{level, unit, mhz(fromMHz)}, {level, unit, mhz(toMHz)}});
    }

    static ZCalibrationData flatTable(double fromMHz, double toMHz, double gain)
    {
        ZCalibrationData table;
        table.addLevel(mhz(fromMHz), gain);
        table.addLevel(mhz(toMHz), gain);
        return table;
    }

    // The pair asks for the offset truth minus measured: -50 against -48 gives +2 dB in the rows
    // it covers.
    void addFlatPair(double fromMHz, double toMHz, double measured, double truth)
    {
        data.addSweepPair(flat(fromMHz, toMHz, measured), flat(fromMHz, toMHz, truth));
    }

    void updateAll() { data.update(0, Data::MAX_FREQ_INDEX); }

    Data data;
};
