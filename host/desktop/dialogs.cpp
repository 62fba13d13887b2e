#include "host/desktop/dialogs.h"

#include "data/zdesktopservices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

void Dialogs::showFailure(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString Dialogs::askFileToOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    return ZDesktopServices::getFilename(true, parent, caption, QString(), filter);
}

QString Dialogs::askFileToSave(QWidget *parent, const QString &caption, const QString &filter)
{
    QString chosenFilter;
    QString path = ZDesktopServices::getFilename(false, parent, caption, QString(), filter, &chosenFilter);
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
