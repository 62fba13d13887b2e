/*
 * Derives the variables and bandwidths from a device type, and detects the type from the answers
 * to two reads. The probe belongs to the caller: takeProbeAnswer() stores the result in it, quits
 * its loop and lets go of it. The result changes nothing here until select() is called with it.
 */
#include "core/device/engine/zdevicefamily_p.h"

#include "core/device/zgenericmarviloxdevice.h"

namespace {

/// The rows of HF_RBW_TABLE that analysers before the fourth generation have.
constexpr int ClassicHFBandwidthCount = 5;

} // namespace

void ZDeviceFamily::select(MarviloxDeviceType type)
{
    using Type = MarviloxDeviceType;

    m_variables.clear();
    for (int index = 0; const device_variable_desc *row = get_vardesc(index); ++index) {
        if (row->existsOn(type))
            m_variables.insert(QLatin1String(row->name), row->id);
    }
    m_type = type;

    if (type == Type::NF)
        m_bandwidths = QList<rbwsetup>(NF_RBW_TABLE.begin(), NF_RBW_TABLE.end());
    else if (type == Type::HFV4 || type == Type::V5)
        m_bandwidths = QList<rbwsetup>(HF_RBW_TABLE.begin(), HF_RBW_TABLE.end());
    else
        m_bandwidths = QList<rbwsetup>(HF_RBW_TABLE.begin(), HF_RBW_TABLE.begin() + ClassicHFBandwidthCount);
}

void ZDeviceFamily::followSensor(int sensor)
{
    m_measureUnit = ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(sensor);
}

void ZDeviceFamily::startProbe(FamilyProbe *probe)
{
    m_probe = probe;
}

void ZDeviceFamily::endProbe()
{
    m_probe = nullptr;
}

ZDeviceFamily::ProbeStep ZDeviceFamily::takeProbeAnswer(vid_t vid, float value)
{
    using Type = MarviloxDeviceType;

    if (!m_probe)
        return ProbeStep::PassOn;
    const bool refused = value < 0.0F;
    // A gain of 0 or more rules out NF, and the preamplifier then decides: 1 gives HFV4, -1 gives
    // HF. A gain of -1 gives NF at once.
    if (vid == SV::AntennaGain && !refused)
        return ProbeStep::AskPreamplifier;

    if (vid == SV::AntennaGain || vid == SV::Preamplifier) {
        if (vid == SV::AntennaGain)
            m_probe->result = Type::NF;
        else
            m_probe->result = refused ? Type::HF : Type::HFV4;
        m_probe->loop.quit();
        // From here on answers pass on untouched, and the caller may destroy its probe.
        m_probe = nullptr;
    }
    return ProbeStep::PassOn;
}
