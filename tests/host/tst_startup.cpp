/*
 * Checks what the program prepares before it runs: default settings, and reference data loaded
 * into the shared ZDataManager instance. Loading reports its troubles through that instance's
 * error signal, so the tests listen with a QSignalSpy, which has to exist before the load because
 * it records only later emissions. The instance and the files on disk outlive a single test, hence
 * the clearing of settings and the removal of the user's file.
 */
#include "core/processing/limits/zlimit.h"
#include "core/types/zsettings.h"
#include "core/types/zstoragelocation.h"
#include "data/channels/zchannelinfo.h"
#include "data/registry/zdatamanager.h"
#include "host/common/startup.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>

TEST(Startup, AppliesTheDefaultsOnlyOnce)
{
    const QString key = "ZGraphicsSpectrumWidget/headPen";
    ZSettings::clearSettings();
    Startup::prepareSettings();
    EXPECT_TRUE(ZSettings::contains(key));

    // A value that differs from the default shows whether the second call writes again: had it
    // done so, "chosen" would be gone.
    ZSettings::setValue(key, "chosen");
    Startup::prepareSettings();
    EXPECT_EQ(ZSettings::value(key), "chosen");
}

// The processors read it themselves, without a word of what they read other than written.
TEST(Startup, TellsWhatOfTheUsersPeakSuppressionFileItReadsOtherThanWritten)
{
    const QString path = ZStorageLocation::dataFilename("peak_suppression.xml", false);
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, R"(<PeakSuppression><DeviceConfig><Resolution frequency="1 MHz">
        <Suppress frequency="935 MHz" width="2 MHz" maxPeak="2O"/></Resolution></DeviceConfig></PeakSuppression>)");
    // Runs on every way out of the test, so the faulty file does not stay behind for other tests
    // that load reference data.
    const auto cleanUp = qScopeGuard([&] { QFile::remove(path); });
    const QSignalSpy errors(ZDataManager::instance(), &ZDataManager::error);
    Startup::loadReferenceData();

    QStringList texts;
    for (const QList<QVariant> &error : errors)
        texts << error.value(0).toString();
    // The filter leaves out errors about other data, and comparing with a list of one text also
    // demands that the message comes exactly once.
    EXPECT_EQ(texts.filter("peak suppression"),
              QStringList("The peak suppression file '" + path
                          + "' is read other than written: line 2: the maxPeak \"2O\" of a Suppress is no number and "
                            "is read as 0."));

    // One that cannot be read suppressed none of its spurs without a word.
    writeFile(path, R"(<PeakSuppression><DeviceConfig><Resolution frequency="1 MHz">
        <Suppress frequency="935 MHz" width="2 MHz" width="3 MHz"/></Resolution></DeviceConfig></PeakSuppression>)");
    // A fresh spy holds only the messages of the second load. An attribute written twice makes the
    // XML ill-formed, so here the file as a whole is refused, not a single value.
    const QSignalSpy unreadable(ZDataManager::instance(), &ZDataManager::error);
    Startup::loadReferenceData();
    texts.clear();
    for (const QList<QVariant> &error : unreadable)
        texts << error.value(0).toString();
    EXPECT_EQ(texts.filter("peak suppression"),
              QStringList("The peak suppression file '" + path
                          + "' cannot be read (the attribute 'width' is written twice in one element at line 2, "
                            "column 67): the custom peak suppression suppresses none of its spurs."));
}

TEST(Startup, LoadsAllShippedDataWithoutAnError)
{
    // Creating the link fails if the working directory already has an entry named "data".
    ASSERT_TRUE(QFile::link(TestEnvironment::programPath("data"), "data"));
    ZDataManager *registry = ZDataManager::instance();
    const QSignalSpy errors(registry, &ZDataManager::error);
    Startup::loadReferenceData();

    EXPECT_EQ(errors.size(), 0);
    EXPECT_EQ(registry->getCalibrationNames().size(), 5);
    EXPECT_EQ(registry->getProfiles().size(), 6);
    QStringList limits = registry->getLimitNames();
    // The names may contain repetitions, so the distinct ones are counted.
    limits.removeDuplicates();
    EXPECT_EQ(limits.size(), 7);

    // The published centre frequencies.
    const struct
    {
        const char *profile;
        const char *channel;
        // 2'437'000'000 is beyond the largest 32-bit int, 2'147'483'647.
        qint64 hertz;
    } cases[] = {
        {"wlan", "6", 2'437'000'000},
        {"dect", "0", 1'897'344'000},
        {"gsm900", "1", 890'200'000},
        {"mains", "3", 150},
    };
    for (const auto &c : cases) {
        ZChannelInfo *plan = registry->getChannelInfoForProfile(c.profile);
        ASSERT_TRUE(plan) << c.profile;
        // Expanded in a copy, because the plan belongs to the registry and is shared with its
        // other users.
        ZChannelInfo expanded(*plan);
        expanded.processChannelDefinitions(false, true);
        const ZChannelInfo *band = expanded.child(0);
        // Stays 0 when no channel carries the label, so a missing channel fails the comparison
        // below. Otherwise it is half the sum of the edges: 2427 and 2447 MHz would give 4874 / 2
        // = 2437 MHz.
        qint64 centre = 0;
        for (int i = 0; i < band->childCount(); ++i) {
            if (const ZChannelInfo *channel = band->child(i); channel->label() == c.channel)
                centre = (channel->beginFrequency() + channel->endFrequency()).intValue() / 2;
        }
        EXPECT_EQ(centre, c.hertz) << c.profile;
    }
}
