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
        const QFileInfo selected(dialog->selectedFiles().value(0));
        proposed = dialog->directory().absolutePath() + '|' + (selected.isDir() ? QString() : selected.fileName());
        dialog->reject();
    });
    EXPECT_EQ(ZDesktopServices::getFilename(false, nullptr, "Save", fileOrFolder, filter), "");
    return proposed;
}

} // namespace

TEST(DesktopServices, LooksUpTheFolderByTheFirstPatternOfTheFilter)
{
    for (const QString suffix : {"PNG", "SWEEP", "*", ""})
        ZSettings::setValue("Application/DialogPath_" + suffix, "/for/" + suffix);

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
    EXPECT_EQ(ZSettings::applicationSettings()->allKeys().filter("DialogPath"), QStringList());

    {
        ModalResponder user;
        user.choosesFile(chosen);
        EXPECT_EQ(ZDesktopServices::getFilename(true, nullptr, "Open", {}, filter), chosen);
    }
    EXPECT_EQ(ZSettings::value("Application/DialogPath_CSV"), here + "/measured");

    EXPECT_EQ(proposal("", filter), here + "/measured|");
    EXPECT_EQ(proposal("trace.csv", filter), here + "/measured|trace.csv");
    EXPECT_EQ(proposal("other/trace.csv", filter), here + "/other|trace.csv");
    EXPECT_EQ(proposal("other", "Setups (*.xml)"), here + "/other|");
}

#ifndef Q_OS_MACOS
TEST(DesktopServices, StartsProgramsThroughTheLauncherAndWithoutAShell)
{
    const QString launcher = writeFile(QCoreApplication::applicationDirPath() + "/Vantrel",
                                       "#!/bin/sh\nprintf '[%s]' \"$@\" > partial && mv partial arguments\n");
    const auto cleanUp = qScopeGuard([&launcher] { QFile::remove(launcher); });
    ASSERT_TRUE(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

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
        QFile::remove("arguments");
        ZDesktopServices::executeZApplication(c.name, c.arguments);
        ASSERT_TRUE(eventually([] { return QFile::exists("arguments"); })) << c.received;
        EXPECT_EQ(readFile("arguments"), c.received);
    }

    const QString document = writeFile("manual.pdf", "x");
    ZDesktopServices::shellExecute(document);
    ZDesktopServices::shellExecute(QDir::currentPath());
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl::fromLocalFile(document), QUrl::fromLocalFile(QDir::currentPath())}));
}
#endif
