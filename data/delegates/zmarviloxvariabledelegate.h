#pragma once

#include "core/device/zbandwidthtables.h"
#include "core/device/zvariables.h"
#include "data/zdataglobal.h"

#include <QMap>
#include <QStringList>
#include <QStyledItemDelegate>

/// For a table of device variables, with the variable in one column and its value in another.
///
/// The variable is chosen from the settings of a device family. The value gets the editor that suits the variable of
/// its row, and is painted like it: a list for bandwidths and enumerations, a check box for switches, else a spin box.
class QAbstractItemView;

class ZDATA_EXPORT ZMarviloxVariableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZMarviloxVariableDelegate(QObject *parent = nullptr);

    /// With \a storeNames a chosen variable is written as its long name, else as its id. With \a allowEmpty the list
    /// begins with an entry that empties the cell. The defaults are HFV4, true and true.
    void setOptions(MarviloxDeviceType deviceType, bool storeNames, bool allowEmpty);
    /// The defaults are 0 and 1.
    void setColumns(int nameColumn, int valueColumn);
    /// The long names that are not offered.
    void setBlacklist(const QStringList &names);
    /// Whether the name column shows a variable under the name that the control panels give it ("Sampletime") in place
    /// of its long name ("SweepTime"), which it still holds. Off at first.
    void setShowsLabels(bool showsLabels);
    /// The name under which the control panels show \a variable; its long name where they have none.
    static QString variableLabel(const device_variable_desc &variable);

    /// The long name for the id of one of the family's variables; any other \a value as text.
    QString variableName(const QVariant &value) const;
    /// The variable in the row of a name or value cell, or null. An id must be one of the family; a name, long or short
    /// and in any letter case, need not.
    const device_variable_desc *variableInfo(const QModelIndex &index) const;
    /// The labels of an enumerated variable, by value.
    QMap<float, QString> parseEnumValues(const device_variable_desc *variable) const;

    /// Whether the cell is drawn as a drop-down list: a name, or a value of a variable with choices.
    bool isListCell(const QModelIndex &index) const;
    /// Opens the editor of a list cell of \a view with its list shown, as a click on a drop-down does. A click does
    /// that by itself; a view calls this for F4 and Alt+Down.
    void openList(QAbstractItemView *view, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    /// Writes nothing for a list without a chosen entry, and for a row without a known variable.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QList<const device_variable_desc *> familyVariables() const;
    const device_variable_desc *variableWithId(unsigned int id) const;
    /// Like variableInfo(), but null outside the value column.
    const device_variable_desc *variableOfValue(const QModelIndex &index) const;
    QMap<float, QString> choices(const device_variable_desc &variable) const;
    QList<rbwsetup> bandwidthTable() const;

    QWidget *createNameEditor(QWidget *parent) const;
    QWidget *createValueEditor(QWidget *parent, const device_variable_desc &variable) const;
    QVariant nameCellValue(const QString &name) const;

    MarviloxDeviceType m_deviceType = MarviloxDeviceType::HFV4;
    bool m_storeNames = true;
    bool m_allowEmpty = true;
    bool m_showsLabels = false;
    QStringList m_blacklist;
    int m_nameColumn = 0;
    int m_valueColumn = 1;
    mutable bool m_showsListOfNextEditor = false;
};
