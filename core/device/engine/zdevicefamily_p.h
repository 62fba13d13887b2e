#pragma once

#include "core/device/zbandwidthtables.h"
#include "core/device/zmarviloxtypes.h"
#include "core/device/zvariables.h"
#include "core/types/zunits.h"

#include <QList>
#include <QMap>
#include <QString>

/// The family that a device is set to, with the variables and bandwidths that come with it, and
/// the unit that its values are measured in.
class ZDeviceFamily
{
public:
    /// Selects the variables and bandwidths of \a type. The unit stays as it was.
    void select(MarviloxDeviceType type);

    MarviloxDeviceType type() const { return m_type; }
    const QMap<QString, vid_t> &variables() const { return m_variables; }
    const QList<rbwsetup> &bandwidths() const { return m_bandwidths; }
    const emu_entry *measureUnit() const { return m_measureUnit; }

    /// Measures from now on in the unit of the ZSensor::Code \a sensor.
    void followSensor(int sensor);

private:
    MarviloxDeviceType m_type = MarviloxDeviceType::Unknown;
    QMap<QString, vid_t> m_variables;
    QList<rbwsetup> m_bandwidths;
    const emu_entry *m_measureUnit = emu_find(ZUnit::Dbm);
};
