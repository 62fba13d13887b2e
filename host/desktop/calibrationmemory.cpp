#include "host/desktop/calibrationmemory.h"

#include "core/device/zsettingbounds.h"
#include "core/processing/zsweepprocessor.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <cmath>

namespace {

constexpr const char *GroupPrefix = "CalibrationChoices/";
constexpr const char *OffsetKey = "manualOffset";

using Type = ZCalibrationData::CalibrationType;

/// The tables of the calibration panel, by the key under which each choice is kept. The antenna's choice is an antenna
/// or a probe table.
const struct
{
    const char *key;
    Type type;
    const ZCalibrationData &(ZSweepProcessor::*get)() const;
    void (ZSweepProcessor::*set)(const ZCalibrationData &);
} Choices[] = {
    {"antenna", ZCalibrationData::Antenna, &ZSweepProcessor::antenna, &ZSweepProcessor::setAntenna},
    {"probe", ZCalibrationData::Probe, &ZSweepProcessor::probe, &ZSweepProcessor::setProbe},
    {"cable", ZCalibrationData::Cable, &ZSweepProcessor::cable, &ZSweepProcessor::setCable},
    {"attenuator", ZCalibrationData::Attenuator, &ZSweepProcessor::attenuator, &ZSweepProcessor::setAttenuator},
    {"preamplifier", ZCalibrationData::Preamplifier, &ZSweepProcessor::preamlifier, &ZSweepProcessor::setPreamplifier},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("CalibrationMemory", text);
}

/// Gives \a processor the offset \a kept, or none where the Calibration panel could not show it, as a settings file
/// edited by hand can hold it: the levels would go through an offset that nobody sees. The notice says which.
QString followOffset(ZSweepProcessor *processor, const QVariant &kept)
{
    if (!kept.isValid())
        return {};
    bool isNumber = false;
    const double offset = kept.toDouble(&isNumber);
    if (isNumber && std::isfinite(offset) && std::abs(offset) <= ZSettingBounds::MaximumManualOffset) {
        processor->setManualCalibration(offset);
        return {};
    }
    processor->setManualCalibration(0.0);
    // Unquoted, a comma in the file makes a list of what stands around it.
    const QString written =
        kept.type() == QVariant::StringList ? kept.toStringList().join(QLatin1Char(',')) : kept.toString();
    if (!isNumber || !std::isfinite(offset)) {
        //: %1 is the text that the settings file holds.
        return tr("The manual offset kept for this analyser, \"%1\", is no number of decibels, so no offset is "
                  "applied. Set it again in the Calibration panel.")
            .arg(written);
    }
    //: %1 is the text that the settings file holds, %2 and %3 the bounds of the offset in dB.
    return tr("The manual offset kept for this analyser, \"%1\", lies outside the %2 to %3 dB that the Calibration "
              "panel takes, so no offset is applied. Set it again in the Calibration panel.")
        .arg(written, QString::number(-ZSettingBounds::MaximumManualOffset),
             QString::number(ZSettingBounds::MaximumManualOffset));
}

} // namespace

QString CalibrationMemory::follow(ZSweepProcessor *processor, const QString &analyser)
{
    m_connections.clear();
    m_processor = processor;
    if (!processor)
        return {};
    // A label holds slashes, blanks and colons, which a settings key cannot.
    static const QRegularExpression notInKey(QStringLiteral("[^A-Za-z0-9]+"));
    m_group = QLatin1String(GroupPrefix) + QString(analyser).replace(notInKey, QStringLiteral("_"));

    QSettings *settings = ZSettings::applicationSettings();
    settings->beginGroup(m_group);
    QStringList missing;
    for (const auto &choice : Choices) {
        const QString label = settings->value(QLatin1String(choice.key)).toString();
        if (label.isEmpty())
            continue;
        const ZCalibrationData table = ZDataManager::instance()->getCalibrationForName(label, choice.type);
        if (table.label().isEmpty())
            missing << label;
        (processor->*choice.set)(table);
    }
    const QString offsetNotice = followOffset(processor, settings->value(QLatin1String(OffsetKey)));
    settings->endGroup();

    remember(); // The tables that are gone are none now.
    m_connections << QObject::connect(processor, &ZSweepProcessor::calibrationChanged, processor,
                                      [this] { remember(); });
    QStringList notices;
    if (!missing.isEmpty()) {
        //: %1 is a list of labels of calibration tables.
        notices << tr("The calibration chosen last time for this analyser is not installed any more, so it is not "
                      "applied: %1. Choose another in the Calibration panel.")
                       .arg(missing.join(QStringLiteral(", ")));
    }
    if (!offsetNotice.isEmpty())
        notices << offsetNotice;
    return notices.join(QLatin1Char(' '));
}

void CalibrationMemory::remember() const
{
    if (!m_processor)
        return;
    QSettings *settings = ZSettings::applicationSettings();
    settings->beginGroup(m_group);
    for (const auto &choice : Choices)
        settings->setValue(QLatin1String(choice.key), (m_processor->*choice.get)().label());
    settings->setValue(QLatin1String(OffsetKey), m_processor->manualCalibration());
    settings->endGroup();
}
