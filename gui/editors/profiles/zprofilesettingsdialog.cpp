/*
 * Lists the variables of a profile as rows of name and value, and returns the edited rows as a
 * map. setProfile() keeps the original numbers beside the shortened texts in the table;
 * getValues() compares each text with the number it came from to tell an edited value from one
 * left alone. The name and value delegates are set to the analyser model that fits the profile's
 * family. Reset calls setProfile() again with the remembered profile and so drops the edits.
 */
#include "gui/editors/profiles/zprofilesettingsdialog.h"
#include "ui_zprofilesettingsdialog.h"

#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "data/delegates/zmarviloxvariabledelegate.h"

#include "gui/editors/profiles/zprofilefamily_p.h"
#include "gui/editors/zitemviewutil_p.h"
#include <QKeyEvent>

#include <QEvent>

#include <cmath>

namespace {

// These are column numbers of the table and also positions in the rows that are filled in and read
// back.
enum Column { NameColumn, ValueColumn };

// Few enough to hide float noise, so 0.1f is shown as "0.1", but too few for each float: 1234567
// is shown as "1.23457e+06". That is why getValues() does not simply parse the texts.
constexpr int ShownDigits = 6;

QString valueText(float value)
{
    return QString::number(value, 'g', ShownDigits);
}

float parseValue(const QString &text)
{
    // toFloat() gives 0 for a text that is no number, but infinity for "1e50" and also accepts
    // "inf" and "nan". Those become 0 as well, so only finite values leave the dialog.
    const float value = text.toFloat();
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

ZProfileSettingsDialog::ZProfileSettingsDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZProfileSettingsDialog>())
    , m_nameDelegate(new ZMarviloxVariableDelegate(this))
    , m_valueDelegate(new ZMarviloxVariableDelegate(this))
{
    m_ui->setupUi(this);

    // These have controls of their own in the profile editor, or are no business of a profile.
    m_nameDelegate->setBlacklist({QStringLiteral("StartFrequency"), QStringLiteral("StopFrequency"),
                                  QStringLiteral("CenterFrequency"), QStringLiteral("SpanFrequency"),
                                  QStringLiteral("ResolutionBandwidth"), QStringLiteral("UsbMeasurementData")});

    m_nameDelegate->setShowsLabels(true);
    ZTableWidget *table = m_ui->tableSettings;
    table->setItemDelegateForColumn(NameColumn, m_nameDelegate);
    table->setItemDelegateForColumn(ValueColumn, m_valueDelegate);
    // The table drops an empty column unless it has a header.
    table->setHeader(NameColumn, tr("Setting"));
    table->setHeader(ValueColumn, tr("Value"));
    table->sortByColumn(NameColumn, Qt::AscendingOrder);
    table->installEventFilter(this);
}

// F4 and Alt+Down open a drop-down list, and so they do in the cells drawn as one.
bool ZProfileSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *table = m_ui->tableSettings;
    if (watched == table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool opensList =
            key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier);
        // Without a current cell the column is -1, no delegate is found, and the key takes its
        // normal way.
        const QModelIndex cell = table->currentIndex();
        const auto *delegate = qobject_cast<ZMarviloxVariableDelegate *>(table->itemDelegateForColumn(cell.column()));
        if (opensList && delegate && delegate->isListCell(cell)) {
            delegate->openList(table, cell);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

ZProfileSettingsDialog::~ZProfileSettingsDialog() = default;

void ZProfileSettingsDialog::setProfile(const ZProfile *profile)
{
    // Held in a QPointer: if the profile is deleted while it is shown, Reset acts like
    // setProfile(nullptr) and leaves a dialog that can only be closed.
    m_profile = profile;
    m_shownSettings = profile ? profile->settings() : QMap<QString, float>();
    m_ui->editProfileName->setText(profile ? profile->label(ZSettings::language()) : QString());

    if (profile) {
        // A family named by the profile wins over the default one. HF is then turned into HFV4, so
        // a profile without a family gets the variables of HFV4 unless another default was set.
        const MarviloxDeviceType model = ZProfileFamily::model(ZProfileFamily::of(*profile, m_defaultFamily));
        m_nameDelegate->setOptions(model, true, true);
        m_valueDelegate->setOptions(model, true, true);
    }

    QList<QStringList> rows;
    // The map gives the rows in the order of their names.
    for (auto setting = m_shownSettings.cbegin(); setting != m_shownSettings.cend(); ++setting)
        rows.append({setting.key(), valueText(setting.value())});
    m_ui->tableSettings->fillTableData(rows);

    setButtons(profile ? QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Reset
                       : QDialogButtonBox::Close);
}

QMap<QString, float> ZProfileSettingsDialog::getValues() const
{
    QMap<QString, float> values;
    const QList<QStringList> rows = m_ui->tableSettings->readTableData();
    for (const QStringList &row : rows) {
        const QString name = row.value(NameColumn);
        const QString text = row.value(ValueColumn);
        // For 1234567, an untouched "1.23457e+06" returns 1234567, while parsing it would give
        // 1234570. A name that was not shown yields 0 here, which does no harm: its text is then
        // either "0", which means 0 anyway, or gets parsed.
        const float shown = m_shownSettings.value(name);
        if (!name.isEmpty())
            values.insert(name, text == valueText(shown) ? shown : parseValue(text));
    }
    return values;
}

void ZProfileSettingsDialog::accept()
{
    // Brings the text of an open cell editor into the table, where getValues() looks for it.
    commitOpenEditor(m_ui->tableSettings);
    QDialog::accept();
}

void ZProfileSettingsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZProfileSettingsDialog::on_buttonBox_clicked(QAbstractButton *button)
{
    // The signal comes for every button of the box; the others pass through here without effect.
    if (m_ui->buttonBox->standardButton(button) == QDialogButtonBox::Reset)
        setProfile(m_profile);
}

void ZProfileSettingsDialog::setButtons(QDialogButtonBox::StandardButtons buttons)
{
    // Setting them deletes the present ones, and Reset may be in the middle of its click.
    if (m_ui->buttonBox->standardButtons() != buttons)
        m_ui->buttonBox->setStandardButtons(buttons);
}

#include "moc_zprofilesettingsdialog.cpp"
