#include "gui/tools/language/zlanguagedialog.h"
#include "ui_zlanguagedialog.h"

#include "core/types/zstoragelocation.h"

#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

QString flagPath(const QString &country)
{
    const QDir flags(QStringLiteral(":/flags"));
    const QStringList found = flags.entryList(QDir::Files, QDir::Unsorted).filter(country, Qt::CaseInsensitive);
    return flags.filePath(found.value(0, QStringLiteral("flag_jamaica.png")));
}

} // namespace

ZLanguageDialog::ZLanguageDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui_ZLanguageDialog>())
{
    m_ui->setupUi(this);
}

ZLanguageDialog::~ZLanguageDialog() = default;

void ZLanguageDialog::accept()
{
    emit translationFileSelected(m_ui->comboBox->currentData().toString());
    QDialog::accept();
}

void ZLanguageDialog::showEvent(QShowEvent *event)
{
    static const QRegularExpression localeName(QStringLiteral("([a-z]{2}_[A-Z]{2})"));

    m_ui->comboBox->clear();
    const QDir folder(ZStorageLocation::localesPath());
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.qm")}, QDir::Files, QDir::Unsorted)) {
        const QRegularExpressionMatch match = localeName.match(file.fileName());
        if (!match.hasMatch())
            continue;

        const QLocale locale(match.captured());
        const QString country = QLocale::countryToString(locale.country());
        const QString text = QStringLiteral("%1 - %2").arg(QLocale::languageToString(locale.language()), country);
        m_ui->comboBox->addItem(QIcon(flagPath(country)), text, file.absoluteFilePath());
    }
    if (m_ui->comboBox->count() == 0) {
        // In place of an empty list, which Qt shows blank. It gives no file to choose.
        m_ui->comboBox->addItem(tr("No translation is installed"));
        m_ui->comboBox->setItemData(
            0, tr("No translation was found in %1").arg(QDir::toNativeSeparators(folder.absolutePath())),
            Qt::ToolTipRole);
        if (auto *items = qobject_cast<QStandardItemModel *>(m_ui->comboBox->model()))
            items->item(0)->setEnabled(false);
    }
    QDialog::showEvent(event);
}

#include "moc_zlanguagedialog.cpp"
