/*
 * Drives an item model that edits a list of actions owned by the caller. The model holds a pointer
 * to the list, so a test must keep the list alive while it is set, and can check an edit both
 * through the model's indexes and in the list itself. A model tester watches the signals and
 * indexes during each test.
 */
#include "data/models/ztriggeractionlistmodel.h"
#include "tests/support/testutil.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

namespace {

class TriggerActionListModel : public testing::Test
{
protected:
    QStringList rows() const
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data().toString() + ':' + model.index(row, 1).data(Qt::EditRole).toString();
        return rows;
    }

    QList<ZTriggerAction> actions;
    ZTriggerActionListModel model;
    // Declared after the model, so it is destroyed first and does not outlive what it watches.
    // Fatal mode ends the run at the first broken model rule.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(TriggerActionListModel, AddsEditsAndRemovesInTheCallersList)
{
    model.setTriggerActions(&actions);
    ASSERT_TRUE(model.insertRows(0, 2));
    const ZTriggerAction copy = actions.at(1);

    const QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(1, 0), "Message"));
    EXPECT_TRUE(model.setData(model.index(1, 1), "Too strong"));
    EXPECT_TRUE(model.setData(model.index(0, 0), "command")) << "an unknown name is taken, and changes nothing";
    EXPECT_FALSE(model.setData(model.index(0, 1), "x", Qt::DisplayRole));
    EXPECT_EQ(changed.size(), 3);
    // The copy was taken before the edits and still shows the new type, so it shares its data with
    // the row.
    EXPECT_EQ(copy.type(), TriggerActionType::Message);

    ASSERT_TRUE(model.insertRows(0, 2));
    EXPECT_TRUE(model.setData(model.index(3, 0), "Command"));
    // The two rows asked for at 0 land at the end: "Message:Too strong" keeps row 1, and row 3 is
    // a new one.
    EXPECT_EQ(rows(), (QStringList{"Audio:", "Message:Too strong", "Audio:", "Command:"}));

    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    QItemSelectionModel selection(&sorted);
    selection.setCurrentIndex(sorted.index(3, 0), QItemSelectionModel::Select);
    sorted.sort(0, Qt::DescendingOrder);
    ASSERT_TRUE(model.removeRows(1, 2));
    EXPECT_EQ(rows(), (QStringList{"Audio:", "Command:"}));
    EXPECT_EQ(selection.currentIndex().data(), "Command");
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(TriggerActionListModel, RefusesWhatLiesOutsideTheList)
{
    EXPECT_FALSE(model.insertRows(0, 1));
    EXPECT_FALSE(model.removeRows(0, 1));
    EXPECT_EQ(model.headerData(5, Qt::Horizontal), "???");

    actions = {ZTriggerAction(), ZTriggerAction()};
    actions[0].setType(TriggerActionType(7));
    model.setTriggerActions(&actions);
    const QModelIndex last = model.index(1, 1);
    EXPECT_FALSE(model.index(0, 0).data().isValid());
    EXPECT_TRUE(last.flags().testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.insertRows(0, 0));
    EXPECT_FALSE(model.insertRows(0, 1, last));
    // The list has two rows, so {1, 2} ends one past it. For {1, INT_MAX} the sum of row and count
    // would overflow an int.
    for (const auto &[row, count] : {std::pair(-1, 1), {1, 2}, {0, 0}, {1, INT_MAX}})
        EXPECT_FALSE(model.removeRows(row, count)) << row << ", " << count;
    EXPECT_EQ(actions.size(), 2);

    model.setTriggerActions(nullptr);
    EXPECT_FALSE(model.data(last).isValid());
    EXPECT_FALSE(model.setData(last, "x"));
}
