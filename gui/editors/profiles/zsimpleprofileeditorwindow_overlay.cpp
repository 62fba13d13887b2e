/*
 * Fills the overlay part of the profile editor: a tree of channel entries with its buttons, the
 * import of EFIS lists, and the preview graph that shows the same nodes. The nodes belong to the
 * working profile's overlay, and the tree model and the graph only point to them. Edits, deletions
 * and imports therefore go through changeOverlay(), which takes the nodes away from the model,
 * runs the change, expands the channel groups and hands everything back by
 * syncChannelInfoDisplay(). The slots act on the tree's current row, and updateOverlayButtons()
 * decides which of them can be reached. Dialogs run an event loop of their own, so the slots check
 * afterwards that the profile or overlay is still there.
 */
#include "gui/editors/profiles/zsimpleprofileeditorwindow_p.h"

#include "data/zdesktopservices.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"
#include "gui/editors/profiles/zchannelgroupdialog.h"
#include "gui/editors/profiles/zchannelinfoeditdialog.h"

#include <QFile>
#include <QHeaderView>

namespace {

// The type is a set of flags, so the bit is tested and not the whole value. Channels with this bit
// come from the channel groups of their parent, and are changed through those groups and not by
// themselves.
bool isGenerated(const ZChannelInfo &node)
{
    return node.type() & ZChannelInfo::AutoChannel;
}

bool isShownColumn(int column)
{
    return column == ZChannelInfo::NameColumn || column == ZChannelInfo::StartFrequencyColumn
        || column == ZChannelInfo::StopFrequencyColumn;
}

/// Adds to \a texts what \a one says of the single item of \a found, or what \a many says of several: how many, and the
/// first.
void tellFound(QStringList &texts, const QStringList &found, const QString &one, const QString &many)
{
    // Both texts go into one arg() call, so a "%1" inside a quoted entry is not taken for a place
    // to fill. With three finds the count "3" becomes %1 and the first find %2; with none, nothing
    // is added.
    if (found.size() == 1)
        texts << one.arg(found.first());
    else if (!found.isEmpty())
        texts << many.arg(QString::number(found.size()), found.first());
}

/// The providers of an EFIS list under one node; null, after a message, when the file gives none.
std::unique_ptr<ZChannelInfo> readEfisList(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(nullptr, ZSimpleProfileEditorWindow::tr("File Error"),
                             ZSimpleProfileEditorWindow::tr("Could not open file %1").arg(fileName));
        return nullptr;
    }

    // The node has no parent yet, so the unique_ptr is its sole owner, and every return that does
    // not hand it on deletes it with what was read so far.
    auto list = std::make_unique<ZChannelInfo>(nullptr, ZChannelInfo::Generic, ZFrequency(), ZFrequency(),
                                               QStringLiteral("EFIS data"), true);
    QStringList unread;
    QStringList undated;
    QStringList incomplete;
    QStringList splitQuoted;
    QStringList reversed;
    // The five lists have the same type, so a swapped pair would still compile and put entries
    // under the wrong message. The order here is not the order of the messages below, where the
    // reversed ranges come before the split quotes.
    const bool read =
        ZChannelInfo::fromEfisCSV(&file, list.get(), &unread, &undated, &incomplete, &splitQuoted, &reversed);
    // A range read from "88O MHz" or "tbd" would be taken for the one meant, and a provider whose last day is garbled
    // for one that is no longer valid.
    using Window = ZSimpleProfileEditorWindow;
    QStringList texts;
    tellFound(texts, unread,
              Window::tr("A frequency of the EFIS list is no plain frequency and is read as well as it can be: %1"),
              Window::tr("%1 frequencies of the EFIS list are no plain frequency and are read as well as they can be, "
                         "the first: %2"));
    tellFound(texts, undated,
              Window::tr("A row of the EFIS list has a last day of validity that is no date (yyyy-MM-dd), and is left "
                         "out: %1"),
              Window::tr("%1 rows of the EFIS list have a last day of validity that is no date (yyyy-MM-dd), and are "
                         "left out, the first: %2"));
    tellFound(texts, incomplete,
              Window::tr("A row of the EFIS list has fewer than the ten fields that a row needs, as one cut short, and "
                         "is left out: %1"),
              Window::tr("%1 rows of the EFIS list have fewer than the ten fields that a row needs, as rows cut short, "
                         "and are left out, the first: %2"));
    tellFound(texts, reversed,
              Window::tr("A row of the EFIS list has a range whose end lies below its begin, which is read from its "
                         "end: %1"),
              Window::tr("%1 rows of the EFIS list have a range whose end lies below its begin, which are read from "
                         "their end, the first: %2"));
    tellFound(texts, splitQuoted,
              Window::tr("A row of the EFIS list holds a \";\" inside double quotes, which splits its field, as the "
                         "format has it, and shifts the fields after it: %1"),
              Window::tr("%1 rows of the EFIS list hold a \";\" inside double quotes, which splits their field, as the "
                         "format has it, and shifts the fields after it, the first: %2"));
    if (read) {
        // Findings do not reject a file that could be read: the user is told of them once, in one
        // box with a line for each kind, and the list is still returned.
        if (!texts.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, ZSimpleProfileEditorWindow::tr("EFIS Import"),
                            texts.join(QLatin1Char('\n')), QMessageBox::Ok);
            box.setInformativeText(fileName);
            box.exec();
        }
        return list;
    }

    // Here the findings follow the failure as further lines, as they may tell why the file could
    // not be read.
    QMessageBox box(
        QMessageBox::Warning, ZSimpleProfileEditorWindow::tr("Parse Error"),
        (QStringList(ZSimpleProfileEditorWindow::tr("Could not parse EFIS export")) + texts).join(QLatin1Char('\n')),
        QMessageBox::Ok);
    box.setInformativeText(fileName);
    box.exec();
    return nullptr;
}

} // namespace

