/*
 * Tests the widgets that edit a number, a flag, a colour or a table of texts. The common theme is
 * what they report: user input is signalled, whereas silent setters change the value without a
 * signal. Spies record the emissions, and the tests compare whole lists of them, so an extra or
 * missing signal fails as well as a wrong value. Colour dialogs are answered by a ModalResponder
 * that is prepared before the click.
 */
#include "gui/widgets/pickers/zcoloreditwidget.h"
#include "gui/widgets/pickers/zcolorselectbutton.h"
#include "gui/widgets/values/zcheckbox.h"
#include "gui/widgets/values/zdoubleslider.h"
#include "gui/widgets/values/zdoublespinbox.h"
#include "gui/widgets/values/zspinbox.h"
#include "gui/widgets/ztablewidget.h"
#include "tests/support/modalresponder.h"
#include "tests/support/widgettest.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using Emissions = QList<QVariantList>;

/// What a spin box reports for: Return twice, then 7 typed over a 5 that replaced a 3.
template <typename SpinBox>
Emissions editsOf()
{
    SpinBox box;
    const QSignalSpy edits(&box, &SpinBox::valueEdited);
    QTest::keyClick(&box, Qt::Key_Return);
    // The second Return finds nothing changed since the first and must not be reported again.
    QTest::keyClick(&box, Qt::Key_Return);
    box.setSilently(3);
    box.setSilently(5);
    typeInto(&box, "7");
    return edits;
}

} // namespace

TEST(SpinBoxes, ReportAFinishedEditOnceWithTheOldValue)
{
    // Each entry holds the new value and then the old one. For the typed 7 the integer box names
    // 5, the value just before, while the double box names 3.
    EXPECT_EQ(editsOf<ZSpinBox>(), (Emissions{{0, 0}, {7, 5}}));
    EXPECT_EQ(editsOf<ZDoubleSpinBox>(), (Emissions{{0, 0}, {7, 3}}));
}

TEST(SpinBoxes, HideTrailingZeros)
{
    ZDoubleSpinBox box;
    box.setDecimals(3);
    EXPECT_EQ(box.textFromValue(1.5), "1.5");
    // One decimal is kept even if it is zero, unless the box has no decimals at all, as in the
    // last case.
    EXPECT_EQ(box.textFromValue(20), "20.0");
    EXPECT_EQ(box.textFromValue(0.125), "0.125");
    box.setDynamicPrecision(false);
    EXPECT_EQ(box.textFromValue(1.5), "1.500");
    box.setDynamicPrecision(true);
    box.setDecimals(0);
    EXPECT_EQ(box.textFromValue(20), "20");
}

