#pragma once

#include "core/device/zbandwidthtables.h"
#include "core/device/zmarviloxtypes.h"
#include "core/device/zvariables.h"
#include "core/types/zunits.h"
#include "core/zmarviloxglobal.h"

#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

/// A detection of the family by the variables that the analyser answers: its result once there is
/// one, and the wait for it.
struct FamilyProbe
{
    std::optional<MarviloxDeviceType> result;
    QEventLoop loop;
};

/// The family that a device is set to, with the variables and bandwidths that come with it, and
/// the unit that its values are measured in; and the detection of the family, while one runs.
class ZMARVILOX_EXPORT ZDeviceFamily
{
public:
    /// What an answered read means to the detection of the family.
    enum class ProbeStep {
        PassOn,          ///< The answer goes on to the device's receivers.
        AskPreamplifier, ///< The detection keeps the answer to itself, and needs SV::Preamplifier next.
    };

    /// Selects the variables and bandwidths of \a type. The unit stays as it was.
    void select(MarviloxDeviceType type);

    MarviloxDeviceType type() const { return m_type; }
    const QMap<QString, vid_t> &variables() const { return m_variables; }
    const QList<rbwsetup> &bandwidths() const { return m_bandwidths; }
    const emu_entry *measureUnit() const { return m_measureUnit; }

    /// Measures from now on in the unit of the ZSensor::Code \a sensor.
    void followSensor(int sensor);

    /// Lets \a probe take the answers that follow, in place of any probe before it, until it has a
    /// result or endProbe(). It must be ended before it dies.
    void startProbe(FamilyProbe *probe);
    void endProbe();
    bool isProbing() const { return m_probe != nullptr; }

    /// Takes in the answer \a value to a read of \a vid. Only the high-frequency families answer for
    /// an antenna gain, and only the later ones for a preamplifier; a negative value is a refusal.
    /// A result ends the probe and its wait.
    ProbeStep takeProbeAnswer(vid_t vid, float value);

private:
    MarviloxDeviceType m_type = MarviloxDeviceType::Unknown;
    QMap<QString, vid_t> m_variables;
    QList<rbwsetup> m_bandwidths;
    const emu_entry *m_measureUnit = emu_find(ZUnit::Dbm);
    FamilyProbe *m_probe = nullptr;
};
