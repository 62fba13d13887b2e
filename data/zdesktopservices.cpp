/*
 * Runs file dialogs that start in a remembered folder, and starts programs or opens documents. A
 * dialog's start path is worked out from the proposed name and the filter, then reduced to a
 * folder that exists. The folder of the chosen file is stored in ZSettings under that file's
 * suffix, and getFilterLocation() reads it back by the first pattern of the filter. Both sides
 * build the key with folderKey(), so they have to pass the suffix in the same form, without a dot.
 */
#include "data/zdesktopservices.h"

#include "core/types/zsettings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

constexpr char LauncherName[] = "Vantrel";

// Upper case makes "photo.PNG" and the pattern "*.png" share one entry,
// "Application/DialogPath_PNG".
QString folderKey(const QString &suffix)
{
    return QLatin1String("Application/DialogPath_") + suffix.toUpper();
}

/// "*.png" for "Images (*.png *.jpg);;All files (*)".
QString firstPattern(const QString &filter)
{
    static const QRegularExpression parentheses(QStringLiteral(R"(\(([^)]*)\))"));
    return parentheses.match(filter.section(QLatin1String(";;"), 0, 0)).captured(1).section(QLatin1Char(' '), 0, 0);
}

/// Qt's own dialog takes the last part of a folder that does not exist for a file name, so that Enter would save as
/// "Documents" beside it on an account that has no documents folder. The folder given to it therefore exists.
QString inExistingFolder(const QString &folder, const QString &fileName = QString())
{
    QString path = ZDesktopServices::existingFolder(folder);
    // The root folder already ends in '/', other folders come without one.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + fileName;
}

QString dialogStartPath(const QString &fileOrFolder, const QString &filter)
{
    const QFileInfo info(fileOrFolder);
    if (fileOrFolder.contains(QLatin1Char('/'))) {
        if (info.isDir() || fileOrFolder.endsWith(QLatin1Char('/')))
            return inExistingFolder(fileOrFolder);
        return inExistingFolder(info.path(), info.fileName());
    }

    // A name that does not exist is judged by its dot: "run.tdr" is a file to propose,
    // "Recordings" a default folder.
    const bool isFile = info.exists() ? !info.isDir() : fileOrFolder.contains(QLatin1Char('.'));
    if (!isFile)
        return inExistingFolder(ZDesktopServices::getFilterLocation(filter, fileOrFolder));
    // For a bare name info.path() is ".", so with no remembered folder the dialog starts in the
    // working directory and not in the documents folder.
    return inExistingFolder(ZDesktopServices::getFilterLocation(filter, info.path()), fileOrFolder);
}

QString runDialog(bool open, QWidget *parent, const QString &caption, const QString &fileOrFolder,
                  const QString &filter, QString *selectedFilter)
{
    const QString startPath = dialogStartPath(fileOrFolder, filter);
    return open ? QFileDialog::getOpenFileName(parent, caption, startPath, filter, selectedFilter)
                : QFileDialog::getSaveFileName(parent, caption, startPath, filter, selectedFilter);
}

void rememberFolder(const QString &chosen)
{
    // A cancelled dialog leaves the remembered folder as it was.
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    ZSettings::setValue(folderKey(file.suffix()), file.absolutePath());
}

} // namespace

void ZDesktopServices::executeZApplication(const QString &name, const QStringList &arguments)
{
    const QString launcher = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(LauncherName);
    shellExecute(launcher, name == QLatin1String(LauncherName) ? arguments : QStringList(name) + arguments);
}

void ZDesktopServices::shellExecute(const QString &path, const QStringList &arguments)
{
#ifdef Q_OS_MACOS
    if (arguments.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        QProcess::startDetached(QStringLiteral("open"), QStringList{"-a", path, "--args"} + arguments);
#else
    // The default handlers of these desktops do not run programs.
    const QFileInfo file(path);
    // Folders can carry the executable permission too, hence isFile(). With arguments the path is
    // always started as a program. A name that does not exist as a path is passed on unchanged, so
    // that the system can search for the program.
    if (arguments.isEmpty() && !(file.isFile() && file.isExecutable()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        QProcess::startDetached(file.exists() ? file.absoluteFilePath() : path, arguments);
#endif
}

QString ZDesktopServices::storageLocation(StandardLocation location)
{
    const QStringList folders = QStandardPaths::standardLocations(location);
    const auto existing =
        std::find_if(folders.begin(), folders.end(), [](const QString &folder) { return QFileInfo(folder).isDir(); });
    // value(0) gives an empty text for an empty list, where first() must not be called.
    return existing != folders.end() ? *existing : folders.value(0);
}

QString ZDesktopServices::getFilterLocation(const QString &filter, const QString &defaultFolder)
{
    const QLatin1String anyName("*.");
    QString pattern = firstPattern(filter);
    // Only a pattern with a definite suffix has a remembered folder: "*" and "*.*" go on to the
    // default.
    if (pattern.startsWith(anyName) && !pattern.endsWith(QLatin1Char('*'))) {
        QString remembered = ZSettings::value(folderKey(pattern.remove(anyName))).toString();
        if (!remembered.isEmpty())
            return remembered;
    }
    return defaultFolder.isEmpty() ? storageLocation(DocumentsLocation) : defaultFolder;
}

QString ZDesktopServices::existingFolder(const QString &folder)
{
    QFileInfo info(folder.isEmpty() ? QDir::homePath() : folder);
    // Climbs one folder at a time: from "/a/b/c", where only "/a" exists, by way of "/a/b" to
    // "/a". The last condition ends the loop where a path is its own parent.
    while (!info.isDir() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info.setFile(info.absolutePath());
    return info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QDir::homePath();
}

QString ZDesktopServices::getFilename(bool open, QWidget *parent, const QString &caption, const QString &fileOrFolder,
                                      const QString &filter, QString *selectedFilter)
{
    const QString chosen = runDialog(open, parent, caption, fileOrFolder, filter, selectedFilter);
    rememberFolder(chosen);
    return chosen;
}

QString ZDesktopServices::getSaveFilenameWithSuffix(QWidget *parent, const QString &caption,
                                                    const QString &fileOrFolder, const QString &filter,
                                                    QString *selectedFilter)
{
    // A variable of its own, because the suffix depends on the chosen filter even when the caller
    // passes no selectedFilter.
    QString chosenFilter;
    QString path = runDialog(false, parent, caption, fileOrFolder, filter, &chosenFilter);
    if (selectedFilter)
        *selectedFilter = chosenFilter;
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        static const QRegularExpression firstSuffix(QStringLiteral(R"(\*(\.\w+))"));
        // Takes the first suffix in the chosen filter, or in the whole list if the dialog named
        // none. "All files (*)" has none, and the name stays as typed.
        path += firstSuffix.match(chosenFilter.isEmpty() ? filter : chosenFilter).captured(1);
        const QString question =
            QCoreApplication::translate("ZDesktopServices", "%1 already exists. Do you want to replace it?");
        if (QFileInfo::exists(path)
            && QMessageBox::question(parent, caption, question.arg(QDir::toNativeSeparators(path))) != QMessageBox::Yes)
            return {};
    }
    // Reached only with a confirmed name or an empty one, so a refused replacement does not change
    // the remembered folder.
    rememberFolder(path);
    return path;
}
