/*
 * Puts a private copy of the variable values in front of a shared analyser and decides for each
 * request whether that copy or the master answers. Switching on fills gaps in the copy from the
 * master's cache, writes the settings that differ and holds them in pendingWrites until they are
 * confirmed; only then do variables and readings pass through. What the master reports comes back
 * through the connections made in setMaster(), and the slots for variables and measurements check
 * the same state. A write can be confirmed inside the call, so the state has to be set before it
 * is sent.
 */
#include "core/device/virtual/zswitchdevice.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zsimulatedsettings_p.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/util/zconnectiongroup.h"

#include <QPointer>
#include <QSet>

using ZSimulatedSettings::Values;

namespace {

// The upper limit reported without a master; the minimum and the calibrated maximum are then a
// default ZFrequency.
constexpr ZFrequency MasterlessMaximum(30, ZFrequency::GHz);

/// Centre and span follow from start and stop, so a switch leaves them out.
bool isDerived(vid_t vid)
{
    return vid == SV::CenterFrequency || vid == SV::SpanFrequency;
}

/// Not a read-out, and not an action such as a beep or the start of a program.
bool isRestorable(const QString &name)
{
    // A name without a description gives null and counts as not restorable.
    const device_variable_desc *row = find_vardesc(name.toLatin1().constData());
    return row && row->hasFlag(device_variable_desc::Readable) && row->hasFlag(device_variable_desc::Writable);
}

} // namespace

class ZSwitchDevicePrivate
{
public:
    explicit ZSwitchDevicePrivate(ZSwitchDevice *q)
        : q(q)
    {
    }

    // Null while the proxy is off, while writes are pending and when there is no master, so
    // callers need one check before they fall back to the proxy's own copy.
    ZMarviloxDevice *activeMaster() const { return q->isActive() ? master.data() : nullptr; }
    QList<ZSwitchDevice *> proxiesOfMaster() const;

    float value(vid_t vid) const { return values.value(vid, UnknownVariableValue); }
    void storeReadValue(vid_t vid, float value);
    void adopt(vid_t vid, float masterValue);

    Values differingSettings();
    void switchOn();
    void switchOff();

    ZSwitchDevice *const q;
    // Becomes null by itself when the master is destroyed.
    QPointer<ZMarviloxDevice> master;
    ZConnectionGroup masterConnections;
    bool on = false;
    bool sweeping = false;
    /// Holds only what is known.
    Values values;
    /// Written when the proxy was switched on, and not confirmed yet.
    QSet<vid_t> pendingWrites;
};

QList<ZSwitchDevice *> ZSwitchDevicePrivate::proxiesOfMaster() const
{
    // Proxies are found as children of the master, so this relies on setMaster() making the master
    // the parent.
    return master ? master->findChildren<ZSwitchDevice *>() : QList<ZSwitchDevice *>();
}

void ZSwitchDevicePrivate::storeReadValue(vid_t vid, float value)
{
    // An unknown value is removed instead of stored, so that contains() means "known" to the code
    // that compares settings.
    if (value == UnknownVariableValue)
        values.remove(vid);
    else
        values.insert(vid, value);
}

/// Takes a value over without announcing it. The proxy's cache may hold an earlier answer, so it has to ask again.
void ZSwitchDevicePrivate::adopt(vid_t vid, float masterValue)
{
    // An unknown master value must not erase one that the proxy knows, and an equal one leaves the
    // cache valid.
    if (masterValue == UnknownVariableValue || masterValue == value(vid))
        return;
    values.insert(vid, masterValue);
    q->cache()->invalidate(vid);
}

Values ZSwitchDevicePrivate::differingSettings()
{
    Values settings;
    const QMap<QString, vid_t> variables = master->variables();
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        const vid_t vid = it.value();
        // A proxy with start 900 in front of a master whose cache says 800 gets 900 into the
        // result. Variables that the copy does not know are left out, so nothing unknown is ever
        // written.
        if (values.contains(vid) && !isDerived(vid) && isRestorable(it.key())
            && master->cache()->value(vid) != value(vid))
            settings.insert(vid, value(vid));
    }
    return settings;
}

void ZSwitchDevicePrivate::switchOn()
{
    // A master may answer inside the call. Its old values must not be taken for the proxy's own while they are
    // compared, and its first confirmation has to find all the others pending.
    on = false;
    for (const vid_t vid : master->variables().values()) {
        // Known values are the proxy's own settings and must survive the switch; only the gaps are
        // filled from the master.
        if (values.contains(vid))
            continue;
        q->cache()->invalidate(vid);
        if (!isDerived(vid))
            adopt(vid, master->cache()->value(vid));
    }
    const Values settings = differingSettings();
    // With no differing settings this set is empty, and the proxy is active as soon as the flag is
    // set.
    pendingWrites = QSet<vid_t>(settings.keyBegin(), settings.keyEnd());
    on = true;

    // A write can run code that destroys the master or gives the proxy another one. The loop
    // therefore uses only local copies and stops when its target is gone.
    const QPointer<ZMarviloxDevice> target = master;
    for (auto it = settings.begin(); it != settings.end() && target; ++it)
        target->setVariable(it.key(), it.value());
}

