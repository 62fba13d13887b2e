// Adding, changing, importing and exporting objects, with the questions and messages that go with it.

#include "gui/editors/calibration/zcalibrationeditorwindow.h"
#include "ui_zcalibrationeditorwindow.h"

#include "data/models/zcalibrationobjectmodel.h"
#include "data/registry/zdatamanager.h"
#include "data/zdesktopservices.h"
#include "gui/editors/calibration/zcalibrationfiles_p.h"

#include <QDir>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>
#include <optional>

using namespace ZCalibrationFiles;

namespace {

using Window = ZCalibrationEditorWindow;

/// What @p one or @p many says of @p rows: @p one takes the row, @p many their number and the first.
QString rowsText(const QStringList &rows, const QString &one, const QString &many)
{
    // The rows must not be empty, as the first is read in either case. Both texts are filled in a
    // single pass, so a percent sign and digit inside a row are not taken for a place marker.
    return rows.size() == 1 ? one.arg(rows.first()) : many.arg(QString::number(rows.size()), rows.first());
}

/// The position of the item that the user picks.
std::optional<int> askForItem(const QString &label, const QStringList &items, int proposal)
{
    bool accepted = false;
    const QString item = QInputDialog::getItem(nullptr, {}, label, items, proposal, /*editable=*/false, &accepted);
    // The flag decides, not the text, since a cancelled dialog may return a text as well. The
    // position is that of the first equal text, so the items have to differ from each other.
    return accepted ? std::optional(items.indexOf(item)) : std::nullopt;
}

// The position in the list doubles as the enum value, both for the proposal going in and for the
// choice coming out. The proposal must therefore be one of the four types offered.
std::optional<Type> askForType(Type proposal)
{
    QStringList namesByType;
    // This order has to follow the enum values from 0 on: picking the third name returns Type(2),
    // which must be Cable.
    for (const Type type : {Type::Preamplifier, Type::Antenna, Type::Cable, Type::Attenuator})
        namesByType.append(ZCalibrationObjectModel::typeName(type));
    const auto type = askForItem(Window::tr("Select equipment type specified by this file:"), namesByType, proposal);
    return type ? std::optional(Type(*type)) : std::nullopt;
}

std::optional<ZFrequency::Unit> askForUnit()
{
    // The suffixes are built in the same order, so the position picked among them leads back to
    // its unit; MHz, at position 1, is proposed.
    const QVector<ZFrequency::Unit> units = {ZFrequency::GHz, ZFrequency::MHz, ZFrequency::kHz, ZFrequency::Hz};
    QStringList suffixes;
    for (const ZFrequency::Unit unit : units)
        suffixes.append(QLatin1String(ZFrequency::suffixForUnit(unit)));
    const auto position = askForItem(Window::tr("Select frequency unit to be used in export file:"), suffixes,
                                     units.indexOf(ZFrequency::MHz));
    return position ? std::optional(units.at(*position)) : std::nullopt;
}

void reportImport(const QString &text)
{
    QMessageBox::information(nullptr, Window::tr("Calibration Data Imported"), text);
}

void importXml(const QString &fileName)
{
    // Asked before anything is read, because importFile copies the file into the folder of this
    // type. Cancelling leaves no copy behind.
    const std::optional<Type> type = askForType(Type::Preamplifier);
    if (!type)
        return;

    QString why;
    // The number of labels decides the message: none is a failure with its reason, one is named
    // with its type, and several are only counted.
    const QStringList labels = importFile(fileName, *type, &why);
    if (labels.isEmpty()) {
        QMessageBox::critical(nullptr, Window::tr("Import Error"),
                              why.isEmpty() ? Window::tr("Could not import data from %1").arg(fileName)
                                            //: %1 is a file's path, %2 why it was not imported.
                                            : Window::tr("Could not import data from %1: %2").arg(fileName, why));
    } else if (labels.size() == 1) {
        reportImport(Window::tr("Calibration Data for %1 (type %2) was imported from %3")
                         .arg(labels.first(), ZCalibrationObjectModel::typeName(*type), fileName));
    } else {
        reportImport(Window::tr("Calibration Data for %1 objects imported from %2")
                         .arg(QString::number(labels.size()), fileName));
    }
}

// Reads the table, refuses one without points or without a name, then asks for type and label.
// Nothing is stored until both are answered. What the reader left out or found doubtful is
// gathered on the way and told in the same message as the success.
void importCsv(const QString &fileName, Type listedType)
{
    const QString failureTitle = Window::tr("Calibration Data Import Failed");
    const QString failureText = Window::tr("Could not import calibration data from file %1").arg(fileName);

    // The reader fills these through pointers; each one that stays empty adds nothing to the final
    // message.
    QStringList unreadRows;
    QStringList replacingRows;
    QStringList shortRows;
    QString factorHeading;
    QString unorderedRows;
    ZCalibrationData object =
        readCsv(fileName, &unreadRows, &replacingRows, &shortRows, &factorHeading, &unorderedRows);
    // A point of a table in GHz, "1;3", is too short a line to be read, and would be missing without a word.
    const QString shortText = shortRows.isEmpty()
                                ? QString()
                                : rowsText(shortRows,
                                           Window::tr("1 row of a frequency and a gain shorter than four characters "
                                                      "was left out, as the format has it: %1; write it with a blank "
                                                      "after the \";\" (\"1; 3\") to have it read"),
                                           Window::tr("%1 rows of a frequency and a gain shorter than four characters "
                                                      "were left out, as the format has it, the first: %2; write them "
                                                      "with a blank after the \";\" (\"1; 3\") to have them read"));
    // A table without a point corrects nothing, and a file written with another separator gives one.
    if (object.level().isEmpty()) {
        // The text starts with the general reason and grows by the rows that were skipped, so that
        // a wrong separator can be recognised from the row quoted.
        QString text =
            failureText + QLatin1Char('\n')
            + Window::tr("It holds no row of a frequency and a gain separated by \";\", such as \"900; 6.5\".");
        if (!unreadRows.isEmpty()) {
            text += QLatin1Char(' ')
                  + rowsText(unreadRows, Window::tr("1 row could not be read: %1"),
                             Window::tr("%1 rows could not be read, the first: %2"));
        }
        if (!shortText.isEmpty())
            text += QLatin1Char('\n') + shortText;
        QMessageBox::information(nullptr, failureTitle, text);
        return;
    }
    // A table of one row is named only by its file's label line.
    if (object.label().isEmpty()) {
        QMessageBox::information(nullptr, failureTitle,
                                 failureText + QLatin1Char('\n')
                                     + Window::tr("It holds a single row and no line \"# Calibration Data for\" that "
                                                  "names it.")
                                     + (shortText.isEmpty() ? QString() : QLatin1Char('\n') + shortText));
        return;
    }

    // A type up to Attenuator is among those that askForType offers, so the file's own type is
    // proposed. Otherwise the proposal is the type that was listed when the import began.
    const std::optional<Type> type = askForType(object.type() <= Type::Attenuator ? object.type() : listedType);
    if (!type)
        return;
    const QString label =
        QInputDialog::getText(nullptr, Window::tr("Object Label"), Window::tr("Enter label for calibration object:"),
                              QLineEdit::Normal, object.label());
    // A cancelled dialog returns an empty text too, so both end the import with nothing stored.
    if (label.isEmpty())
        return;

    // The answers replace what the file said, and have to be in the object before it is handed to
    // the registry.
    object.setType(*type);
    object.setLabel(label);
    // The target path comes from the name of the CSV file and the chosen type, not from the label
    // entered above.
    const QString error =
        registryErrorOf([&] { ZDataManager::instance()->addCalibrationData(object, pathForImport(fileName, *type)); });
    if (error.isEmpty()) {
        // The numbers of the markers count, not their order in the sentence: the file name fills
        // %2 although the type, %3, stands before it.
        QString text = Window::tr("Calibration Data for %1 (type %3) was imported from %2")
                           .arg(label, fileName, ZCalibrationObjectModel::typeName(*type));
        // A gain left out changes every level measured there, so the user learns which rows were.
        if (!unreadRows.isEmpty()) {
            text += QLatin1Char('\n')
                  + rowsText(unreadRows,
                             Window::tr("1 row whose gain or frequency is no number, or whose frequency lies below 0 "
                                        "Hz, was left out: %1"),
                             Window::tr("%1 rows whose gain or frequency is no number, or whose frequency lies below "
                                        "0 Hz, were left out, the first: %2"));
        }
        if (!shortText.isEmpty())
            text += QLatin1Char('\n') + shortText;
        // A maker's antenna factor taken for a gain would put every field measured through it tens of dB off.
        if (!factorHeading.isEmpty()) {
            // For 1000 MHz and a factor of 25 dB/m the formula gives 60 - 29.79 - 25 = 5.21 dB.
            // Read as a gain, the 25 would be almost 20 dB too high.
            text += QLatin1Char('\n')
                  + Window::tr("Its heading \"%1\" names an antenna factor, and the table holds gains: its numbers "
                               "are read as gains in dB. Convert a factor AF in dB/m first: gain = 20 log10(f/MHz) "
                               "- 29.79 - AF.")
                        .arg(factorHeading);
        }
        // The row replaced may have been copied for another frequency and not changed.
        if (!replacingRows.isEmpty()) {
            // A table holds one gain per frequency, so of "100; 5" and a later "100; 7" only the 7
            // remains.
            text +=
                QLatin1Char('\n')
                + rowsText(replacingRows,
                           Window::tr("1 row gives the frequency of a row before it another gain and replaces it: %1"),
                           Window::tr("%1 rows give the frequency of a row before them another gain and replace it, "
                                      "the first: %2"));
        }
        // A digit changed in a frequency moves its gain among those of others, and the gains beside are drawn from it.
        if (!unorderedRows.isEmpty()) {
            // If the 300 in 100, 200, 300, 400 became 800, its gain would be sorted behind that of
            // 400, and the curve near 300 would be drawn from the neighbours alone.
            text += QLatin1Char('\n')
                  + Window::tr("The frequencies of its rows neither rise nor fall (%1), as where a digit of one of "
                               "them was changed: its gains are read in the order of their frequencies, and one may "
                               "stand at another's.")
                        .arg(unorderedRows);
        }
        // By now the table is stored: the remarks inform the user and offer no way to cancel.
        reportImport(text);
    } else {
        // The registry's error stands in for the remarks on single rows, which matter only for a
        // table that was taken over.
        QMessageBox::critical(nullptr, failureTitle, failureText + QLatin1Char('\n') + error);
    }
}

void reportExport(bool saved, const QString &label, const QString &fileName)
{
    if (saved) {
        QMessageBox::information(nullptr, Window::tr("Calibration Data Exported"),
                                 Window::tr("Calibration Data for %1 was saved as %2").arg(label, fileName));
    } else {
        QMessageBox::critical(nullptr, Window::tr("Calibration Data Export Failed"),
                              Window::tr("Calibration Data for %1 could not be saved as %2").arg(label, fileName));
    }
}

} // namespace

