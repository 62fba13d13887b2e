// The questions that go with saving and loading a marker setup.

#include "gui/editors/markers/zmarkerdialog.h"

#include "data/markers/zspectrummarkerlist.h"
#include "gui/editors/markers/zmarkersetups.h"

#include <QDir>
#include <QInputDialog>
#include <QMessageBox>

namespace {

constexpr auto YesOrNo = QMessageBox::Yes | QMessageBox::No;

} // namespace

// Saving and loading also work while the dialog is hidden; the prompt then belongs to the dialog's
// parent, or to no widget if there is none.
QWidget *ZMarkerDialog::promptParent()
{
    return isVisible() ? this : parentWidget();
}

void ZMarkerDialog::on_buttonSave_clicked()
{
    if (!m_list)
        return;

    QInputDialog prompt(promptParent());
    prompt.setLabelText(tr("Enter name for current marker setup:"));
    prompt.setOkButtonText(tr("Save"));
    prompt.setComboBoxEditable(true);
    prompt.setComboBoxItems(ZMarkerSetups::userNames());
    prompt.setTextValue(m_list->setupName());
    // An empty name counts as cancelling, so it never reaches the warning about invalid names.
    if (prompt.exec() != QDialog::Accepted || prompt.textValue().isEmpty())
        return;

    const QString name = prompt.textValue();
    // Comes before the search for an existing setup, because a name with a slash would address a
    // subgroup and not a setup of its own.
    if (!ZMarkerSetups::isValidName(name)) {
        QMessageBox::warning(this, tr("Invalid setup name"),
                             tr("A marker setup cannot be named '%1'. Choose a name other than '-' that contains "
                                "neither '/' nor '\\'.")
                                 .arg(name));
        return;
    }
    // Only the user's setups count here. A shipped setup of the same name is not overwritten, but
    // loading that name afterwards finds the user's setup first.
    if (ZMarkerSetups::userNames().contains(name)) {
        const QString question = tr("There already exists a marker setup '%1'. Do you want to overwrite it?").arg(name);
        if (QMessageBox::warning(this, tr("Setup already exists"), question, YesOrNo, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    if (!ZMarkerSetups::store(*m_list, name)) {
        const QString file = QDir::toNativeSeparators(ZMarkerSetups::userFile());
        // store() returns false for two reasons, and wasRefused() tells a setup that is protected
        // from a file that could not be written.
        QMessageBox::critical(this, tr("Could not save marker setup"),
                              ZMarkerSetups::wasRefused(name)
                                  ? tr("The marker setup '%1' in file '%2' was refused when it was loaded, and is not "
                                       "written over.")
                                        .arg(name, file)
                                  : tr("Could not save marker setup '%1' to file '%2'").arg(name, file));
    }
}

void ZMarkerDialog::on_buttonLoad_clicked()
{
    if (!m_list)
        return;

    // A name found in both files appears twice, and either entry loads the user's setup.
    const QStringList names = ZMarkerSetups::allNames();
    if (names.isEmpty()) {
        const QString text = tr("No marker setups found");
        QMessageBox::information(this, text, text);
        return;
    }

    QInputDialog prompt(promptParent());
    prompt.setLabelText(tr("Select marker setup:"));
    prompt.setOkButtonText(tr("Load"));
    prompt.setComboBoxEditable(false);
    prompt.setComboBoxItems(names);
    if (prompt.exec() != QDialog::Accepted)
        return;

    // Asked only when there is something to clear. With No, also the default, the loaded markers
    // join the present ones.
    if (!m_list->isEmpty()
        && QMessageBox::question(this, tr("Clear Markers?"), tr("Clear existing markers first?"), YesOrNo,
                                 QMessageBox::No)
               == QMessageBox::Yes) {
        // Clearing through the button's slot also makes the rows let go of the old markers before
        // new ones arrive.
        on_buttonClear_clicked();
    }
    // An empty refusal after a failure means that no setup of this name was found, so the general
    // text is shown. Slips come with a successful load: the markers are in the list, and the user
    // learns what was read differently.
    if (QString refusal, slips; !ZMarkerSetups::load(*m_list, prompt.textValue(), &refusal, &slips)) {
        QMessageBox::information(
            this, tr("Could not load marker setup"),
            refusal.isEmpty() ? tr("Could not load selected marker setup '%1'").arg(prompt.textValue()) : refusal);
    } else if (!slips.isEmpty()) {
        QMessageBox::warning(this, tr("Marker setup read other than written"), slips);
    }
    // Loading changes the list without the rows knowing, so they are matched to it again. Their
    // contents are not applied first.
    markerListChanged(false);
}
