/*
 * Checks where ZStorageLocation looks for data files, calibration folders and files given by a
 * relative name. Real files are created step by step, since the answers depend on what exists at
 * the time of the call.
 */
#include "core/types/zstoragelocation.h"

#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TEST(StorageLocation, TheUsersCopyWinsOverTheInstalledFile)
{
    const QString installed = writeFile(TestEnvironment::installedDataPath("limits.xml"), "installed");
    writeFile(TestEnvironment::installedDataPath("matrixcalibration.xml"), "installed");
    const QString userFolder = QDir::homePath() + "/TRQ/data";

    EXPECT_EQ(ZStorageLocation::limitsPath(), installed);
    // For this file the user's path is returned although just the installed copy exists.
    EXPECT_EQ(ZStorageLocation::matrixCalibrationPath(), userFolder + "/matrixcalibration.xml");
    EXPECT_EQ(ZStorageLocation::dataFilename("/elsewhere/a.xml", true), "/elsewhere/a.xml");
    // Asking for paths must not create the user's folder, so this has to run before the next write
    // does.
    EXPECT_FALSE(QFileInfo::exists(userFolder));

    const QString users = writeFile(userFolder + "/limits.xml", "user");
    EXPECT_EQ(ZStorageLocation::limitsPath(), users);
}

TEST(StorageLocation, NamesTheFoldersOfEachStore)
{
    EXPECT_EQ(ZStorageLocation::profilesPath(ZStorageLocation::UserStorage), QDir::homePath() + "/TRQ/data/profiles");

    const QString installed = TestEnvironment::installedDataPath("calibration");
    // Indexed by calibration type, with NoType last and mapped to the calibration folder itself. A
    // new type needs an entry here.
    const char *folders[] = {"/preamplifier", "/antenna", "/cable", "/attenuator", "/probe", ""};
    for (int type = 0; type <= ZCalibrationData::NoType; ++type) {
        EXPECT_EQ(ZStorageLocation::calibrationPath(ZStorageLocation::InstalledStorage,
                                                    ZCalibrationData::CalibrationType(type)),
                  installed + folders[type]);
    }
}

TEST(StorageLocation, LooksBesideTheProgramFirstAndInTheCurrentDirectoryLast)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // If nothing is found, the answer is the path beside the program.
    EXPECT_EQ(ZStorageLocation::findPath("somewhere"), programFolder + "/somewhere");

    const QString current = writeFile("somewhere", "");
    EXPECT_EQ(ZStorageLocation::findPath("somewhere"), current);

    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The name now exists in both places, and the program's folder wins.
    writeFile(program, "");
    EXPECT_EQ(ZStorageLocation::findPath(program), programFolder + "/./" + program);
}
