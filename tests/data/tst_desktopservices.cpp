/*
 * Checks which folder and name a file dialog proposes, how a chosen file name gets its suffix, and
 * how programs and documents are started. The dialogs are modal, so each answer is queued in a
 * ModalResponder before the call that opens the dialog. Folders are remembered in the settings
 * under the upper-case suffix of a filter, which links the lookup, the proposal and the saving.
 */
#include "core/types/zsettings.h"
#include "data/zdesktopservices.h"
#include "tests/support/modalresponder.h"
#include "tests/support/testutil.h"
#include "tests/support/urlcatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QScopeGuard>

namespace {

/// What a save dialog proposes: its folder, and the file name after a '|'.
QString proposal(const QString &fileOrFolder, const QString &filter)
{
    QString proposed;
    ModalResponder user;
    user.operates<QFileDialog>([&proposed](QFileDialog *dialog) {
        // With no file selected, the dialog can report its folder as the selection; that counts as
        // no proposed name.
        const QFileInfo selected(dialog->selectedFiles().value(0));
        proposed = dialog->directory().absolutePath() + '|' + (selected.isDir() ? QString() : selected.fileName());
        dialog->reject();
    });
    // A rejected dialog must return an empty name, so every proposal also checks cancelling.
    EXPECT_EQ(ZDesktopServices::getFilename(false, nullptr, "Save", fileOrFolder, filter), "");
    return proposed;
}

} // namespace

