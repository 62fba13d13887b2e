/*
 * Builds a tree from a flat list of profiles by matching each group id with the id of another
 * profile. Every item carries its profile's id in a hidden column, and selection, lookup and
 * translation find the profile again through that text rather than through a stored pointer. A
 * reload clears the items, adds the entries, prunes leaves that cannot be selected, sorts, and
 * only then restores the selection. The profiles are held by guarded pointers, so one deleted
 * elsewhere reads as null until the next reload.
 */
#include "gui/widgets/pickers/zprofiletreewidget.h"
#include "gui/zguilogging_p.h"

#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"

#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

bool passesFilter(const ZProfile &profile, MarviloxDeviceType filter)
{
    constexpr auto None = MarviloxDeviceType::Unknown;
    return filter == None || profile.validDevice() == None || profile.validDevice() == filter;
}

QString frequencyText(const ZFrequency &frequency)
{
    return frequency.isNull() ? QStringLiteral("-") : frequency.formatString();
}

void showProfile(QTreeWidgetItem *item, const ZProfile &profile, const QString &language)
{
    using Tree = ZProfileTreeWidget;
    const QString description = profile.description(language);
    item->setText(Tree::LabelColumn, profile.label(language));
    // Without a description in this language the tooltip falls back to the one that description()
    // gives by default.
    item->setToolTip(Tree::LabelColumn, description.isEmpty() ? profile.description() : description);
    item->setText(Tree::IdColumn, profile.id());
    item->setText(Tree::StartColumn, frequencyText(profile.begin()));
    item->setText(Tree::StopColumn, frequencyText(profile.end()));
    item->setTextAlignment(Tree::StartColumn, Qt::AlignRight);
    item->setTextAlignment(Tree::StopColumn, Qt::AlignRight);
}

} // namespace

ZProfileTreeWidget::ZProfileTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    setUpColumns(tr("Name"));
    connect(this, &QTreeWidget::itemClicked, this, &ZProfileTreeWidget::onItemSelected);
}

ZProfileTreeWidget::~ZProfileTreeWidget() = default;

ZProfile *ZProfileTreeWidget::selectedProfile() const
{
    return profileForIndex(currentIndex());
}

ZProfile *ZProfileTreeWidget::profileForIndex(const QModelIndex &index) const
{
    return profileForItem(itemFromIndex(index));
}

void ZProfileTreeWidget::reloadProfiles(ZDataManager *manager)
{
    // Read before clear(), which deletes the items. The id, unlike the item, can be looked up
    // again in the new tree.
    const QString currentId = currentItem() ? currentItem()->text(IdColumn) : QString();
    clear();
    setUpColumns(tr("Profile"));
    if (manager) {
        const QList<ZProfile *> profiles = manager->getProfiles();
        m_profiles = QList<QPointer<ZProfile>>(profiles.begin(), profiles.end());
    }

    addEntries();
    removeUnselectableLeaves();
    sortByColumn(LabelColumn, Qt::AscendingOrder);

    if (manager && !currentId.isEmpty())
        setCurrentProfile(manager->getProfileForId(currentId), false);
}

void ZProfileTreeWidget::showHiddenProfiles(bool state)
{
    // The exchange stores the new value first, so the rebuild already uses it, and an unchanged
    // value costs no rebuild.
    if (std::exchange(m_showHidden, state) != state)
        reloadProfiles(nullptr);
}

void ZProfileTreeWidget::setDeviceFilter(MarviloxDeviceType device)
{
    if (std::exchange(m_deviceFilter, device) != device)
        reloadProfiles(nullptr);
}

void ZProfileTreeWidget::setCurrentProfile(ZProfile *profile, bool notify)
{
    if (profile) {
        // Both searches ignore case. The exact one goes first so that "abc" finds its own entry
        // even when "abc-2" comes earlier in the tree.
        QList<QTreeWidgetItem *> found = findItems(profile->id(), Qt::MatchFixedString | Qt::MatchRecursive, IdColumn);
        if (found.isEmpty())
            found = findItems(profile->id(), Qt::MatchContains | Qt::MatchRecursive, IdColumn);
        // Nothing is emitted for a profile without an entry, nor for the one that is current
        // already.
        if (found.isEmpty() || found.first() == currentItem())
            return;
        expandItem(found.first());
        setCurrentItem(found.first());
    } else {
        setCurrentItem(nullptr, LabelColumn, QItemSelectionModel::Clear);
    }
    if (notify)
        emit profileSelected(profile);
}

void ZProfileTreeWidget::onItemSelected(QTreeWidgetItem *item)
{
    ZProfile *profile = profileForItem(item);
    // An item whose profile has been deleted emits nothing, because null would tell listeners that
    // the selection was cleared.
    if (profile || !item)
        emit profileSelected(profile);
}

