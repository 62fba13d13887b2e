// The variables that begin with "MARVILOX_".

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "report/ztrtvariable.h"

#include <algorithm>

namespace {

// Ties the last word of a token name to the device variable behind it. findKnown() compares
// exactly, so the words must be in capitals, like the upper-cased names they are matched with.
struct NamedVariable
{
    const char *word;
    vid_t vid;
};

// Each of these has its own branch in setValueFromDevice(); a word added only here would count as
// a known name but never get a value.
constexpr const char *IdentityWords[] = {"DESCRIPTION", "SERIAL", "MODEL", "LABEL"};

constexpr NamedVariable Frequencies[] = {
    {"START", SV::StartFrequency},           {"STOP", SV::StopFrequency},
    {"CENTER", SV::CenterFrequency},         {"SPAN", SV::SpanFrequency},
    {"RESOLUTION", SV::ResolutionBandwidth}, {"VIDEO", SV::VideoBandwidth},
};

/// Detector, pulse and sensor are one variable of the device, whose meaning depends on the family.
constexpr NamedVariable Settings[] = {
    {"PREAMPLIFIER", SV::Preamplifier},
    {"DETECTOR", SV::DetectorMode},
    {"PULSE", SV::PulseMode},
    {"SENSOR", SV::Sensor},
    {"ATTENUATION", SV::AttenuationFactor},
    {"SAMPLETIME", SV::SweepTime},
    {"SAMPLEPOINTS", SV::SweepFrequencyPoints},
};

// Also the divisor that turns a sensor number into a column of Orientations, so the columns must
// follow the order of the sensor numbers.
constexpr int AxisCount = 3;
/// By the value of SV::Dimension and by axis; all three axes together have one text.
constexpr const char *Orientations[][AxisCount] = {
    {QT_TRANSLATE_NOOP("ZTrtVariable", "%1 X-axis"), QT_TRANSLATE_NOOP("ZTrtVariable", "%1 Y-axis"),
     QT_TRANSLATE_NOOP("ZTrtVariable", "%1 Z-axis")},
    {QT_TRANSLATE_NOOP("ZTrtVariable", "%1 2D XY-plane"), QT_TRANSLATE_NOOP("ZTrtVariable", "%1 2D YZ-plane"),
     QT_TRANSLATE_NOOP("ZTrtVariable", "%1 2D XZ-plane")},
};

/// Null when the table lacks the word, or the device the value.
template <size_t Size>
const NamedVariable *findKnown(const NamedVariable (&table)[Size], const QString &word, const ZMarviloxDevice &device)
{
    const auto *row = std::find_if(std::begin(table), std::end(table),
                                   [&word](const NamedVariable &named) { return word == QLatin1String(named.word); });
    // The end test comes first because row points past the table when the word is missing.
    return row != std::end(table) && device.cache()->value(row->vid) != UnknownVariableValue ? row : nullptr;
}

// Builds the list from the tables, so that a new row there is listed without further work. Six
// frequencies and seven settings make 13 numeric names; with the four identity words and the 13
// raw forms the list has 30 entries.
QStringList listDeviceVariableNames()
{
    QStringList numeric;
    for (const NamedVariable &frequency : Frequencies)
        numeric.append(QLatin1String("FREQUENCY_") + QLatin1String(frequency.word));
    for (const NamedVariable &setting : Settings)
        numeric.append(QLatin1String("SETTING_") + QLatin1String(setting.word));

    QStringList names(std::begin(IdentityWords), std::end(IdentityWords));
    names += numeric;
    // Only numeric names get a raw form; the identity words are texts with no number behind them.
    for (const QString &name : std::as_const(numeric))
        names.append(name + QLatin1Char('#'));
    return names;
}

// Expects the attenuation as a positive number, since the pattern itself adds the minus sign.
QString attenuationText(int attenuation)
{
    if (attenuation == 0)
        return ZTrtVariable::tr("off");
    return attenuation == AutomaticAttenuation ? ZTrtVariable::tr("auto") : QStringLiteral("-%1 dBm").arg(attenuation);
}

} // namespace

const QStringList &ZTrtVariable::deviceVariableNames()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QStringList names = listDeviceVariableNames();
    return names;
}

QMap<QString, ZTrtVariable *> ZTrtVariable::createDeviceVariables(ZMarviloxDevice *device, QObject *parent)
{
    QMap<QString, ZTrtVariable *> valued;
    for (const QString &name : deviceVariableNames()) {
        ZTrtVariable *variable = createVariable(QLatin1String("MARVILOX_") + name, parent);
        // The key includes the '#', which lets the raw and the readable form of one name stand
        // side by side. A variable without a value stays out of the map but remains a child of
        // parent, and is deleted with it.
        if (variable->setValueFromDevice(device))
            valued.insert(variable->tokenName(), variable);
    }
    return valued;
}

