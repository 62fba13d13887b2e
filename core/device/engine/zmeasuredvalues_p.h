#pragma once

#include "core/device/zmarviloxprotocol.h"
#include "core/types/zmeasurementvalue.h"
#include "core/zmarviloxglobal.h"

#include <deque>

/// The measured values that the analyser has sent and nobody has read yet.
///
/// Their time stamps increase strictly, across all devices of the process. Until a value is
/// calibrated, its antennaGain holds its height above the noise floor: above the higher of the floor
/// that the analyser sends with it and the device's zero level.
class ZMARVILOX_EXPORT ZMeasuredValues
{
public:
    using FieldReader = MarviloxProtocol::FieldReader;

    /// The fields of a UST_AMPFREQDAT frame: a level in dBm.
    void appendAmplitude(FieldReader fields, double zeroLevel);
    /// The fields of a UST_PHYFREQDAT frame: a value in the unit of its sensor.
    void appendPhysical(FieldReader fields, double zeroLevel);

    /// Moves up to \a maxCount of the oldest values to \a values, and tells how many.
    int take(ZMeasurementValue *values, int maxCount);
    void clear();

private:
    void append(ZMeasurementValue value, float floor, double zeroLevel);

    std::deque<ZMeasurementValue> m_values;
};
