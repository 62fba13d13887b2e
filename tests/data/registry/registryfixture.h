/*
 * Base of the registry tests: it owns the registry singleton and gathers each error text that its
 * signal carries. Files written below the shipped and user paths are loaded when a test asks for
 * it, and are removed at the end. An error that a test provokes must be taken with takeErrors(),
 * or the destructor fails the test.
 */
#pragma once

#include "core/types/zstoragelocation.h"
#include "data/registry/zdatamanager.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QMap>

/// Gives each test a new registry and empty data folders, and collects the registry's errors.
class RegistryFixture : public testing::Test
{
protected:
    using Type = ZCalibrationData::CalibrationType;
    static constexpr Type Antenna = ZCalibrationData::Antenna;
    static constexpr Type Cable = ZCalibrationData::Cable;

    RegistryFixture() { restart(); }

    ~RegistryFixture() override
    {
        delete registry;
        EXPECT_EQ(errors, QStringList()) << "errors that the test did not take";
        QDir(shipped({})).removeRecursively();
        QDir(user({})).removeRecursively();
    }

    void restart()
    {
        // The old instance must go first, as instance() would otherwise hand it out again with its
        // tables.
        delete ZDataManager::instance();
        registry = ZDataManager::instance();
        // With the registry as context, the connection ends with it, so a restart does not record
        // an error twice. Errors gathered before a restart stay in the list.
        QObject::connect(registry, &ZDataManager::error, registry, [this](const QString &text) { errors << text; });
    }

    /// Starts again with the shipped antennas and then the user's.
    void restartWithAntennas()
    {
        restart();
        registry->addCalibrationPath(shipped({}), Antenna);
        registry->addCalibrationPath(user({}), Antenna);
    }

    // Empties the list as it returns it, so a second call gives only what came since.
    QStringList takeErrors() { return std::exchange(errors, {}); }

    static QString shipped(const QString &name)
    {
        return TestEnvironment::installedDataPath("calibration/antenna/" + name);
    }

    static QString user(const QString &name)
    {
        return ZStorageLocation::calibrationPath(ZStorageLocation::UserStorage, Antenna) + '/' + name;
    }

    /// A calibration file whose objects have one point each, at 1 MHz.
    static QByteArray calibrationXml(const QList<QPair<QString, double>> &gains)
    {
        QString xml;
        for (const auto &[label, gain] : gains)
            xml += QString("<object label='%1'><level frequency='1000000' gain='%2'/></object>").arg(label).arg(gain);
        return "<calibration>" + xml.toUtf8() + "</calibration>";
    }

    ZDataManager *registry = nullptr;
    QStringList errors;
};
