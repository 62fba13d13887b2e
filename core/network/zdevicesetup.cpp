/*
 * Reads a device setup line: parse() cuts it into sections, keeps the last as the variables and
 * passes the others to assign() as key and value. Members whose key is absent keep their defaults.
 */
#include "core/network/zdevicesetup_p.h"

#include "core/network/ztcpprotocols.h"

using namespace ZTcpPackage;

namespace {

void assign(ZDeviceSetup &setup, const QString &key, const QString &value)
{
    const auto is = [&](const char *name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    if (is("class"))
        setup.className = value;
    else if (is("features"))
        setup.features = quint16(value.toUInt());
    else if (is("freqCalibrated"))
        setup.calibratedMaximum = ZFrequency(value);
    else if (is("info"))
        setup.information = value.split(QLatin1Char(ItemSeparator));
    else if (is("profile"))
        setup.profileId = value;
}

} // namespace

ZDeviceSetup ZDeviceSetup::parse(const QString &line)
{
    // The 1 skips the colon after the keyword, which is not checked.
    QStringList sections = line.mid(QLatin1String(DeviceSetup).size() + 1).split(QLatin1Char(SectionSeparator));

    ZDeviceSetup setup;
    // Even an empty text splits into one section, so there is one to take.
    setup.variables = sections.takeLast().split(QLatin1Char(ItemSeparator));
    for (const QString &section : qAsConst(sections)) {
        // Profile ids and information texts can hold further colons.
        const int separator = section.indexOf(QLatin1Char(FieldSeparator));
        if (separator >= 0)
            assign(setup, section.left(separator), section.mid(separator + 1));
    }
    return setup;
}
