/*
 * Checks small item delegates on a table of one cell, in two separate ways. For editing, the
 * fixture installs a delegate, sets a value and opens the editor, which a later commit closes with
 * Return. For painting, it calls the delegate directly on an image, without the view, and the
 * tests compare whole images. Both ways write to the same cell of the model.
 */
#include "data/delegates/zbooleanitemdelegate.h"
#include "data/delegates/zcheckboxitemdelegate.h"
#include "data/delegates/zcomboboxdelegate.h"
#include "data/delegates/zdoublespinboxdelegate.h"
#include "data/delegates/zremoveselectiondelegate.h"
#include "tests/support/widgettest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

namespace {

/// A table of one cell.
class ItemDelegates : public testing::Test
{
protected:
    ItemDelegates() { view.setModel(&model); }

    QModelIndex cell() const { return model.index(0, 0); }

    template <typename Editor>
    Editor *edit(QAbstractItemDelegate *delegate, const QVariant &value)
    {
        // The view does not take ownership of a delegate, so the tests make the view its parent.
        view.setItemDelegate(delegate);
        model.setData(cell(), value);
        showActive(&view);
        view.edit(cell());
        QWidget *editor = view.indexWidget(cell());
        EXPECT_EQ(editor->geometry(), view.visualRect(cell()));
        return qobject_cast<Editor *>(editor);
    }

    QVariant commit()
    {
        QTest::keyClick(view.indexWidget(cell()), Qt::Key_Return);
        // Return is handled through a queued call, so the value is read only after the editor has
        // gone.
        EXPECT_TRUE(eventually([this] { return !view.indexWidget(cell()); }));
        return cell().data();
    }

    QImage painted(const QAbstractItemDelegate &delegate, const QVariant &value, bool selected)
    {
        model.setData(cell(), value);
        QStyleOptionViewItem option;
        option.rect = PaintedCell;
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        option.state.setFlag(QStyle::State_Selected, selected);
        option.showDecorationSelected = true;

        // Leaves a margin of 10 pixels left and right of the cell and 5 above and below, so that
        // drawing outside it shows in a comparison.
        QImage image(100, 40, QImage::Format_RGB32);
        // A new QImage has undefined pixels; without the fill, two equal paintings could differ.
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, cell());
        return image;
    }

    static constexpr QRect PaintedCell{10, 5, 80, 30};

    QStandardItemModel model{1, 1};
    QTableView view;
};

} // namespace

TEST_F(ItemDelegates, TheSpinBoxEditsMegahertz)
{
    auto *delegate = new ZDoubleSpinBoxDelegate(&view);
    EXPECT_EQ(edit<QDoubleSpinBox>(delegate, 12.5)->text(), "12.500MHz");
    EXPECT_EQ(commit(), 12.5);

    // Beyond the maximum of the box, which therefore opens at 20000.
    auto *spinBox = edit<QDoubleSpinBox>(delegate, 30'000);
    EXPECT_EQ(spinBox->text(), "20000.000MHz");
    // Without keyboard tracking the value of the box lags behind its text until editing ends, so
    // setModelData() has to take in the pending text itself.
    spinBox->setKeyboardTracking(false);
    spinBox->selectAll();
    QTest::keyClicks(spinBox, "433.92");
    delegate->setModelData(spinBox, &model, cell());
    EXPECT_EQ(cell().data(), 433.92) << "what is still being typed counts";
}

TEST_F(ItemDelegates, TheCheckBoxNamesItsState)
{
    auto *delegate = new ZCheckBoxItemDelegate(&view);
    EXPECT_NE(painted(*delegate, true, false), painted(*delegate, false, false));
    EXPECT_EQ(painted(*delegate, true, true), painted(*delegate, true, false));

    auto *checkBox = edit<QCheckBox>(delegate, true);
    EXPECT_EQ(checkBox->text(), "Yes");
    click(checkBox);
    EXPECT_EQ(checkBox->text(), "No");
    EXPECT_EQ(commit(), false);
}

TEST_F(ItemDelegates, TheComboBoxOffersAnotherModelAndReportsEachChoice)
{
    QStringListModel antennas({"Dipole", "Horn", "Loop"});
    auto *delegate = new ZComboBoxDelegate(&antennas, 0, &view);
    auto *comboBox = edit<QComboBox>(delegate, "Horn");
    EXPECT_EQ(comboBox->currentIndex(), 1);

    // Made once the editor is open, so that setting the first entry is not counted. The signal
    // comes at once, while the cell holds Horn until the commit.
    const QSignalSpy chosen(delegate, &ZComboBoxDelegate::currentItemChanged);
    QTest::keyClick(comboBox, Qt::Key_Down);
    EXPECT_EQ(chosen, (QList<QVariantList>{{"Loop"}}));
    EXPECT_EQ(cell().data(), "Horn");
    EXPECT_EQ(commit(), "Loop");

    EXPECT_EQ(edit<QComboBox>(new ZComboBoxDelegate(nullptr, 0, &view), "Horn")->count(), 0);
}

TEST_F(ItemDelegates, ABooleanIsShownAndChosenAsAWord)
{
    EXPECT_EQ(ZBooleanItemDelegate().displayText(0, QLocale()), "False");

    auto *delegate = new ZBooleanItemDelegate("On", "Off", &view);
    EXPECT_EQ(delegate->displayText(true, QLocale()), "On");
    auto *comboBox = edit<QComboBox>(delegate, true);
    EXPECT_EQ(comboBox->currentText(), "On");
    QTest::keyClick(comboBox, Qt::Key_Down);
    EXPECT_EQ(commit(), false);
    EXPECT_EQ(edit<QComboBox>(delegate, false)->currentText(), "Off");
}

TEST_F(ItemDelegates, ASelectedCellShowsAtMostAFrame)
{
    const QImage plain = painted(QStyledItemDelegate(), "Max", false);
    // Makes sure that a selection is visible at all in this style; otherwise the comparisons below
    // would prove nothing.
    ASSERT_NE(painted(QStyledItemDelegate(), "Max", true), plain);
    EXPECT_EQ(painted(ZRemoveSelectionDelegate(false), "Max", true), plain);
    EXPECT_EQ(painted(ZRemoveSelectionDelegate(true), "Max", false), plain);

    QImage framed = plain;
    QPainter painter(&framed);
    // The inner rectangle is 76 by 26 within 80 by 30, so the clip leaves a ring two pixels wide
    // just inside the cell's edge, and the fill turns it into the expected frame.
    painter.setClipRegion(QRegion(PaintedCell) - PaintedCell.adjusted(2, 2, -2, -2));
    painter.fillRect(PaintedCell, Qt::black);
    painter.end();
    EXPECT_EQ(painted(ZRemoveSelectionDelegate(true), "Max", true), framed);
}
