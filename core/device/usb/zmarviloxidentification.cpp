#include "core/device/usb/zmarviloxidentification.h"

#include "core/device/zfamilymarks_p.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmakerconstants.h"
#include "core/util/zwait.h"

#include <QEventLoop>

namespace {

constexpr int ProbeTimeoutMs = 2000;

} // namespace

ZMarviloxIdentification::ZMarviloxIdentification(QIODevice *io, QObject *parent)
    : ZMarviloxIdentification(new ZGenericMarviloxDevice(io, nullptr, MarviloxDeviceType::Unknown, false), parent)
{
    m_device->setParent(this);
}

ZMarviloxIdentification::ZMarviloxIdentification(ZGenericMarviloxDevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_loop(new QEventLoop(this))
{
}

MarviloxDeviceType ZMarviloxIdentification::identifyByVariable()
{
    if (!m_device || m_probing)
        return MarviloxDeviceType::Unknown;

    m_type = MarviloxDeviceType::Unknown;
    m_probing = true;
    const auto connection =
        connect(m_device, &ZMarviloxDevice::variableRead, this, &ZMarviloxIdentification::variableRead);
    m_device->getVariable(SV::AntennaGain);
    // Cached values are announced inside the call.
    if (m_probing)
        ZWait::run(*m_loop, ProbeTimeoutMs);
    disconnect(connection);
    m_probing = false;
    return m_type;
}

void ZMarviloxIdentification::variableRead(vid_t vid, float value)
{
    if (!m_probing)
        return;

    const bool answered = value >= 0;
    if (vid == SV::AntennaGain && answered)
        m_device->getVariable(SV::Preamplifier);
    else if (vid == SV::AntennaGain)
        conclude(MarviloxDeviceType::NF);
    else if (vid == SV::Preamplifier)
        conclude(answered ? MarviloxDeviceType::HFV4 : MarviloxDeviceType::HF);
    else
        conclude(MarviloxDeviceType::Unknown);
}

void ZMarviloxIdentification::conclude(MarviloxDeviceType type)
{
    m_type = type;
    m_probing = false;
    m_loop->quit();
}

MarviloxDeviceType ZMarviloxIdentification::identifyByInfo() const
{
    const ZMarviloxChipInformation chip = m_device ? m_device->chipinfo() : ZMarviloxChipInformation();
    if (chip.productId == MakerConstants::V4AnalyserPid)
        return MarviloxDeviceType::HFV4;
    if (chip.productId != MakerConstants::ClassicAnalyserPid)
        return MarviloxDeviceType::Unknown;

    return FamilyMarks::ofClassicAnalyser(chip.description);
}

#include "moc_zmarviloxidentification.cpp"
