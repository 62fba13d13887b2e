#include "host/desktop/dialogs.h"

#include "data/zdesktopservices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

/// A folder and a name that the file dialog shows as they are.
QString startPath(const QString &filter, const QString &name)
{
    // Qt's own dialog takes the last part of a folder that does not exist for a file name, so that Enter would save
    // as "Documents" beside it on an account that has no documents folder.
    QFileInfo folder(ZDesktopServices::getFilterLocation(filter));
    while (!folder.isDir() && !folder.isRoot() && !folder.filePath().isEmpty())
        folder.setFile(folder.absolutePath());
    QString path = folder.isDir() ? folder.absoluteFilePath() : QDir::homePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + name;
}

} // namespace

void Dialogs::showFailure(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString Dialogs::askFileToOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    return ZDesktopServices::getFilename(true, parent, caption, startPath(filter, QString()), filter);
}

QString Dialogs::askFileToSave(QWidget *parent, const QString &caption, const QString &filter,
                               const QString &proposedName)
{
    QString chosenFilter;
    QString path =
        ZDesktopServices::getFilename(false, parent, caption, startPath(filter, proposedName), filter, &chosenFilter);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;

    const QRegularExpression firstSuffix(QStringLiteral(R"(\*(\.\w+))"));
    path += firstSuffix.match(chosenFilter.isEmpty() ? filter : chosenFilter).captured(1);
    // The dialog has not asked about this name.
    const QString question = QCoreApplication::translate("Dialogs", "%1 already exists. Do you want to replace it?");
    if (QFileInfo::exists(path) && QMessageBox::question(parent, caption, question.arg(path)) != QMessageBox::Yes)
        return {};
    return path;
}

QString Dialogs::timeStampName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}
