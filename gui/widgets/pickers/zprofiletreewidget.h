#pragma once

#include "core/device/zmarviloxtypes.h"
#include "gui/zguiglobal.h"

#include <QPointer>
#include <QTreeWidget>

class ZDataManager;
class ZProfile;

/// The registry's measurement profiles as a tree to pick from, each under the profile that it names as its group.
///
/// The tree does not follow the registry by itself: call reloadProfiles() when the profiles change.
class ZGUI_EXPORT ZProfileTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    /// Only the label is visible.
    enum Column { LabelColumn, IdColumn, StartColumn, StopColumn, ColumnCount };

    explicit ZProfileTreeWidget(QWidget *parent = nullptr);
    ~ZProfileTreeWidget() override;

    /// Null when there is no entry, or its profile has been deleted.
    ZProfile *selectedProfile() const;
    ZProfile *profileForIndex(const QModelIndex &index) const;

public slots:
    /// Rebuilds the tree and selects the same id again, without a signal. With null it rebuilds from the profiles it
    /// had, and selects nothing.
    void reloadProfiles(ZDataManager *manager);

    /// By default a hidden profile is listed only as the group of others, and cannot be selected.
    void showHiddenProfiles(bool state);
    /// Lists the profiles of exactly this family and those that name none. Unknown lists all.
    void setDeviceFilter(MarviloxDeviceType device);

    /// Selects the entry with the profile's id or, failing that, the first whose id contains it. Null selects nothing.
    void setCurrentProfile(ZProfile *profile, bool notify = true);

signals:
    /// An entry was clicked or set with notification; null for none. Moving with the keyboard emits nothing.
    void profileSelected(ZProfile *profile);

protected slots:
    void onItemSelected(QTreeWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUpColumns(const QString &labelHeader);
    void addEntries();
    void removeUnselectableLeaves();
    ZProfile *profileForItem(const QTreeWidgetItem *item) const;

    QList<QPointer<ZProfile>> m_profiles;
    MarviloxDeviceType m_deviceFilter = MarviloxDeviceType::Unknown;
    bool m_showHidden = false;
};
