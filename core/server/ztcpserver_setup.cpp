// Reading the device's setup and announcing it to the clients.

#include "core/device/zmarviloxfamilies.h"
#include "core/server/zserverdebug_p.h"
#include "core/server/ztcpserver_p.h"

#include <QRegularExpression>

#include <utility>

namespace {

// Reads the variables of the served device's family and broadcasts them to the clients, together
// with facts about the device, as one setup line. initMarviloxEnvironment() picks the family,
// collects the values and hands them to the binding, and currentMarviloxSetupCompleted() then
// starts a requested sweep and sends the line. The binding holds what passes between the steps:
// whether it is bound, whether a reading is under way, the environment and the profile name.
// marviloxInit() has to mark the binding as bound before anything is read.
constexpr int ReadTimeoutMs = 500;
constexpr int FrequencyDecimals = 3;
// Fields are counted from 0 up to and including Comment. informationField() sends this many
// placeholders when the device gives no information.
constexpr int InformationFieldCount = MarviloxInfo::Comment + 1;

/// What is announced of the devices of one family.
struct Family
{
    // Goes only to the log. What the clients get is the class name of deviceClass.
    const char *name;
    const QMetaObject *deviceClass;
    /// In the order in which they are read.
    QVector<vid_t> variables;
};

// The first matching type wins, and a device that is none of V5, HFV4 and HF is treated as NF. The
// lists decide both what is read from the device and what the clients are told.
Family familyOf(const ZMarviloxDevice &device)
{
    using namespace SV;
    const QVector<vid_t> sweep = {StartFrequency,      StopFrequency,  SpanFrequency, CenterFrequency,
                                  ResolutionBandwidth, VideoBandwidth, SweepTime};
    const QVector<vid_t> accessories = {AntennaType, CableType};
    const QVector<vid_t> receiver = {UsbMeasurementData, RBWFrequencySteps, ReceiverConfiguration,
                                     DetectorMode,       DemodulatorMode,   Beep,
                                     AttenuationFactor};

    if (device.isDeviceType(MarviloxDeviceType::V5)) {
        const QVector<vid_t> own = {Preamplifier, SweepFrequencyPoints, UsbMeasurementData, RBWFrequencySteps,
                                    AttenuationFactor};
        return {"V5", &ZV5MarviloxDevice::staticMetaObject, sweep + own};
    }
    if (device.isDeviceType(MarviloxDeviceType::HFV4)) {
        const QVector<vid_t> own = {Preamplifier, EnableCache, SweepFrequencyPoints};
        // This makes 7 + 2 + 3 + 7 = 19 variables, each read on its own by
        // initMarviloxEnvironment().
        return {"HFv4", &ZHFV4MarviloxDevice::staticMetaObject, sweep + accessories + own + receiver};
    }
    if (device.isDeviceType(MarviloxDeviceType::HF))
        return {"HF", &ZHFMarviloxDevice::staticMetaObject, sweep + accessories + receiver};

    const QVector<vid_t> own = {AttenuationFactor, ReferenceLevel,     DisplayUnit,      RBWFrequencySteps, Sensor,
                                Dimension,         UsbMeasurementData, SampleProcessing, UnitScale};
    return {"NF", &ZNFMarviloxDevice::staticMetaObject, sweep + own};
}

/// The package has no escapes, and these texts come from clients and from the device.
QString withoutSeparators(QString text)
{
    // Each separator becomes one underscore: "Lab $1: hall" is sent as "Lab _1_ hall". A "$" left
    // in would begin a new field, and a line break would end the package.
    static const QRegularExpression separators(QStringLiteral("[$#:\r\n]"));
    return text.replace(separators, QStringLiteral("_"));
}

QString informationField(const ZMarviloxDevice &device)
{
    QStringList entries;
    for (const QString &entry : device.manufacturerInformation())
        entries.append(withoutSeparators(entry));
    // The field then still has its usual number of entries, each "na".
    if (entries.isEmpty())
        entries = QVector<QString>(InformationFieldCount, QStringLiteral("na")).toList();
    return entries.join(QLatin1Char(ZTcpPackage::ItemSeparator));
}

QString variableField(const QMap<vid_t, float> &environment)
{
    QStringList entries;
    // A QMap is walked in ascending order of its keys, so the pairs go out sorted by variable id
    // and not in the order in which they were read.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        entries.append(QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
    return entries.join(QLatin1Char(ZTcpPackage::ItemSeparator));
}

QString setupPackage(const ZMarviloxDevice &device, const QString &profileName, const QMap<vid_t, float> &environment)
{
    const QString calibratedMaximum = device.calibratedFrequencyMaximum().formatString(
        QStringLiteral("%1 %2"), device.frequencyUnit(), 0, 'f', FrequencyDecimals);
    // All seven texts are put in by a single arg() call, so a "%2" in a profile name stays as it
    // is. The closing line break ends the package.
    return QStringLiteral("%1:class:%2$features:%3$freqCalibrated:%4$info:%5$profile:%6$%7\n")
        .arg(QLatin1String(ZTcpPackage::DeviceSetup), QLatin1String(familyOf(device).deviceClass->className()),
             QString::number(device.features()), calibratedMaximum, informationField(device),
             withoutSeparators(profileName), variableField(environment));
}

} // namespace

QString ZTcpServer::profileName() const
{
    return d->binding.profileName();
}

void ZTcpServer::setProfileName(const QString &name)
{
    // Stored as given: separators are replaced only when setupPackage() writes the name.
    d->binding.setProfileName(name);
}

void ZTcpServer::triggerDeviceSetup()
{
    d->binding.triggerSetup();
}

void ZTcpServer::initMarviloxEnvironment()
{
    const QString where = QStringLiteral("void ZTcpServer::initMarviloxEnvironment()");
    // The reads below run the event loop, so a second call can arrive during the first. It gives
    // up, and the first goes on to announce the setup.
    if (d->binding.isReadingEnvironment()) {
        d->logs.eventLog().log(serverDebugLine(
            where, QStringLiteral("could not start initialization: server is already busy initializing")));
        return;
    }
    d->logs.eventLog().log(serverDebugLine(where, QStringLiteral("initMarviloxEnvironment")));
    // An announcement that was due for the last device would tell the clients of one that they cannot use yet.
    if (!d->binding.isBound())
        return;

    // Keeps the record valid across the reads, so that its released flag can be tested after each
    // of them.
    const ZDeviceHold served(d->binding.served(), this);
    const Family family = familyOf(*served->device);
    d->binding.beginReadingEnvironment();
    QMap<vid_t, float> environment;
    for (const vid_t vid : family.variables) {
        environment.insert(vid, served->device->getVariable(vid, ReadTimeoutMs));
        // The event loop has run. Once the device is released, this server may be gone too.
        if (served->released)
            return;
    }
    // Has to come before currentMarviloxSetupCompleted(), which builds the package from the
    // environment held by the binding.
    d->binding.finishReadingEnvironment(std::move(environment));

    d->logs.eventLog().logError(serverDebugLine(where, QStringLiteral("IS %1 DEVICE").arg(QLatin1String(family.name))));
    currentMarviloxSetupCompleted();
}

void ZTcpServer::currentMarviloxSetupCompleted()
{
    // Begun first, so that the announcement tells the state that the clients will find.
    if (d->binding.takeSweepStart()) {
        constexpr float Sweeping = 1.0F;
        device()->setSweeping(true);
        d->binding.updateEnvironment(SV::UsbMeasurementData, Sweeping);
    }
    broadCast(setupPackage(*device(), d->binding.profileName(), d->binding.environment()));
}
