/*
 * Tests the item model through which a channel plan is shown and edited, using indexes as a view
 * would. The fixture puts a small plan under the model; several tests change the model and then
 * read the plan itself, often with outline(), to see that the change arrived. Qt's model tester
 * listens throughout, and the warnings it logs are checked when the fixture is torn down.
 */
#include "data/channels/zchannelinfomodel.h"
#include "tests/data/channels/channelplans.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QItemSelectionModel>
#include <QSignalSpy>

using namespace ChannelPlans;

namespace {

/// A model over the plan "B 200-300 (y 250-260, x 210-220), A 100-200", watched by Qt's model tester.
class ChannelInfoModel : public testing::Test
{
protected:
    ChannelInfoModel()
    {
        ZChannelInfo *b = add(&plan, "B", 200, 300);
        add(b, "y", 250, 260);
        add(b, "x", 210, 220);
        add(&plan, "A", 100, 200);
        // The model starts with a root of its own and gives it back when another takes its place;
        // from then on the caller has to delete it.
        ownRoot.reset(model.setModelRoot(&plan));
    }

    ~ChannelInfoModel() override { EXPECT_EQ(log.warnings(), QStringList()); }

    // The order matters: members are destroyed from last to first, so the tester ends before the
    // model and the model before the plan it points to.
    LogCapture log;
    ZChannelInfo plan;
    std::unique_ptr<ZChannelInfo> ownRoot;
    ZChannelInfoModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

} // namespace

TEST_F(ChannelInfoModel, EditsFrequenciesAsText)
{
    const QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex stop = model.index(1, ZChannelInfo::StopFrequencyColumn);
    // Text without a unit counts as hertz and is cut, "12.7" to 12 Hz, while the double 12.5
    // counts as megahertz.
    const struct
    {
        QVariant written;
        const char *shown;
    } cases[] = {
        {"2.4 GHz", "2400 MHz"}, {"5250 MHz", "5.25 GHz"}, {"12.7", "12 Hz"}, {6000, "6 kHz"}, {12.5, "12.5 MHz"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(model.setData(stop, c.written));
        EXPECT_EQ(stop.data(Qt::EditRole), c.shown);
    }
    EXPECT_FALSE(model.setData(stop, 1, Qt::DecorationRole));
    EXPECT_EQ(changes.size(), 5);
    EXPECT_EQ(plan.child(1)->endFrequency(), ZFrequency(12'500, ZFrequency::kHz));

    EXPECT_EQ(model.headerData(stop.column(), Qt::Horizontal), "Stop Freq");
    EXPECT_FALSE(model.headerData(11, Qt::Horizontal).isValid());
    EXPECT_TRUE(stop.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(stop.siblingAtColumn(ZChannelInfo::DefinitionsColumn).flags() & Qt::ItemIsEditable);
}

TEST_F(ChannelInfoModel, TintsTheNameWithTheNodesColour)
{
    const QModelIndex name = model.index(0, ZChannelInfo::NameColumn);
    EXPECT_FALSE(name.data(Qt::BackgroundRole).isValid());

    model.setData(name.siblingAtColumn(ZChannelInfo::ColorColumn), "red");
    EXPECT_EQ(name.data(Qt::BackgroundRole).value<QBrush>().color(), QColor::fromRgbF(1, 0, 0, 0.5));
    EXPECT_FALSE(name.siblingAtColumn(ZChannelInfo::TypeColumn).data(Qt::BackgroundRole).isValid());
}

TEST_F(ChannelInfoModel, AddsAndRemovesNodes)
{
    EXPECT_TRUE(model.getItem(model.addItem({}, "top"))->selectable());
    EXPECT_FALSE(model.getItem(model.addItem(model.index(1, 0), "nested"))->selectable());
    // An index in column 3 is refused as a parent, though the same row took a child through column
    // 0.
    EXPECT_FALSE(model.addItem(model.index(1, 3), "refused").isValid());

    EXPECT_FALSE(model.removeItem({}, true));
    // B has children and is removed only with true as the second argument; the leaf y goes without
    // it.
    EXPECT_FALSE(model.removeItem(model.index(0, 0), false));
    EXPECT_TRUE(model.removeItem(model.index(0, 2, model.index(0, 0)), false));
    EXPECT_EQ(outline(plan), "B 200-300 (x 210-220), A 100-200 (nested 100-200), top");
    EXPECT_TRUE(model.removeItem(model.index(0, 0), true));
    EXPECT_EQ(outline(plan), "A 100-200 (nested 100-200), top");
}

TEST_F(ChannelInfoModel, ASelectionFollowsItsNodesThroughSorting)
{
    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select);
    selection.select(model.index(0, 1, model.index(0, 0)), QItemSelectionModel::Select);

    // A moves from row 1 to 0, B from 0 to 1, and y from 0 to 1 under B, so the model has to carry
    // the selection's persistent indexes along on both levels.
    model.sort(ZChannelInfo::StartFrequencyColumn);
    EXPECT_EQ(outline(plan), "A 100-200, B 200-300 (x 210-220, y 250-260)");
    EXPECT_EQ(selection.selectedIndexes().size(), 2);
    EXPECT_TRUE(selection.isSelected(model.index(0, 0)));
    EXPECT_TRUE(selection.isSelected(model.index(1, 1, model.index(1, 0))));
}

TEST_F(ChannelInfoModel, SwapsItsRoot)
{
    const QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_NE(ownRoot, nullptr);
    // The root already in use is not handed back, or a caller that deletes what it gets would
    // destroy it.
    EXPECT_EQ(model.setModelRoot(&plan), nullptr);
    EXPECT_TRUE(resets.isEmpty());

    EXPECT_EQ(model.setModelRoot(plan.child(0)), &plan);
    EXPECT_EQ(model.index(0, 0).data(), "y");
    EXPECT_FALSE(model.index(0, 0).parent().isValid());

    model.setModelRoot(nullptr);
    model.sort(0);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 11);
    EXPECT_FALSE(model.addItem({}, "refused").isValid());
    // Two real changes of root make two resets; the sort and the refused item without a root add
    // none.
    EXPECT_EQ(resets.size(), 2);

    EXPECT_EQ(ZChannelInfoModel(nullptr, &plan).rowCount(), 2);
    EXPECT_TRUE(ZChannelInfoModel().addItem({}, "owned by the model").isValid());
}
