#pragma once

#include "gui/editors/limits/zlimiteditorwindow.h"
#include "ui_zlimiteditorwindow.h"

#include "data/models/zlimitmodel.h"
#include "gui/editors/limits/zlimitrange_p.h"

#include <QMap>
#include <QPersistentModelIndex>

#include <functional>

class ZEditorPreview;
class ZLimitSuffixDelegate;

class ZLimitEditorWindowPrivate
{
public:
    using Cells = QMap<ZLimitModel::Column, QVariant>;

    explicit ZLimitEditorWindowPrivate(ZLimitEditorWindow *window)
        : q(window)
    {
    }

    void setUpActions();
    void setUpFields();
    void setUpViews();
    void loadInitialFile();
    /// Has the registry use the limits of \a saved in place of those of \a replaced.
    void offerSavedLimits(const QString &saved, const QString &replaced);

    void setLevelTableModel(QAbstractItemModel *levelModel);
    void arrangeLevelColumns();
    void fitLevelTable();
    void sortRows();
    QPersistentModelIndex appendRow(const QModelIndex &parent, const Cells &cells);

    /// What the property fields say, by the column that each stands for.
    Cells fields() const;
    /// The unit chosen in the field; ZUnit::Invalid while it shows a unit that is none.
    int shownUnit() const;
    QString leftOutText(const ZLimitUserdefined *drawn) const;
    /// Whether the current limit keeps an attribute whose name is a slip of that of its unit.
    bool hasUnitAttributeSlip() const;
    void showFields();
    /// Writes the fields that the user has changed. The others may show their cells rounded, or cut to their range.
    void commitFields();
    void commitPendingEdits();
    bool convertLevels(int unitId);

    /// Runs \a change, and sorts and redraws once after it, not after each cell.
    void modify(const std::function<void()> &change);
    void rowsChanged();

    ZLimitEditorWindow *const q;
    Ui_ZLimitEditorWindow ui;
    ZLimitModel *model = nullptr;
    ZLimitSuffixDelegate *valueDelegate = nullptr;
    ZEditorPreview *preview = nullptr;
    std::unique_ptr<ZLimitUserdefined> previewLimit;

    /// The name cell of the range on show.
    QPersistentModelIndex range;
    /// The fields as they were when they last agreed with that range.
    Cells shownFields;
    /// The file that Save writes.
    QString filePath;
    bool recalculate = true;
    bool modified = false;
    bool modifying = false;
};