TEST(SilentSetters, EmitNothingAndKeepTheBlockedState)
{
    ZCheckBox box;
    const QSignalSpy toggles(&box, &QCheckBox::toggled);
    box.setSilently(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(box.signalsBlocked());
    // The setter has to restore the state it found. Simply unblocking at the end would switch on
    // signals that the caller had blocked.
    box.blockSignals(true);
    box.setSilently(false);
    EXPECT_TRUE(box.signalsBlocked());
    EXPECT_TRUE(toggles.isEmpty());
}

TEST(DoubleSlider, MapsLogarithmicallyToRoundNumbersWithinItsRange)
{
    ZDoubleSlider slider;
    // Positions run from 0 to 10 000 and the values from 0 to 100, so -5 and 150 end up at the two
    // ends.
    for (const auto &[value, position] : {std::pair(-5.0, 0), {0.01, 4}, {1, 397}, {50, 7472}, {150, 10'000}})
        EXPECT_EQ(slider.sliderPosition(value), position);
    for (const auto &[position, value] : {std::pair(10, 0.026), {1000, 2.8}, {5000, 24}, {7500, 55}, {10'000, 100}})
        EXPECT_DOUBLE_EQ(slider.sliderValue(position), value);

    slider.setMaximum(123);
    // Values in between are rounded to two digits, but the end must give the maximum itself, 123
    // rather than 120.
    EXPECT_EQ(slider.sliderValue(10'000), 123);
    slider.setMaximum(100);
    slider.setMinimum(-100);
    EXPECT_EQ(slider.sliderValue(5000), -55);
}

TEST(DoubleSlider, OnlyTheSilentSetterKeepsTheExactValue)
{
    ZDoubleSlider slider;
    const QSignalSpy changes(&slider, &ZDoubleSlider::valueChanged);
    slider.setValue(24.3);
    slider.setSilently(10.1);
    EXPECT_EQ(slider.value(), 10.1);
    slider.setMinimum(30);
    QTest::keyClick(&slider, Qt::Key_End);
    // 24.3 comes out as 26 because setValue() goes through the slider's coarser steps. The silent
    // 10.1 is missing here, and raising the minimum to 30 lifts it and is announced.
    EXPECT_EQ(Emissions(changes), (Emissions{{26.0}, {30.0}, {100.0}}));
}

TEST(TableWidget, KeepsItselfTrimmedWithOneEmptyRow)
{
    ZTableWidget table;
    table.setHeader(1, "Kept");
    table.fillTableData({{"a", "", "", "b"}, {}, {"c"}});
    // The empty row and the third column are dropped. The second column is just as empty but stays
    // because it has a header.
    EXPECT_EQ(table.readTableData(), (QList<QStringList>{{"a", "", "b"}, {"c", "", ""}}));
    EXPECT_EQ(table.rowCount(), 3);

    // Row 2 is the spare empty row. Filling it adds two columns, and a new spare row has to
    // follow.
    table.fillRowData(2, {"d", "e", "f", "g", "h"});
    // This was the only text in its row, so the row disappears and the one below moves up: two
    // rows of data and the spare one make three again.
    table.item(1, 0)->setText("");
    EXPECT_EQ(table.readTableData(), (QList<QStringList>{{"a", "", "b", "", ""}, {"d", "e", "f", "g", "h"}}));
    EXPECT_EQ(table.rowCount(), 3);

    table.setAutoRowAdjust(false);
    table.fillTableData({{"x"}});
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.header(1), "Kept");
    EXPECT_EQ(table.header(5), "");
}

TEST(ColorSelectButton, TakesTheChosenColourAndIgnoresCancel)
{
    ZColorSelectButton button;
    const QSignalSpy changes(&button, &ZColorSelectButton::colorChanged);
    button.setColor("RED");
    EXPECT_EQ(button.color(), "#ff0000");

    ModalResponder user;
    user.cancels().choosesColor(Qt::blue);
    click(&button);
    click(&button);
    EXPECT_EQ(button.icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    button.clearColor();
    EXPECT_TRUE(button.icon().isNull());
    // The signal carries the name as it was given, "RED", although color() returns the normalised
    // form. The cancelled dialog leaves no entry.
    EXPECT_EQ(Emissions(changes), (Emissions{{"RED"}, {"#0000ff"}, {""}}));
}

TEST(ColorEditWidget, ReportsOnlyTheUsersChoice)
{
    const QColor translucent(0, 0, 255, 128);
    ZColorEditWidget editor;
    const QSignalSpy changes(&editor, &ZColorEditWidget::valueChanged);
    editor.setValue(Qt::red);

    ModalResponder user;
    // The first choice equals the current colour and must not be reported, so one change remains
    // from the two dialogs.
    user.choosesColor(Qt::red).choosesColor(translucent);
    click(editor.findChild<QToolButton *>());
    click(editor.findChild<QToolButton *>());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(colorValueText(editor.value()), "[0, 0, 255] (128)");

    const QImage swatch = brushValuePixmap(translucent).toImage();
    // The two neighbouring pixels lie on either side of a border in the swatch: one shows the
    // colour with its transparency, the other is opaque.
    EXPECT_EQ(swatch.pixelColor(3, 3).alpha(), 128);
    EXPECT_EQ(swatch.pixelColor(4, 4).alpha(), 255);
}