TEST(DesktopServices, LooksUpTheFolderByTheFirstPatternOfTheFilter)
{
    // "*" and "" are decoys: filters that match everything or have no pattern in parentheses must
    // not find a folder through them.
    for (const QString suffix : {"PNG", "SWEEP", "*", ""})
        ZSettings::setValue("Application/DialogPath_" + suffix, "/for/" + suffix);

    // Only the first pattern of the first filter counts. "Photos (*.jpg *.png)" looks for JPG,
    // which has no entry, and must not go on to PNG.
    const std::pair<QString, QString> cases[] = {
        {"Image Files (*.png *.jpg *.jpeg *.bmp)", "/for/PNG"},
        {"Trace Object (*.sweep);;All Files (*.*)", "/for/SWEEP"},
        {"Photos (*.jpg *.png)", "/default"},
        {"All Files (*.*);;Images (*.png)", "/default"},
        {"All Files (*)", "/default"},
        {"*.png;;Images (*.png)", "/default"},
        {"", "/default"},
    };
    for (const auto &[filter, folder] : cases)
        EXPECT_EQ(ZDesktopServices::getFilterLocation(filter, "/default"), folder) << filter;

    // Without a default from the caller, a kind that has no entry gets the documents folder.
    EXPECT_EQ(ZDesktopServices::getFilterLocation("Tables (*.csv)"),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

TEST(DesktopServices, DialogsStartWhereTheLastFileOfTheKindWasChosen)
{
    const QString filter = "Tables (*.csv)";
    const QString here = QDir::currentPath();
    const QString chosen = writeFile("measured/roof.1.csv", "x");
    QDir().mkdir("other");
    EXPECT_EQ(proposal("trace.csv", filter), here + "|trace.csv");
    // The dialog above was cancelled, and cancelling must not remember a folder.
    EXPECT_EQ(ZSettings::applicationSettings()->allKeys().filter("DialogPath"), QStringList());

    {
        ModalResponder user;
        user.choosesFile(chosen);
        EXPECT_EQ(ZDesktopServices::getFilename(true, nullptr, "Open", {}, filter), chosen);
    }
    EXPECT_EQ(ZSettings::value("Application/DialogPath_CSV"), here + "/measured");

    // The remembered folder applies to an empty proposal and to a bare file name. A proposal with
    // a folder of its own, such as other/trace.csv, overrides it.
    EXPECT_EQ(proposal("", filter), here + "/measured|");
    EXPECT_EQ(proposal("trace.csv", filter), here + "/measured|trace.csv");
    EXPECT_EQ(proposal("other/trace.csv", filter), here + "/other|trace.csv");
    // Nothing is remembered for XML, and an existing folder is opened itself, with no name
    // proposed.
    EXPECT_EQ(proposal("other", "Setups (*.xml)"), here + "/other|");
}

TEST(DesktopServices, DialogsStartInAFolderThatExistsWithOnlyTheProposedName)
{
    // The test's home folder has no documents folder.
    const QString home = QDir::homePath();
    const QString here = QDir::currentPath();
    const QString filter = "Tables (*.csv)";
    QDir().mkpath("measured");
    // The next check depends on this: the documents folder is the default, and as it does not
    // exist the dialog has to open in its parent, the home folder.
    ASSERT_FALSE(QFileInfo::exists(home + "/Documents"));
    EXPECT_EQ(proposal("", filter), home + "|");
    EXPECT_EQ(proposal("trace.csv", filter), here + "|trace.csv");

    // A missing folder is replaced by its nearest existing parent: from measured/gone/deeper the
    // dialog climbs two levels to measured. A trailing slash marks a folder, so "gone" is not
    // proposed as a name, whereas "trace" in measured/trace is one, even without a suffix.
    const std::pair<QString, QString> cases[] = {
        {"missing/trace.csv", here + "|trace.csv"},
        {here + "/measured/gone/deeper/trace.csv", here + "/measured|trace.csv"},
        {here + "/measured/gone/", here + "/measured|"},
        {here + "/measured", here + "/measured|"},
        {"measured/trace", here + "/measured|trace"},
    };
    for (const auto &[fileOrFolder, proposed] : cases)
        EXPECT_EQ(proposal(fileOrFolder, filter), proposed) << fileOrFolder;

    // A remembered folder that was deleted since.
    ZSettings::setValue("Application/DialogPath_CSV", here + "/measured/deleted");
    EXPECT_EQ(proposal("", filter), here + "/measured|");
    EXPECT_EQ(proposal("trace.csv", filter), here + "/measured|trace.csv");
}

TEST(DesktopServices, SavesWithTheSuffixOfTheChosenFilterAfterAskingAboutAnExistingFile)
{
    const QString filter = "Recordings (*.tdr);;Tables (*.csv)";
    const QString here = QDir::currentPath();
    ModalResponder user;
    // The answers are used in this order, one for each call below. "walk" gets the suffix of the
    // filter in force, while walk.txt keeps its own.
    user.choosesFile("walk").choosesFile("walk", "Tables (*.csv)").choosesFile("walk.txt");
    EXPECT_EQ(ZDesktopServices::getSaveFilenameWithSuffix(nullptr, "Save", {}, filter), here + "/walk.tdr");
    QString chosenFilter;
    EXPECT_EQ(ZDesktopServices::getSaveFilenameWithSuffix(nullptr, "Save", {}, filter, &chosenFilter),
              here + "/walk.csv");
    EXPECT_EQ(chosenFilter, "Tables (*.csv)");
    EXPECT_EQ(ZDesktopServices::getSaveFilenameWithSuffix(nullptr, "Save", {}, filter), here + "/walk.txt");
    // CSV is the second filter of the list, so the folder is remembered for the kind that was
    // picked, not just for the first one.
    EXPECT_EQ(ZSettings::value("Application/DialogPath_CSV"), here);
    EXPECT_EQ(ZSettings::value("Application/DialogPath_").toString(), "");

    // Qt's dialog asked about "walk" only.
    writeFile("walk.tdr", "x");
    // Since the suffix is added after the dialog closes, walk.tdr needs a question of its own. No
    // makes the first call return an empty name, Yes makes the second return the file.
    user.choosesFile("walk").clicks(QMessageBox::No).choosesFile("walk").clicks(QMessageBox::Yes);
    EXPECT_EQ(ZDesktopServices::getSaveFilenameWithSuffix(nullptr, "Save", {}, filter), "");
    EXPECT_EQ(ZDesktopServices::getSaveFilenameWithSuffix(nullptr, "Save", {}, filter), here + "/walk.tdr");
    // The responder must have used up its answers, or the question was not asked both times.
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().first().text, here + "/walk.tdr already exists. Do you want to replace it?");
}

#ifndef Q_OS_MACOS
TEST(DesktopServices, StartsProgramsThroughTheLauncherAndWithoutAShell)
{
    const QString launcher = writeFile(QCoreApplication::applicationDirPath() + "/Vantrel",
                                       "#!/bin/sh\nprintf '[%s]' \"$@\" > partial && mv partial arguments\n");
    // Set up before the first assertion that can leave the test, as the script lies beside the
    // test program and would otherwise stay there.
    const auto cleanUp = qScopeGuard([&launcher] { QFile::remove(launcher); });
    ASSERT_TRUE(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Another program's name goes to the launcher as its first argument; the launcher's own name
    // is left out. The comparison is case-sensitive, so "vantrel" is passed on. With no arguments
    // printf still prints one empty pair of brackets. "a b; $(date)" has to arrive whole and
    // unexpanded.
    const struct
    {
        const char *name;
        QStringList arguments;
        const char *received;
    } cases[] = {
        {"Tool", {"-x", "a b; $(date)"}, "[Tool][-x][a b; $(date)]"},
        {"vantrel", {}, "[vantrel]"},
        {"Vantrel", {"-x"}, "[-x]"},
        {"Vantrel", {}, "[]"},
    };
    const UrlCatcher desktop("file");
    for (const auto &c : cases) {
        // The program runs on its own after the call returns. Without this, the wait below would
        // end at once on the previous case's result.
        QFile::remove("arguments");
        ZDesktopServices::executeZApplication(c.name, c.arguments);
        ASSERT_TRUE(eventually([] { return QFile::exists("arguments"); })) << c.received;
        EXPECT_EQ(readFile("arguments"), c.received);
    }

    // Files and folders alike must reach the desktop as file URLs, in the order of the calls.
    const QString document = writeFile("manual.pdf", "x");
    ZDesktopServices::shellExecute(document);
    ZDesktopServices::shellExecute(QDir::currentPath());
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl::fromLocalFile(document), QUrl::fromLocalFile(QDir::currentPath())}));
}
#endif
