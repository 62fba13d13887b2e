#include "data/zdesktopservices.h"

#include "core/types/zsettings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

constexpr char LauncherName[] = "Vantrel";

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

QString dialogStartPath(const QString &fileOrFolder, const QString &filter)
{
    if (fileOrFolder.contains(QLatin1Char('/')))
        return fileOrFolder;

    const QFileInfo info(fileOrFolder);
    const bool isFile = info.exists() ? !info.isDir() : fileOrFolder.contains(QLatin1Char('.'));
    if (!isFile)
        return ZDesktopServices::getFilterLocation(filter, fileOrFolder);
    return ZDesktopServices::getFilterLocation(filter, info.path()) + QLatin1Char('/') + fileOrFolder;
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
    return existing != folders.end() ? *existing : folders.value(0);
}

QString ZDesktopServices::getFilterLocation(const QString &filter, const QString &defaultFolder)
{
    const QLatin1String anyName("*.");
    QString pattern = firstPattern(filter);
    if (pattern.startsWith(anyName) && !pattern.endsWith(QLatin1Char('*'))) {
        QString remembered = ZSettings::value(folderKey(pattern.remove(anyName))).toString();
        if (!remembered.isEmpty())
            return remembered;
    }
    return defaultFolder.isEmpty() ? storageLocation(DocumentsLocation) : defaultFolder;
}

QString ZDesktopServices::getFilename(bool open, QWidget *parent, const QString &caption, const QString &fileOrFolder,
                                      const QString &filter, QString *selectedFilter)
{
    const QString startPath = dialogStartPath(fileOrFolder, filter);
    QString chosen = open ? QFileDialog::getOpenFileName(parent, caption, startPath, filter, selectedFilter)
                          : QFileDialog::getSaveFileName(parent, caption, startPath, filter, selectedFilter);
    if (!chosen.isEmpty()) {
        const QFileInfo file(chosen);
        ZSettings::setValue(folderKey(file.suffix()), file.absolutePath());
    }
    return chosen;
}