void ZSwitchDevicePrivate::switchOff()
{
    // The proxy goes on from the state in which it leaves the analyser. Values that the master's
    // cache does not know stay as they were in the copy.
    for (const vid_t vid : master->variables().values()) {
        if (!isDerived(vid))
            adopt(vid, master->cache()->value(vid));
    }
    on = false;
}

ZSwitchDevice::ZSwitchDevice(ZMarviloxDevice *master)
    : ZStandInDevice(master)
    , d(std::make_unique<ZSwitchDevicePrivate>(this))
{
    setMaster(master);
}

ZSwitchDevice::~ZSwitchDevice() = default;

ZMarviloxDevice *ZSwitchDevice::master() const
{
    return d->master;
}

const ZMarviloxDevice *ZSwitchDevice::describedDevice() const
{
    return d->master;
}

bool ZSwitchDevice::isActive() const
{
    // Without a master nothing can be pending, so the flag alone decides.
    return d->on && d->pendingWrites.isEmpty();
}

QList<ZSwitchDevice *> ZSwitchDevice::siblings() const
{
    QList<ZSwitchDevice *> proxies = d->proxiesOfMaster();
    // A proxy that has been given another parent is not found in the list and has no siblings.
    return proxies.removeOne(d->q) ? proxies : QList<ZSwitchDevice *>();
}

void ZSwitchDevice::setMaster(ZMarviloxDevice *device)
{
    // Proxies never form a chain: the master of a proxy was resolved here as well, so one step is
    // enough. Passing a proxy to itself yields its present master and changes nothing.
    if (const auto *proxy = qobject_cast<ZSwitchDevice *>(device))
        device = proxy->master();
    if (device == d->master)
        return;

    d->masterConnections.clear();
    d->master = device;
    // The writes of switching on went to the old master, which will not confirm them for the new one.
    d->pendingWrites.clear();
    // Besides ownership, this puts the proxy among the children that siblings() and label()
    // search.
    setParent(device);
    if (!device) {
        emit masterChanged();
        return;
    }

    // Only variables of the new master are replaced or removed. Others may stay in the copy, but
    // differingSettings() goes by the master's variables and does not write them.
    for (const vid_t vid : device->variables().values())
        d->storeReadValue(vid, device->cache()->value(vid));
    cache()->clear();

    using Device = ZMarviloxDevice;
    // Errors and file results are forwarded in every state, so a proxy also passes on the answers
    // to requests of its siblings. Measurements and variables go through slots that depend on the
    // state.
    d->masterConnections << connect(device, &Device::error, this, &Device::error)
                         << connect(device, &Device::fileDeleteFinished, this, &Device::fileDeleteFinished)
                         << connect(device, &Device::fileReadFinished, this, &Device::fileReadFinished)
                         << connect(device, &Device::fileWriteFinished, this, &Device::fileWriteFinished)
                         << connect(device, &Device::gpsDeviceChanged, this, &Device::gpsDeviceChanged)
                         << connect(device, &Device::measurementData, this, &ZSwitchDevice::onMeasurementData)
                         << connect(device, &Device::variableRead, this, &ZSwitchDevice::onVariableRead)
                         << connect(device, &Device::variableWritten, this, &ZSwitchDevice::onVariableWritten);

    // Setting the master sweeping may run code that destroys this proxy, and then no signal may be
    // emitted.
    const QPointer<ZSwitchDevice> self = this;
    if (isActive() && d->sweeping)
        device->setSweeping(true);
    if (self)
        emit masterChanged();
}

void ZSwitchDevice::setActive(bool state)
{
    if (isActive() == state)
        return;

    // There is nothing to compare or write without a master, so the flag changes at once.
    if (!d->master)
        d->on = state;
    else if (state)
        d->switchOn();
    else
        d->switchOff();
}

void ZSwitchDevice::getVariable(vid_t vid)
{
    if (vid == SV::UsbMeasurementData)
        emit variableRead(vid, d->sweeping ? 1.0F : 0.0F);

    if (ZMarviloxDevice *master = d->activeMaster())
        master->getVariable(vid);
    else
        emitVariableRead(vid, d->value(vid));
}

float ZSwitchDevice::getVariable(vid_t vid, int timeoutMs)
{
    const bool isSweepingFlag = vid == SV::UsbMeasurementData;
    if (ZMarviloxDevice *master = d->activeMaster(); master && !isSweepingFlag) {
        // The proxy may be destroyed while the master waits for the answer. The value is still
        // returned then, but no member is touched.
        const QPointer<ZSwitchDevice> self = this;
        const float value = master->getVariable(vid, timeoutMs);
        if (self)
            d->storeReadValue(vid, value);
        return value;
    }

    const float value = isSweepingFlag ? float(d->sweeping) : d->value(vid);
    emitVariableRead(vid, value);
    return value;
}

