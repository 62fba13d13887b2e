#include "host/desktop/calibrationmemory.h"

#include "core/processing/zsweepprocessor.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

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
    if (const QVariant offset = settings->value(QLatin1String(OffsetKey)); offset.isValid())
        processor->setManualCalibration(offset.toDouble());
    settings->endGroup();

    remember(); // The tables that are gone are none now.
    m_connections << QObject::connect(processor, &ZSweepProcessor::calibrationChanged, processor,
                                      [this] { remember(); });
    if (missing.isEmpty())
        return {};
    //: %1 is a list of labels of calibration tables.
    return tr("The calibration chosen last time for this analyser is not installed any more, so it is not applied: "
              "%1. Choose another in the Calibration panel.")
        .arg(missing.join(QStringLiteral(", ")));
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