bool ZTrtVariable::setValueFromDevice(ZMarviloxDevice *device)
{
    // split() gives at least one word, so first() is valid even for an empty name.
    const QStringList words = m_name.toUpper().split(QLatin1Char('_'));
    if (words.first() != QLatin1String("MARVILOX"))
        return false;

    // The information list may end before the wanted field; that counts as no value.
    const auto setInformation = [this, device](MarviloxInfo::Field field) {
        const QStringList information = device->manufacturerInformation();
        return field < information.size() && setText(information.at(field));
    };

    // value(1) is an empty string when the name has one word, and then no branch matches.
    // "MARVILOX_FREQUENCY_START" gives three words, and the size tests below keep at(2) from
    // reading past a name such as "MARVILOX_FREQUENCY".
    const QString subject = words.value(1);
    if (subject == QLatin1String("FREQUENCY"))
        return words.size() > 2 && setValueFromDeviceFrequency(words.at(2), device);
    if (subject == QLatin1String("SETTING"))
        return words.size() > 2 && setValueFromDeviceSetting(words.at(2), device);
    // A recording that names no model leaves the template's default standing.
    if (subject == QLatin1String("DESCRIPTION"))
        return !device->chipinfo().description.isEmpty() && setText(device->chipinfo().description);
    if (subject == QLatin1String("SERIAL"))
        return setInformation(MarviloxInfo::SerialNumber);
    if (subject == QLatin1String("MODEL"))
        return setInformation(MarviloxInfo::Model);
    return subject == QLatin1String("LABEL") && setText(device->label());
}

bool ZTrtVariable::setValueFromDeviceFrequency(const QString &which, ZMarviloxDevice *device)
{
    const NamedVariable *known = findKnown(Frequencies, which, *device);
    if (!known)
        return false;
    // A garbled bandwidth of a recording is none, rather than 0 Hz; the replay says so.
    if (!device->cache()->isListedBandwidth(known->vid))
        return false;

    const ZFrequency frequency = device->cache()->frequency(known->vid);
    // setNumber() takes an int, so the choice between the raw and the readable form is made here.
    return setText(m_raw ? frequency.toString() : frequency.formatString());
}

bool ZTrtVariable::setValueFromDeviceSetting(const QString &which, ZMarviloxDevice *device)
{
    const NamedVariable *known = findKnown(Settings, which, *device);
    if (!known)
        return false;

    // findKnown() has already ruled out UnknownVariableValue for this variable.
    const float value = device->cache()->value(known->vid);
    const int number = variableToInt(value);
    const bool on = value > 0;
    // These four mean the same for each family. The detector, pulse and sensor words leave the
    // switch, and the family alone decides their text: "MARVILOX_SETTING_DETECTOR" on an NF device
    // gives the sensor.
    switch (known->vid) {
    case SV::Preamplifier:
        return setText(stateValue(on));
    case SV::AttenuationFactor:
        return setNumber(number, attenuationText(number));
    case SV::SweepTime:
        return setNumber(number, QStringLiteral("%1 ms").arg(number));
    case SV::SweepFrequencyPoints:
        return setNumber(number, QStringLiteral("%1 (min)").arg(number));
    default:
        break;
    }

    if (device->isDeviceType(MarviloxDeviceType::NF))
        return setValueFromSensor(number, variableToInt(device->cache()->value(SV::Dimension)));
    // The raw form is the state and not the reading: a value of 2 gives "1".
    if (device->isDeviceType(MarviloxDeviceType::HFV4))
        return setNumber(int(on), on ? tr("Min/Max") : tr("RMS"));
    return device->isDeviceType(MarviloxDeviceType::HF) && setText(stateValue(on));
}

bool ZTrtVariable::setValueFromSensor(int sensor, int dimension)
{
    // This comes before the range test, so a sensor number that has no text still gives a raw
    // value.
    if (m_raw)
        return setText(QString::number(sensor));

    const int allAxes = int(ThreeDimensions);
    // Guards the index into Orientations, which needs a row for each dimension below allAxes.
    // findKnown() has checked the sensor for the unknown value, but not the dimension.
    if (sensor < ZSensor::MagneticX || sensor > ZSensor::Analog || dimension < 0 || dimension > allAxes)
        return false;
    if (sensor == ZSensor::ElectricField)
        return setText(tr("electric"));
    if (sensor == ZSensor::Analog)
        return setText(tr("analog"));

    const QString field = ZSensor::isStatic(sensor) ? tr("static") : tr("magnetic");
    // With dimension 1 and a sensor number that leaves 2 when divided by 3, the pattern is "%1 2D
    // XZ-plane", and a static field gives "static 2D XZ-plane" before translation. tr() finds the
    // table's texts because they are marked with this class as context.
    const QString pattern =
        dimension == allAxes ? QStringLiteral("%1 3D") : tr(Orientations[dimension][sensor % AxisCount]);
    return setText(pattern.arg(field));
}