void ZSwitchDevice::setVariable(vid_t vid, float value)
{
    // Stored before it is sent, because onVariableWritten() compares a confirmation with the copy
    // and may run inside the call.
    d->values.insert(vid, value);
    // With start 900 known, setting stop to 1100 also changes span to 200 and centre to 1000.
    ZSimulatedSettings::linkRange(d->values, vid);

    if (ZMarviloxDevice *master = d->activeMaster())
        master->setVariable(vid, value);
    else
        emitVariableWritten(vid, value);
}

void ZSwitchDevice::onMeasurementData()
{
    if (d->on)
        emit measurementData();
}

void ZSwitchDevice::onVariableRead(vid_t vid, float data)
{
    // While a write is pending, the master still answers with the value of whoever used it before.
    if (!d->on || vid == SV::UsbMeasurementData || d->pendingWrites.contains(vid))
        return;

    // An active proxy stores and announces the answer. One that still waits for confirmations
    // takes over other variables silently, and leaves centre and span alone.
    if (isActive()) {
        d->storeReadValue(vid, data);
        emitVariableRead(vid, data);
    } else if (!isDerived(vid)) {
        d->adopt(vid, data);
    }
}

void ZSwitchDevice::onVariableWritten(vid_t vid, float data)
{
    if (!d->on)
        return;

    // A refusal also ends the wait, so one rejected setting does not keep the proxy from becoming
    // active.
    d->pendingWrites.remove(vid);
    const bool refused = data == UnknownVariableValue && d->value(vid) != UnknownVariableValue;
    const QPointer<ZSwitchDevice> self = this;
    // Of three pending writes the first two are confirmed silently; the third makes the proxy
    // active and is announced.
    if (isActive() && vid != SV::UsbMeasurementData)
        emitVariableWritten(vid, data);

    // The master still has its earlier value, so the cache has to ask for it.
    if (self && refused)
        cache()->invalidate(vid);
}

int ZSwitchDevice::readData(ZMeasurementValue *values, int maxCount)
{
    ZMarviloxDevice *master = d->activeMaster();
    return master ? master->readData(values, maxCount) : 0;
}

void ZSwitchDevice::purge(bool rx, bool tx)
{
    if (d->master && d->on)
        d->master->purge(rx, tx);
}

void ZSwitchDevice::resetSweep()
{
    if (d->master && d->on)
        d->master->resetSweep();
}

void ZSwitchDevice::setSweeping(bool enabled)
{
    d->sweeping = enabled;
    if (ZMarviloxDevice *master = d->activeMaster())
        master->setSweeping(enabled);
    emit sweeping(enabled);
}

bool ZSwitchDevice::isSweeping() const
{
    return d->sweeping;
}

void ZSwitchDevice::deleteFile(quint16 fileId)
{
    if (d->master)
        d->master->deleteFile(fileId);
}

void ZSwitchDevice::readFile(quint16 fileId)
{
    if (d->master)
        d->master->readFile(fileId);
}

void ZSwitchDevice::writeFile(quint16 fileId, const QByteArray &data)
{
    if (d->master)
        d->master->writeFile(fileId, data);
}

QString ZSwitchDevice::label() const
{
    if (!d->master)
        return QStringLiteral("<invalid>");

    // The number follows the order of the master's children, so it can change when an earlier
    // proxy leaves.
    const int position = d->proxiesOfMaster().indexOf(d->q);
    if (position < 0)
        return QStringLiteral("<invalid> %1").arg(d->master->label());
    return QStringLiteral("[%1] %2").arg(QString::number(position + 1), d->master->label());
}

bool ZSwitchDevice::isDeviceType(MarviloxDeviceType type) const
{
    // True for the proxy's own type and for those of its master, so a match does not tell which of
    // the two was meant.
    return type == MarviloxDeviceType::Switch || (d->master && d->master->isDeviceType(type));
}

ZMarviloxChipInformation ZSwitchDevice::chipinfo() const
{
    if (d->master)
        return d->master->chipinfo();

    ZMarviloxChipInformation info;
    info.index = 0;
    info.vendorId = MakerConstants::UsbVendorId;
    info.productId = MakerConstants::ClassicAnalyserPid;
    info.kind = ZMarviloxChipInformation::Analyser;
    return info;
}

QString ZSwitchDevice::broadbandOptionName() const
{
    return d->master ? d->master->broadbandOptionName() : featureNumber(ZMarviloxFeature::BroadbandPowermeter);
}

bool ZSwitchDevice::isInitialized() const
{
    return d->master && d->master->isInitialized();
}

ZFrequency ZSwitchDevice::calibratedFrequencyMaximum() const
{
    return d->master ? d->master->calibratedFrequencyMaximum() : ZFrequency();
}

ZFrequency ZSwitchDevice::minimumDeviceFrequency() const
{
    return d->master ? d->master->minimumDeviceFrequency() : ZFrequency();
}

ZFrequency ZSwitchDevice::maximumDeviceFrequency() const
{
    return d->master ? d->master->maximumDeviceFrequency() : MasterlessMaximum;
}

QStringList ZSwitchDevice::manufacturerInformation() const
{
    return d->master ? d->master->manufacturerInformation() : QStringList();
}

quint16 ZSwitchDevice::features() const
{
    return d->master ? d->master->features() : 0;
}

#include "moc_zswitchdevice.cpp"