/// Shows nothing for an empty \a error.
void ZCalibrationEditorWindow::showStoreError(const QString &error)
{
    // With this check the callers can pass on the result of registryErrorOf as it is, whether or
    // not the operation succeeded.
    if (!error.isEmpty())
        QMessageBox::critical(nullptr, tr("File Error"), error);
}

bool ZCalibrationEditorWindow::requireObject() const
{
    // An object without a label stands for none, as showObject leaves it when the list has no
    // current object.
    if (!m_object.label().isEmpty())
        return true;
    QMessageBox::information(nullptr, tr("Select object"), tr("You have to select a calibration object first."));
    return false;
}

bool ZCalibrationEditorWindow::requireUnusedLabel(const QString &label)
{
    // The label is compared with those of all types, so a cable cannot take the name of an
    // antenna. The combining of objects relies on this, as it looks up its second object by label
    // alone.
    if (!ZDataManager::instance()->getCalibrationNames(Type::AnyType).contains(label))
        return true;
    QMessageBox::information(nullptr, tr("Object exists"), tr("Object %1 already exists").arg(label));
    return false;
}

void ZCalibrationEditorWindow::on_buttonAddObject_clicked()
{
    ZCalibrationData object;
    // The new object gets the listed type and no values; points are added to it later.
    object.setType(calibrationType());
    object.setLabel(
        QInputDialog::getText(nullptr, tr("Enter Object Label"), tr("Enter label for this calibration object:")));
    // An empty label, which a cancelled dialog gives as well, ends this without a message.
    if (!object.label().isEmpty() && requireUnusedLabel(object.label()))
        showStoreError(
            registryErrorOf([&] { ZDataManager::instance()->addCalibrationData(object, pathForNew(object)); }));
}

