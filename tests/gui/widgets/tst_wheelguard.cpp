/*
 * Sends one wheel notch to each of five kinds of field in a scrolled form, first without and then
 * with focus, and checks whether the form or the field moves. The fixture builds the form, guards
 * it and shows it; each field is then read as a number, and the pointer is put where the field
 * takes the wheel. The fields belong to the form through its layout, and the form to the scroll
 * area.
 */
#include "gui/widgets/frequency/zfrequencywidget.h"
#include "gui/widgets/zwheelguard.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

/// A notch towards the user, which scrolls down and steps a value down.
constexpr int NotchDown = -120;

/// A form of fields, far higher than the area that scrolls it.
class WheelGuard : public testing::Test
{
protected:
    WheelGuard()
    {
        auto *layout = new QVBoxLayout(form);
        spinBox->setRange(0, 1000);
        spinBox->setValue(100);
        for (int i = 0; i < 5; ++i)
            comboBox->addItem(QString::number(i));
        // Index 2 of 0 to 4 has room both ways, as the spin box's 100 and the slider's 50 have. A
        // field already at its end would not move even with the focus.
        comboBox->setCurrentIndex(2);
        for (int i = 0; i < 40; ++i)
            list->addItem(QString("Row %1").arg(i));
        // A height of 80 leaves most of the 40 rows out of sight, so that the list's own scroll
        // bar can move.
        list->setFixedHeight(80);
        slider->setRange(0, 100);
        slider->setValue(50);
        // 30 pixels a digit, as in the frequency widget's own tests.
        frequency->setup(11, ZFrequency(1000, ZFrequency::Hz), ZFrequency(6, ZFrequency::GHz), 3, ZFrequency::MHz);
        frequency->setSilently(ZFrequency(100, ZFrequency::MHz));
        frequency->setFixedSize(440, 40);
        for (QWidget *field : fields()) {
            layout->addSpacing(300);
            layout->addWidget(field);
        }
        layout->addSpacing(300);
        area.setWidget(form);
        area.resize(300, 200);
        ZWheelGuard::guardFields(form);
        showActive(&area);
        // No field may hold the focus when the first notch comes.
        area.setFocus();
    }

    QList<QWidget *> fields() const { return {spinBox, comboBox, list, slider, frequency}; }

    /// What the wheel changes in each field, as a number.
    double valueOf(QWidget *field) const
    {
        if (field == spinBox)
            return spinBox->value();
        if (field == comboBox)
            return comboBox->currentIndex();
        if (field == list)
            return list->verticalScrollBar()->value();
        if (field == slider)
            return slider->value();
        return frequency->frequency().floatValue(ZFrequency::MHz);
    }

    /// Where the pointer is over the field: the viewport of a list, and a digit of a frequency.
    QWidget *underPointer(QWidget *field) const { return field == list ? list->viewport() : field; }
    QPoint pointOn(QWidget *field) const { return field == frequency ? QPoint(233, 20) : field->rect().center(); }

    void turnOnce(QWidget *field)
    {
        moveMouse(underPointer(field), pointOn(field));
        turnWheel(underPointer(field), pointOn(field), NotchDown);
    }

    QScrollArea area;
    QWidget *const form = new QWidget;
    QSpinBox *const spinBox = new QSpinBox;
    QComboBox *const comboBox = new QComboBox;
    QListWidget *const list = new QListWidget;
    QSlider *const slider = new QSlider(Qt::Horizontal);
    ZFrequencyWidget *const frequency = new ZFrequencyWidget;
};

} // namespace

TEST_F(WheelGuard, TheWheelScrollsTheFormOverAFieldWithoutFocusAndChangesTheFieldOnceItHasIt)
{
    QScrollBar *scroller = area.verticalScrollBar();
    for (QWidget *field : fields()) {
        const char *kind = field->metaObject()->className();
        area.ensureWidgetVisible(field);
        EXPECT_NE(field->focusPolicy(), Qt::WheelFocus) << kind;
        const double before = valueOf(field);
        const int scrolled = scroller->value();
        turnOnce(field);
        EXPECT_EQ(valueOf(field), before) << kind;
        EXPECT_GT(scroller->value(), scrolled) << kind;
        EXPECT_FALSE(field->hasFocus()) << kind;

        // The first notch scrolled the form and may have carried the field out of view.
        area.ensureWidgetVisible(field);
        ASSERT_TRUE(tabTo(field)) << kind;
        // Read after tabTo(), as a scroll area may itself scroll when the focus moves; that must
        // not count as the wheel's doing.
        const int held = scroller->value();
        turnOnce(field);
        EXPECT_NE(valueOf(field), before) << kind;
        EXPECT_EQ(scroller->value(), held) << kind;
    }
}
