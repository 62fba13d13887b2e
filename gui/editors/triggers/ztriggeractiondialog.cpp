/*
 * Edits one trigger action as a type in a combo box and an argument in a text field. argumentOf()
 * describes the argument for each type, and both the combo box slot, which adapts caption and
 * button, and the button slot, which opens a file dialog, go by it. The index in the combo box is
 * used as the TriggerActionType, so the action names must be in the order of that enum.
 */
#include "gui/editors/triggers/ztriggeractiondialog.h"
#include "ui_ztriggeractiondialog.h"

#include "core/types/zstoragelocation.h"
#include "data/zdesktopservices.h"

#include <QFileDialog>
#include <QPointer>

#include <algorithm>

namespace {

/// What the argument of an action is called, and how it is picked.
struct Argument
{
    QString name;
    QString chooserText = {}; ///< Empty for an argument that can only be typed.
    // Matters only together with a chooser text: without one the button is hidden and no file
    // dialog opens.
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QString nameFilter = {};
    QString suffix = {};
};

Argument argumentOf(TriggerActionType type)
{
    using Dialog = ZTriggerActionDialog;
    switch (type) {
    case TriggerActionType::Command:
        return {Dialog::tr("Command")};
    case TriggerActionType::Audio:
        return {Dialog::tr("Sound File"), Dialog::tr("Select File"), QFileDialog::ExistingFile,
                Dialog::tr("Soundfile (*.wav)"), QStringLiteral("wav")};
    case TriggerActionType::Message:
        return {Dialog::tr("Message")};
    case TriggerActionType::Screenshot:
        return {Dialog::tr("Storage Location"), Dialog::tr("Select Directory"), QFileDialog::Directory,
                Dialog::tr("Image Files (*.png *.jpg *.jpeg *.bmp)"), QStringLiteral("png")};
    case TriggerActionType::Recording:
        return {Dialog::tr("Storage Location"), Dialog::tr("Select Directory"), QFileDialog::Directory,
                Dialog::tr("TRQ Recording (*.tdr)"), QStringLiteral("tdr")};
    }
    // Reached by a value that is no known type, such as the -1 of a combo box without a current
    // item. It gets a neutral caption and no button.
    return {Dialog::tr("Argument")};
}

} // namespace

ZTriggerActionDialog::ZTriggerActionDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZTriggerActionDialog>())
{
    // setupUi() connects the slots by name, so it has to run before the items are added: the first
    // item then becomes current, and the slot sets caption and button for it.
    m_ui->setupUi(this);
    m_ui->comboType->addItems(ZTriggerAction::actionNames());
}

// Defined here because the header only declares the form class, and the unique_ptr needs the full
// type to delete it.
ZTriggerActionDialog::~ZTriggerActionDialog() = default;

void ZTriggerActionDialog::setAction(const ZTriggerAction &action)
{
    m_ui->comboType->setCurrentIndex(int(action.type()));
    m_ui->editArgument->setText(action.data());
}

ZTriggerAction ZTriggerActionDialog::action() const
{
    ZTriggerAction action;
    action.setType(TriggerActionType(m_ui->comboType->currentIndex()));
    // An empty field leaves the data of the new action as its constructor made them.
    if (!m_ui->editArgument->text().isEmpty())
        action.setData(m_ui->editArgument->text());
    return action;
}

void ZTriggerActionDialog::on_comboType_currentIndexChanged(int index)
{
    const Argument argument = argumentOf(TriggerActionType(index));
    const bool hasChooser = !argument.chooserText.isEmpty();
    m_ui->labelArgument->setText(argument.name + QLatin1Char(':'));
    m_ui->buttonArgument->setText(argument.chooserText);
    m_ui->buttonArgument->setVisible(hasChooser);
    m_ui->labelInfo->setVisible(hasChooser);
    makeRoomForTexts();
}

/// The minimum sizes of the form take the place of the layout's, and are too small for a large font.
void ZTriggerActionDialog::makeRoomForTexts()
{
    QLabel *label = m_ui->labelArgument;
    // Sizes only grow: a minimum of 80 with a text that needs 120 becomes 120, and a later shorter
    // caption does not take it back.
    label->setMinimumWidth(std::max(label->minimumWidth(), label->sizeHint().width()));
    const int neededWidth = std::max(width(), layout()->totalMinimumSize().width());
    // heightForWidth() is -1 for a layout whose height does not depend on its width, and the
    // maximum then keeps the present height.
    resize(neededWidth, std::max(height(), heightForWidth(neededWidth)));
}

void ZTriggerActionDialog::on_buttonArgument_clicked()
{
    const Argument argument = argumentOf(TriggerActionType(m_ui->comboType->currentIndex()));
    QFileDialog chooser;
    chooser.setDirectory(ZDesktopServices::existingFolder(ZStorageLocation::dataPath()));
    chooser.setFileMode(argument.fileMode);
    chooser.setNameFilter(argument.nameFilter);
    chooser.setDefaultSuffix(argument.suffix);

    // The file dialog runs its own event loop, in which this dialog may be deleted; the field is
    // then null.
    const QPointer<QLineEdit> field(m_ui->editArgument);
    if (chooser.exec() == QDialog::Accepted && field)
        field->setText(chooser.selectedFiles().value(0));
}

#include "moc_ztriggeractiondialog.cpp"