void ZProfileTreeWidget::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    // A press on the empty area below the entries clears the selection and announces null.
    if (!itemAt(event->pos()))
        setCurrentProfile(nullptr);
}

void ZProfileTreeWidget::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;

    // In place, so that the selection and the open branches stay.
    setUpColumns(tr("Profile"));
    const QString language = ZSettings::language();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (const ZProfile *profile = profileForItem(*it))
            showProfile(*it, *profile, language);
    }
    // Translated labels can fall into another order, so the rows are sorted again once all of them
    // are set.
    sortByColumn(LabelColumn, Qt::AscendingOrder);
}

void ZProfileTreeWidget::setUpColumns(const QString &labelHeader)
{
    setColumnCount(ColumnCount);
    setHeaderLabels({labelHeader, tr("Id"), tr("Start"), tr("Stop")});
    for (const Column column : {IdColumn, StartColumn, StopColumn})
        hideColumn(column);
}

void ZProfileTreeWidget::addEntries()
{
    QMap<QString, QList<const ZProfile *>> membersByGroup;
    for (const QPointer<ZProfile> &profile : qAsConst(m_profiles)) {
        if (profile && passesFilter(*profile, m_deviceFilter))
            membersByGroup[profile->groupId()].append(profile);
    }

    // From the top down. The root's id is empty, like the group id of a profile without group.
    const QString language = ZSettings::language();
    // A queue of items whose members are still to be placed, starting with the invisible root.
    // Each placed item joins the end, so the tree grows level by level.
    QList<QTreeWidgetItem *> groups = {invisibleRootItem()};
    const auto placeMembers = [&] {
        while (!groups.isEmpty()) {
            QTreeWidgetItem *group = groups.takeFirst();
            // Taking the list out of the map places each group's members at most once, which also
            // ends the loop for ids that occur twice. Whatever stays in the map has not been
            // reached from the root.
            const QList<const ZProfile *> members = membersByGroup.take(group->text(IdColumn));
            for (const ZProfile *profile : members) {
                auto *item = new QTreeWidgetItem(group);
                showProfile(item, *profile, language);
                // Hidden profiles are added too, since others may hang below them; those left
                // without children are removed after this method.
                item->setFlags(item->flags().setFlag(Qt::ItemIsSelectable, m_showHidden || !profile->isHidden()));
                groups.append(item);
            }
        }
    };
    placeMembers();

    // A profile whose group has gone, as after its file was deleted by hand, is one without a group rather than
    // none that can be chosen. Those of a group that is there but not shown, or that lies in a cycle, stay out.
    const auto isKnown = [this](const QString &id) {
        return std::any_of(m_profiles.cbegin(), m_profiles.cend(),
                           [&id](const QPointer<ZProfile> &profile) { return profile && profile->id() == id; });
    };
    QList<const ZProfile *> withoutGroup;
    // Suppose A names a missing group X, and B names A. The first pass reaches neither. X is
    // unknown, so A moves to the root's list, while B stays filed under A and follows it in the
    // second pass. The known ids come from the unfiltered list, so a group that the device filter
    // leaves out still counts as known.
    for (auto group = membersByGroup.begin(); group != membersByGroup.end();) {
        if (isKnown(group.key())) {
            ++group;
        } else {
            withoutGroup += *group;
            group = membersByGroup.erase(group);
        }
    }
    if (!withoutGroup.isEmpty()) {
        // The first pass has taken the list for the empty id, so this insertion overwrites
        // nothing.
        membersByGroup.insert(QString(), withoutGroup);
        groups = {invisibleRootItem()};
        placeMembers();
    }
    for (const QList<const ZProfile *> &orphans : qAsConst(membersByGroup)) {
        for (const ZProfile *profile : orphans)
            qCWarning(lcGui, "group %s for %s not found!", qPrintable(profile->groupId()), qPrintable(profile->id()));
    }
}

void ZProfileTreeWidget::removeUnselectableLeaves()
{
    QList<QTreeWidgetItem *> leaves;
    using Iterator = QTreeWidgetItemIterator;
    // Both conditions must hold, so an unselectable group with children stays. The items are
    // collected first to keep deletion out of the iteration, and as none has children, no deletion
    // frees another item in the list.
    for (Iterator it(this, Iterator::NotSelectable | Iterator::NoChildren); *it; ++it)
        leaves.append(*it);
    qDeleteAll(leaves);
}

ZProfile *ZProfileTreeWidget::profileForItem(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const QString id = item->text(IdColumn);
    // Deleted profiles are skipped, and the first match wins if an id occurs twice.
    for (const QPointer<ZProfile> &profile : m_profiles) {
        if (profile && profile->id() == id)
            return profile;
    }
    return nullptr;
}

#include "moc_zprofiletreewidget.cpp"
