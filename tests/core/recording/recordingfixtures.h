/*
 * Builds small sweeps, calibration tables and recordings with fixed times and places, and takes
 * sweeps apart into plain lists of numbers that a test can compare. The sweeps share one noon as
 * their origin, so their times can be worked out by hand.
 */
#pragma once

#include "core/recording/tdr/ztdrdocument.h"
#include "tests/support/testutil.h"

#include <QFile>

#include <memory>

/// \a ms milliseconds after noon on 1 March 2024, local time.
inline QDateTime afterNoon(qint64 ms)
{
    return QDateTime(QDate(2024, 3, 1), QTime(12, 0)).addMSecs(ms);
}

/// A sweep in dBm from \a start in steps of \a step hertz. It takes 300 ms, from \a second seconds after noon.
inline ZSweep makeSweep(const QVector<double> &levels, int second = 0, qint64 start = 900'000'000,
                        qint64 step = 50'000'000)
{
    ZSweep sweep;
    // With the defaults, three levels lie at 900, 950 and 1000 MHz.
    for (int i = 0; i < levels.size(); ++i)
        sweep.append(ZMeasurementValue(levels[i], ZUnit::Dbm, ZFrequency(start + i * step, ZFrequency::Hz), 10 * i));
    sweep.setStartTime(afterNoon(1000 * second));
    sweep.setStopTime(afterNoon(1000 * second + 300));
    return sweep;
}

// Works on its own copy, so one sweep can be placed at several latitudes.
inline ZSweep at(double latitude, ZSweep sweep)
{
    ZGeoData position;
    position.time = QDateTime(QDate(2024, 3, 1), QTime(11, 0), Qt::UTC);
    position.latitude = latitude;
    position.longitude = 1130;
    sweep.setGeoData(position);
    return sweep;
}

template <typename Field>
QVector<double> collect(const ZSweep &sweep, Field ZMeasurementValue::*field)
{
    QVector<double> values;
    for (const ZMeasurementValue &point : sweep)
        values.append(point.*field);
    return values;
}

inline QVector<double> levels(const ZSweep &sweep)
{
    return collect(sweep, &ZMeasurementValue::value);
}

// Does not go through collect(), as the frequency needs converting to a number first.
inline QVector<double> hertz(const ZSweep &sweep)
{
    QVector<double> values;
    for (const ZMeasurementValue &point : sweep)
        values.append(point.frequency.floatValue());
    return values;
}

inline ZCalibrationData flatTable(const QString &label, double gain)
{
    ZCalibrationData table;
    table.setLabel(label);
    // Equal gains at both ends keep the table level in between.
    table.addLevel(ZFrequency(1, ZFrequency::MHz), gain);
    table.addLevel(ZFrequency(9, ZFrequency::GHz), gain);
    return table;
}

// Takes the bytes by value because fromXml() wants a pointer to them. The caller owns the
// document, and a null result arrives as an empty pointer.
inline std::unique_ptr<ZTdrDocument> openRecording(QByteArray xml, bool fragment = false)
{
    return std::unique_ptr<ZTdrDocument>(ZTdrDocument::fromXml(&xml, fragment));
}