void ZSimpleProfileEditorWindowPrivate::setUpOverlayTree()
{
    // setModelRoot() returns the root that it replaces, and this one has no other owner. Later
    // roots belong to the overlay, which is why the other calls ignore the returned pointer and
    // must not delete it.
    delete overlayModel.setModelRoot(nullptr); // The empty root that the model made for itself.

    QTreeView *tree = ui.treeOverlayData;
    // The model has to be set first: a view gets a new selection model with it, and the header has
    // no sections to configure before.
    tree->setModel(&overlayModel);
    // The keyboard moves the current row too.
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, q,
                     [this] { updateOverlayButtons(); });

    QHeaderView *header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ZChannelInfo::NameColumn, QHeaderView::Stretch);
    for (int column = 0; column < ZChannelInfo::ColumnCount; ++column)
        tree->setColumnHidden(column, !isShownColumn(column));
}

void ZSimpleProfileEditorWindowPrivate::showOverlay()
{
    // The model needs its rows before index(0, ...) can name the top one. Making that row current
    // gives the buttons a node to work on from the start.
    syncChannelInfoDisplay();
    ui.treeOverlayData->setCurrentIndex(overlayModel.index(0, ZChannelInfo::NameColumn));
}

// Tells the top row from the entries by its lack of a valid parent. With the plan's row current,
// includePlan = true returns the plan and false returns null, so callers that edit or delete an
// entry can't get hold of the plan.
ZChannelInfo *ZSimpleProfileEditorWindowPrivate::selectedChannelInfo(bool includePlan) const
{
    const QModelIndex current = ui.treeOverlayData->currentIndex();
    const bool counts = includePlan ? current.isValid() : current.parent().isValid();
    return counts ? overlayModel.getItem(current) : nullptr;
}

void ZSimpleProfileEditorWindowPrivate::updateOverlayButtons()
{
    // Without a current row the node is null and nothing counts as generated, so only the create
    // button stays enabled; a new entry then goes under the top row. For a generated channel it is
    // the reverse: only its groups can be edited, which means those of its parent.
    const ZChannelInfo *node = selectedChannelInfo(true);
    const bool generated = node && isGenerated(*node);
    const bool editable = selectedChannelInfo(false) && !generated;
    const bool lacksGroups = node && !generated && node->channelDefinitions().isEmpty();

    ui.buttonCreateOverlay->setEnabled(!generated);
    ui.buttonDeleteOverlay->setEnabled(editable);
    ui.buttonEditOverlay->setEnabled(editable);
    ui.buttonEditAutoChannels->setEnabled(node);
    ui.buttonEditAutoChannels->setText(lacksGroups ? tr("Create Channelgroups") : tr("Edit Channelgroups"));
    preview->spectrum()->channelOverlayWidget()->selectChannelInfo(node);
}

// Needs an overlay, which callers have to make sure of. The change runs before the function
// returns, so it may capture local variables by reference.
void ZSimpleProfileEditorWindowPrivate::changeOverlay(const std::function<void()> &change)
{
    // The model must let go of the nodes before the change, or it would keep pointers to nodes
    // that the change deletes. Node pointers must be fetched before this call too, as the tree has
    // no rows to ask in between.
    overlayModel.setModelRoot(nullptr);
    change();
    // Comes after the change, since that may have altered the groups or the entries that the
    // channels are made from, and before the display, so that tree and graph get the finished
    // nodes.
    overlay->expandChannelGroups();
    syncChannelInfoDisplay();
}

void ZSimpleProfileEditorWindowPrivate::syncChannelInfoDisplay()
{
    // The tree is sorted and its top row opened only once the root is set. The buttons come last,
    // because they also select the current node in the graph, which must have been given the plan
    // by then.
    overlayModel.setModelRoot(overlay->root());
    overlayModel.sort(ZChannelInfo::StartFrequencyColumn);
    ui.treeOverlayData->expand(overlayModel.index(0, ZChannelInfo::NameColumn));

    preview->spectrum()->setChannelInfo(overlay->plan());
    preview->refresh();
    updateOverlayButtons();
}

