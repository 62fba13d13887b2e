/*
 * Shows failures and asks for files, leaving the choice and the memory of folders to
 * ZDesktopServices.
 */
#include "host/desktop/dialogs.h"

#include "data/zdesktopservices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>

namespace {

/// The proposed name in the folder where the dialog starts.
QString proposal(const QString &filter, const QString &name)
{
    // With an empty name the path ends in the slash and so names only the folder.
    return ZDesktopServices::existingFolder(ZDesktopServices::getFilterLocation(filter)) + QLatin1Char('/') + name;
}

} // namespace

void Dialogs::showFailure(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    // Paths and error texts can hold characters such as "<", which rich text would take for
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString Dialogs::askFileToOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    return ZDesktopServices::getFilename(true, parent, caption, QString(), filter);
}

QString Dialogs::askFileToSave(QWidget *parent, const QString &caption, const QString &filter,
                               const QString &proposedName)
{
    return ZDesktopServices::getSaveFilenameWithSuffix(parent, caption, proposal(filter, proposedName), filter);
}

QString Dialogs::timeStampName()
{
    // Hyphens separate the time, as a colon is not allowed in file names on Windows.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}
