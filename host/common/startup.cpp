/*
 * Gives the application its identity, its first settings and its reference data. prepareSettings()
 * sets the names before it touches the settings, which depend on them. loadReferenceData() fills
 * the one ZDataManager instance with calibrations, limits and profiles, then checks the peak
 * suppression file and tells its problems through the same registry.
 */
#include "host/common/startup.h"

#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsettings.h"
#include "core/types/zstoragelocation.h"
#include "core/types/zunits.h"
#include "core/util/zdomutil.h"
#include "data/registry/zdatamanager.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileInfo>

namespace {

constexpr const char *DefaultsAppliedKey = "Application/defaultsApplied";

/// A recording names its tables only by label. Without this it would replay uncalibrated.
void offerCalibrationsToRecordings()
{
    // Lists the tables that the registry holds for a type at the time of the call. Tables added
    // later are not in it, so the lists are built anew on each change.
    const auto inEffect = [](ZCalibrationData::CalibrationType type) {
        const ZDataManager *registry = ZDataManager::instance();
        QList<ZCalibrationData> tables;
        const QStringList labels = registry->getCalibrationNames(type);
        for (const QString &label : labels)
            tables.append(registry->getCalibrationForName(label, type));
        return tables;
    };
    ZTdrDocument::setCalibrationDatabases({
        {QStringLiteral("antenna"), inEffect(ZCalibrationData::Antenna)},
        {QStringLiteral("attenuator"), inEffect(ZCalibrationData::Attenuator)},
        {QStringLiteral("cable"), inEffect(ZCalibrationData::Cable)},
        {QStringLiteral("preamp"), inEffect(ZCalibrationData::Preamplifier)},
        {QStringLiteral("probe"), inEffect(ZCalibrationData::Probe)},
    });
}

void loadCalibrations(ZDataManager *registry)
{
    for (const auto type : {ZCalibrationData::Antenna, ZCalibrationData::Attenuator, ZCalibrationData::Cable,
                            ZCalibrationData::Preamplifier, ZCalibrationData::Probe}) {
        // For each type the installed folder is added before the user's, which makes ten paths for
        // the five types.
        for (const auto store : {ZStorageLocation::InstalledStorage, ZStorageLocation::UserStorage})
            registry->addCalibrationPath(ZStorageLocation::calibrationPath(store, type), type);
    }
    // The connection below is made only after the folders are added, so this call passes on what
    // they brought. Later changes arrive through the signal.
    offerCalibrationsToRecordings();
    // Each run adds another connection, so this belongs in the start of a program and runs once.
    // As the context object, the registry ends the connection when it is destroyed.
    QObject::connect(registry, &ZDataManager::calibrationDataChanged, registry, offerCalibrationsToRecordings);
}

void loadLimits(ZDataManager *registry)
{
    // Two ICNIRP limits, for the population and for occupational exposure, in each of three units
    // make six built-in limits.
    for (const int unit : {ZUnit::VoltPerMetre, ZUnit::AmperePerMetre, ZUnit::Tesla}) {
        registry->addInternalLimit(new ZLimitIcnirpPopulation(unit));
        registry->addInternalLimit(new ZLimitIcnirpOccupational(unit));
    }
    // The limits file is optional: where there is none, nothing is added and nothing is told.
    if (const QString path = ZStorageLocation::limitsPath(); QFileInfo::exists(path))
        registry->addLimitFile(path);
}

/// The processors read the user's peak suppression file themselves; what of it they read other than written is told
/// with the other reference data.
void tellPeakSuppressionSlips(ZDataManager *registry)
{
    const QString path = ZStorageLocation::dataFilename(QStringLiteral("peak_suppression.xml"), true);
    // One that cannot be read suppresses none of its spurs, and they count as signals.
    QDomDocument document;
    // A missing file is not told as unreadable. For one that exists but fails to load, the
    // reader's reason goes into the notice as %2.
    if (QString why; QFileInfo::exists(path) && !ZDomUtil::readFile(document, path, &why)) {
        registry->tellProblemOf(path,
                                QCoreApplication::translate("Startup", "The peak suppression file '%1' cannot "
                                                                       "be read (%2): the custom peak "
                                                                       "suppression suppresses none of its spurs.")
                                    .arg(path, why));
        // The whole file is already reported as unreadable, so its entries are not checked for
        // slips as well.
        return;
    }
    // All slips go into one notice for the file, separated by semicolons, rather than one notice
    // each.
    if (const QStringList slips = ZPeakSuppressionCustom::slipsInFile(path); !slips.isEmpty()) {
        registry->tellProblemOf(path, QCoreApplication::translate("Startup", "The peak suppression file '%1' is read "
                                                                             "other than written: %2.")
                                          .arg(path, slips.join(QLatin1String("; "))));
    }
}

void loadProfiles(ZDataManager *registry)
{
    // The folder decides the kind of a profile: installed ones are standard profiles, the others
    // are the user's.
    registry->addProfilePath(ZStorageLocation::profilesPath(ZStorageLocation::InstalledStorage),
                             ZProfile::StandardProfile);
    registry->addProfilePath(ZStorageLocation::profilesPath(ZStorageLocation::UserStorage), ZProfile::UserProfile);
    // The channel information is made from the profiles, so both folders have to be added before
    // this.
    registry->createChannelInfoFromProfiles();
}

} // namespace

void Startup::nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zorvane AG"));
    QCoreApplication::setApplicationName(QStringLiteral("TRQ"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRQ_VERSION));
}

void Startup::prepareSettings()
{
    nameApplication();

    // The key marks that the defaults were applied once, so later starts leave the user's settings
    // alone. It is written after the reset: a start that ends in between applies the defaults
    // again next time.
    if (!ZSettings::contains(DefaultsAppliedKey)) {
        ZSettings::resetSettings();
        ZSettings::setValue(DefaultsAppliedKey, true);
    }
}

void Startup::loadReferenceData()
{
    ZDataManager *registry = ZDataManager::instance();
    loadCalibrations(registry);
    loadLimits(registry);
    loadProfiles(registry);
    tellPeakSuppressionSlips(registry);
}