// A press on the row that is already current emits no currentChanged, so the buttons are brought
// up to date here as well.
void ZSimpleProfileEditorWindow::on_treeOverlayData_pressed(const QModelIndex &)
{
    d->updateOverlayButtons();
}

void ZSimpleProfileEditorWindow::on_treeOverlayData_doubleClicked(const QModelIndex &index)
{
    // The top row and generated channels have no entry dialog and lead to the channel groups
    // instead. The slots called here read the current row and not the index; the double click has
    // made the two the same.
    if (index.parent().isValid() && !isGenerated(*d->overlayModel.getItem(index)))
        on_buttonEditOverlay_clicked();
    else
        on_buttonEditAutoChannels_clicked();
}

void ZSimpleProfileEditorWindow::on_buttonCreateOverlay_clicked()
{
    if (!d->overlay)
        return;
    QTreeView *tree = d->ui.treeOverlayData;
    const QModelIndex current = tree->currentIndex();
    // The new entry goes under the current row, so entries can be nested; without a current row it
    // goes under the plan.
    const QModelIndex parent = current.isValid() ? current : d->overlayModel.index(0, ZChannelInfo::NameColumn);
    const QModelIndex created = d->overlayModel.addItem(parent, tr("-- NEW --"));
    // The model adds the node itself, without changeOverlay(), so the graph has to be given the
    // plan again by hand.
    d->preview->spectrum()->setChannelInfo(d->overlay->plan());
    tree->expand(parent);
    // The edit slot works on the current row, so the new entry must be made current first. It is
    // in the overlay before the dialog opens, and stays there with its placeholder name if the
    // dialog is cancelled.
    tree->setCurrentIndex(created);
    on_buttonEditOverlay_clicked();
}

void ZSimpleProfileEditorWindow::on_buttonEditOverlay_clicked()
{
    ZChannelInfo *entry = d->selectedChannelInfo(false);
    if (!entry)
        return;
    // While the dialog is open the working profile may be replaced, and its nodes with it. The
    // pointer turns null when the profile is deleted, and the entry is then not touched again.
    const QPointer<ZProfile> owner = d->profile.get();
    ZChannelInfoEditDialog dialog;
    dialog.setChannelInfoData(entry);
    if (dialog.exec() == QDialog::Accepted && owner)
        d->changeOverlay([&] { dialog.updateChannelInfo(entry); });
}

void ZSimpleProfileEditorWindow::on_buttonDeleteOverlay_clicked()
{
    // The plan's row yields null here, so the plan itself is never deleted. The entry is fetched
    // before changeOverlay() empties the model.
    if (ZChannelInfo *entry = d->selectedChannelInfo(false))
        d->changeOverlay([entry] { delete entry; });
}

void ZSimpleProfileEditorWindow::on_buttonEditAutoChannels_clicked()
{
    ZChannelInfo *node = d->selectedChannelInfo(true);
    if (!node)
        return;
    // A generated channel is made from its parent's groups, so those are the ones shown and
    // replaced. Once they are set, changeOverlay() expands them again.
    if (isGenerated(*node))
        node = node->parent();

    const QPointer<ZProfile> owner = d->profile.get();
    ZChannelGroupDialog dialog;
    dialog.setChannelGroups(node->channelDefinitions());
    if (dialog.exec() == QDialog::Accepted && owner)
        d->changeOverlay([&] { node->setChannelDefinitions(dialog.channelGroups()); });
}

void ZSimpleProfileEditorWindow::on_buttonClearOverlay_clicked()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, tr("Clear overlay data"), tr("Do you want to clear all existing overlay entries of this profile?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The overlay is checked after the question and not before, as the profile may have been
    // closed while it was open.
    if (answer == QMessageBox::Yes && d->overlay)
        d->changeOverlay([this] { d->overlay->clearEntries(); });
}

void ZSimpleProfileEditorWindow::on_buttonImportEFIS_clicked()
{
    const QMessageBox::StandardButton replace = QMessageBox::question(
        nullptr, tr("Replace overlay data"),
        tr("Do you want to replace the current overlay data with the EFIS import? If you click 'No' the EFIS data "
           "will be imported on top of the current entries."),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    // Escape counts as Cancel too, so closing the question never starts an import.
    if (replace == QMessageBox::Cancel)
        return;
    const QString fileName = ZDesktopServices::getFilename(true, nullptr, tr("Select EFIS CSV file"), {},
                                                           tr("EFIS CSV export (*.csv);;All Files (*.*)"));
    // The whole file is read before the overlay is touched, so a cancelled choice or an unreadable
    // file leaves the present entries as they are. An empty name ends without a message;
    // readEfisList() has reported any other failure.
    std::unique_ptr<ZChannelInfo> list = fileName.isEmpty() ? nullptr : readEfisList(fileName);
    if (!list || !d->overlay)
        return;

    d->changeOverlay([&] {
        // Clearing comes first, or it would take the imported list away with the old entries.
        // release() gives the list to the plan, which owns it from then on.
        if (replace == QMessageBox::Yes)
            d->overlay->clearEntries();
        d->overlay->plan()->appendChild(list.release());
    });
}