void ZCalibrationEditorWindow::on_buttonRemoveObject_clicked()
{
    // A copy, because a model reset during the removal runs showObject, which replaces m_object
    // while its label and type are still in use.
    const ZCalibrationData object = m_object;
    if (object.label().isEmpty() || !confirmRemoval(object))
        return;
    showStoreError(registryErrorOf([&] {
        // The type goes along with the label, so that only the object on show is meant.
        ZDataManager::instance()->removeCalibrationData(object.label(), object.type(), /*removeFromFile=*/true);
    }));
}

bool ZCalibrationEditorWindow::confirmRemoval(const ZCalibrationData &object)
{
    bool isUserFile = false;
    // The registry also tells whether the file is the user's own. That decides the question below,
    // since a table from an installed file comes back when the tables are read again.
    const QString file = QDir::toNativeSeparators(
        ZDataManager::instance()->calibrationFileFor(object.label(), object.type(), &isUserFile));
    const QString text = isUserFile ? tr("Remove the calibration table %1? It is taken out of the file %2, and a file "
                                         "that holds nothing else is deleted.")
                                    : tr("Remove the calibration table %1 from the list? The installed file %2 stays "
                                         "as it is, and brings the table back when the tables are read again.");
    // No is the default button, so pressing Enter without reading keeps the table.
    return QMessageBox::question(this, tr("Remove Object"), text.arg(object.label(), file),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void ZCalibrationEditorWindow::on_editObjectName_editingFinished()
{
    // Leaving the field without a change ends here, as does the second run that a message box
    // causes once the old label is back in place.
    const QString oldLabel = m_object.label();
    const QString label = m_ui->editObjectName->text();
    if (label == oldLabel)
        return;

    // Restored first, because a message box takes the focus, which finishes the editing once more.
    m_ui->editObjectName->setText(oldLabel);
    // With no object on show the text typed has just been cleared, and there is nothing to rename.
    if (oldLabel.isEmpty() || label.isEmpty() || !requireUnusedLabel(label))
        return;

    // The model resets before it returns, and by then the object has to be looked for under its new label.
    const QModelIndex object = m_model->indexForObject(m_object);
    // When "A" becomes "B", the reset inside setData runs refreshViews, which searches for
    // m_object. Still labelled "A", it would not be found, and the object now at the remembered
    // row would be shown instead.
    m_object.setLabel(label);
    // The reason for a failure is reported by ReportingModel, so only the label has to be taken
    // back here.
    if (!m_model->setData(object, label))
        m_object.setLabel(oldLabel);
    // showObject leaves the field alone when the label equals that of m_object, which was changed
    // beforehand, so the new name has to be written here.
    m_ui->editObjectName->setText(m_object.label());
}

void ZCalibrationEditorWindow::on_buttonRemoveValue_clicked()
{
    const QModelIndexList cells = m_ui->listLevels->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;

    // A row may be selected through several of its cells, so the rows are taken from the lowest
    // and the highest cell and not from the number of cells.
    const auto [first, last] = std::minmax_element(
        cells.begin(), cells.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    const int row = first->row();
    // Cells in rows 2, 3 and 4 give row 2 and a count of 4 - 2 + 1 = 3.
    const int count = last->row() - row + 1;
    // Row and count are plain values by now, so the call does not depend on indexes that a model
    // reset would invalidate.
    showStoreError(registryErrorOf([&] { m_model->removeRows(row, count, m_ui->listLevels->rootIndex()); }));
}

void ZCalibrationEditorWindow::on_buttonImportData_clicked()
{
    // Noted before the file dialog opens, as the proposal for a CSV file that names no usable
    // type.
    const Type listedType = calibrationType();
    const QString fileName = ZDesktopServices::getFilename(
        /*open=*/true, nullptr, tr("Calibration Import Filename"), {},
        tr("TRQ Calibration Profile (*.caldata);;CSV with Semicolon (*.csv);;All Files (*.*)"));
    // The suffix alone picks the reader. A cancelled dialog gives an empty name, which is no XML
    // name and is then stopped by the second condition.
    if (isImportedAsXml(fileName))
        importXml(fileName);
    else if (!fileName.isEmpty())
        importCsv(fileName, listedType);
}

void ZCalibrationEditorWindow::on_buttonExportData_clicked()
{
    if (!requireObject())
        return;

    // The dialogs below run their own event loops, in which the object on show could change; the
    // copy keeps the export to the object it was started for.
    const ZCalibrationData object = m_object;
    const QString fileName =
        ZDesktopServices::getFilename(/*open=*/false, nullptr, tr("Calibration Export Filename"), {},
                                      tr("CSV with Semicolon (*.csv);;TRQ Calibration Profile (*.caldata)"));
    if (fileName.isEmpty())
        return;

    // The suffix decides the format. A unit is asked for only with CSV, and cancelling that
    // question writes nothing and reports nothing.
    if (isExportedAsXml(fileName))
        reportExport(ZCalibrationData::saveAll(fileName, {object}), object.label(), fileName);
    else if (const std::optional<ZFrequency::Unit> unit = askForUnit())
        reportExport(writeCsv(object, fileName, *unit), object.label(), fileName);
}

void ZCalibrationEditorWindow::on_buttonCombineObjects_clicked()
{
    if (!requireObject())
        return;

    const ZCalibrationData object = m_object;
    ZDataManager *registry = ZDataManager::instance();
    QStringList others = registry->getCalibrationNames(Type::AnyType);
    // The object itself is not offered, as its values would be added to themselves.
    others.removeAll(object.label());

    bool accepted = false;
    // No entry is proposed, and a cancelled dialog is recognised by the flag below.
    const QString other = QInputDialog::getItem(
        nullptr, tr("Select object"), tr("Select the calibration object whose values should be added:"), others,
        /*current=*/-1, /*editable=*/false, &accepted);
    if (!accepted)
        return;
    // Found by its label under any type, so objects of different types can be combined.
    const ZCalibrationData sum = object.add(registry->getCalibrationForName(other, Type::AnyType));
    // pathForSum picks a file name that is not in use, so the files already there are not
    // overwritten.
    showStoreError(registryErrorOf([&] { registry->addCalibrationData(sum, pathForSum(object)); }));
}
