/*
 * Fills the labels of an about dialog from stored texts or from defaults. Each setter stores its
 * text and calls showTexts(), which writes all labels anew and falls back to the default where
 * nothing was stored. The same method runs after a change of language, so that the defaults appear
 * in the new language while the stored texts stay.
 */
#include "gui/widgets/zcopyrightdialog.h"
#include "ui_zcopyrightdialog.h"

#include <QEvent>
#include <QFile>
#include <QTextDocument>

ZCopyrightDialog::ZCopyrightDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZCopyrightDialog>())
{
    m_ui->setupUi(this);
    showTexts();
}

// Defined here because the unique_ptr needs the complete form class to delete it.
ZCopyrightDialog::~ZCopyrightDialog() = default;

void ZCopyrightDialog::setTitle(const QString &title)
{
    m_title = title;
    showTexts();
}

void ZCopyrightDialog::setRelease(const QString &text)
{
    m_release = text;
    showTexts();
}

void ZCopyrightDialog::setBasedOn(const QString &text)
{
    m_basedOn = text;
    showTexts();
}

void ZCopyrightDialog::setCopyright(const QString &text)
{
    m_copyright = text;
    showTexts();
}

void ZCopyrightDialog::loadLicenseText(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Passing a plain character pointer ends the text at the first zero byte.
    const QString text = QString::fromUtf8(file.readAll().constData());
    if (Qt::mightBeRichText(text))
        m_ui->license->setHtml(text);
    else
        m_ui->license->setPlainText(text);
}

void ZCopyrightDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // Must follow retranslateUi(), which puts the form's own texts back into the widgets.
        showTexts();
    }
}

void ZCopyrightDialog::showTexts()
{
    const QString application = QStringLiteral("%1 %2 - %3")
                                    .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName(),
                                         QCoreApplication::applicationVersion());
    // The macro has to be a string literal, as QStringLiteral builds the string at compile time.
    const QString buildDate = QStringLiteral(TRQ_BUILD_DATE);

    // An empty text that was set still counts as set and suppresses the default.
    setWindowTitle(m_title.value_or(application));
    m_ui->title->setText(windowTitle());
    m_ui->releaseDate->setText(m_release.value_or(tr("Release date: %1").arg(buildDate)));
    m_ui->basedOn->setText(m_basedOn.value_or(tr("Based on Qt %1").arg(QStringLiteral(QT_VERSION_STR))));
    m_ui->copyright->setText(m_copyright.value_or(tr("Copyright © Zorvane AG. All rights reserved.")));
}

#include "moc_zcopyrightdialog.cpp"
