/*
 * Tests the digit-wise frequency widget with its input popup, and the round frequency dial. The
 * fixture shows a widget of fixed size at 100 MHz, so that a digit can be addressed by its pixel
 * position. Input changes the widget's value at once but is announced by a signal a little later,
 * so tests read frequency() directly and fetch the signal with announced(). Popup tests go through
 * enterInPopup(), whose callback runs while the popup is open and has to close it. The dial tests
 * need no fixture and build their own dial.
 */
#include "gui/widgets/frequency/zfrequencydial.h"
#include "gui/widgets/frequency/zfrequencyinputwindow.h"
#include "gui/widgets/frequency/zfrequencywidget.h"
#include "tests/support/modalresponder.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

namespace {

ZFrequency hertz(qint64 value)
{
    return {value, ZFrequency::Hz};
}

class FrequencyWidget : public testing::Test
{
protected:
    FrequencyWidget()
    {
        // Without a label, 11 digits, two separators and the unit are 30 pixels a digit wide.
        widget.setup(11, hertz(1000), ZFrequency(6, ZFrequency::GHz), 3, ZFrequency::MHz);
        // The spy is already connected when this body runs, so the starting value is set silently.
        // An announcement here would spoil the count in announced().
        widget.setSilently(hertz(100'000'000));
        widget.setFixedSize(440, 40);
        showActive(&widget);
    }

    // Returns the centre of the digit worth 10^position, for positions from 3 up. There is one
    // separator less than there are full groups of three: digit(6), the MHz digit, gives 440 - 2 -
    // 90 - 90 - 10 - 15 = 233.
    static QPoint digit(int position)
    {
        const int separators = position / 3 - 1;
        return {440 - 2 - 3 * 30 - (position - 3) * 30 - separators * 10 - 15, 20};
    }

    /// The frequency of the one announcement that follows.
    ZFrequency announced()
    {
        EXPECT_TRUE(eventually([this] { return !changes.isEmpty(); }));
        EXPECT_EQ(changes.size(), 1);
        // Taking the entry out leaves the spy empty for the next call. The check avoids taking
        // from an empty list after a failed wait.
        return changes.isEmpty() ? ZFrequency() : changes.takeLast().at(0).value<ZFrequency>();
    }

    // The responder is set up before the click, because the click returns only after the popup has
    // closed. That also keeps the references captured here valid while the callback runs.
    void enterInPopup(const std::function<void(ZFrequencyInputWindow *, QWidget *field)> &enter)
    {
        ModalResponder user;
        user.operates<ZFrequencyInputWindow>([&](auto *popup) { enter(popup, child(popup, "editFrequency")); });
        click(&widget);
        // The popup must be deleted after use, not merely hidden, or each opening would leave one
        // more child behind.
        EXPECT_FALSE(widget.findChild<ZFrequencyInputWindow *>());
    }

    ZFrequencyWidget widget;
    // Declared after the widget because it connects to it while being constructed.
    QSignalSpy changes{&widget, &ZFrequencyWidget::frequencyChanged};
};

} // namespace

TEST_F(FrequencyWidget, ABurstOfWheelStepsOrKeysIsAnnouncedOnce)
{
    moveMouse(&widget, digit(6));
    // The deltas add up to 540, or 4.5 notches, yet the digit is expected to rise by 3. The value
    // follows each event immediately, while the burst yields a single announcement.
    for (const int delta : {120, 240, 60, 120})
        turnWheel(&widget, digit(6), delta);
    EXPECT_EQ(widget.frequency(), hertz(103'000'000));
    EXPECT_EQ(announced(), hertz(103'000'000));

    // Each typed digit replaces the one at the cursor and moves the cursor right: 103 becomes 107
    // MHz, then the 100 kHz digit becomes 5.
    QTest::keyClicks(&widget, "75");
    EXPECT_EQ(widget.frequency(), hertz(107'500'000));
    EXPECT_EQ(announced(), hertz(107'500'000));
}

TEST_F(FrequencyWidget, StaysWithinItsRangeAndOnItsResolution)
{
    widget.setSilently(hertz(100'000'999));
    EXPECT_EQ(widget.frequency(), hertz(100'000'000));

    moveMouse(&widget, digit(4));
    // Home selects the 10 GHz digit. A step down from 100 MHz would fall below the range and is
    // ignored, while a step up to 10.1 GHz is cut to the maximum of 6 GHz.
    QTest::keyClick(&widget, Qt::Key_Home);
    QTest::keyClick(&widget, Qt::Key_Down);
    EXPECT_EQ(widget.frequency(), hertz(100'000'000));
    QTest::keyClick(&widget, Qt::Key_Up);
    EXPECT_EQ(widget.frequency(), hertz(6'000'000'000));
    QTest::keyClick(&widget, Qt::Key_End);
    // End already stands on the last digit, so Right has nowhere to go and Down takes off 1 kHz.
    QTest::keyClick(&widget, Qt::Key_Right);
    QTest::keyClick(&widget, Qt::Key_Down);
    EXPECT_EQ(widget.frequency(), hertz(5'999'999'000));

    widget.setup(3, hertz(1), ZFrequency(10, ZFrequency::GHz), 0, ZFrequency::Hz);
    // The value held before was 5 999 999 000 Hz. It is cut to the largest number that four digits
    // can show, although the range reaches 10 GHz.
    EXPECT_EQ(widget.frequency(), hertz(9999));
}

TEST_F(FrequencyWidget, CopiesAndPastesWholeHertz)
{
    QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "100000000");

    // The cases share one widget and depend on their order: the first two must leave the initial
    // 100 MHz alone, the third changes it, and the last is cut to the 6 GHz maximum.
    const struct
    {
        const char *text;
        qint64 result;
    } cases[] = {
        {"1000", 100'000'000},
        {"2.4 GHz", 100'000'000},
        {"2400000000", 2'400'000'000},
        {"7000000000", 6'000'000'000},
    };
    for (const auto &c : cases) {
        QApplication::clipboard()->setText(c.text);
        QTest::keyClick(&widget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(widget.frequency(), hertz(c.result)) << c.text;
    }
}

TEST_F(FrequencyWidget, ReadOnlyIgnoresTheUser)
{
    const ModalResponder noPopup;
    // The digit is selected before the widget becomes read-only, so the wheel and the key would
    // have a target if they were not ignored.
    moveMouse(&widget, digit(6));
    widget.setReadonly(true);
    turnWheel(&widget, digit(6), 120);
    QTest::keyClick(&widget, Qt::Key_Up);
    click(&widget);
    EXPECT_EQ(widget.frequency(), hertz(100'000'000));
    EXPECT_EQ(widget.toolTip(), "");
}

TEST_F(FrequencyWidget, RedrawsChangedDigitsAsAFreshWidgetWould)
{
    // The colour is translucent, so a digit painted over its old picture without clearing it first
    // would come out darker and show up in the comparison.
    widget.setHighlightColor(QColor(255, 255, 0, 50));
    widget.grab();
    moveMouse(&widget, digit(8));
    // The values change many digits, then all but a few, and finally drop the leading ones, which
    // must vanish from the picture.
    for (const qint64 value : {5'000'000'000LL, 4'321'987'000LL, 987'000LL}) {
        widget.setSilently(hertz(value));
        const QImage stepwise = widget.grab().toImage();
        widget.setDigitColor(Qt::green);
        EXPECT_TRUE(stepwise == widget.grab().toImage()) << value;
    }
}

TEST_F(FrequencyWidget, ThePopupTakesATypedNumberExactly)
{
    enterInPopup([](auto *popup, QWidget *field) {
        // 7000 MHz are 7 GHz, above the maximum of 6 GHz, so the popup must refuse to accept them
        // and say why.
        typeInto(field, "7000", Qt::Key_M);
        EXPECT_FALSE(child(popup, "buttonOK")->isEnabled());
        EXPECT_EQ(field->styleSheet(), "color: red;");
        EXPECT_EQ(field->toolTip(), "Frequency above maximum value of 6 GHz");
        // Neither 4.1 nor 12.345 has an exact binary form, so a product that is merely cut off
        // could end up one hertz short.
        typeInto(field, "4.1", Qt::Key_M);
        click(child(popup, "buttonOK"));
    });
    EXPECT_EQ(announced(), hertz(4'100'000));

    enterInPopup([](auto *popup, QWidget *field) {
        typeInto(field, "12.345", Qt::Key_K);
        click(child(popup, "buttonOK"));
    });
    EXPECT_EQ(announced(), hertz(12'345));
    EXPECT_EQ(widget.unit(), ZFrequency::kHz);
}

TEST_F(FrequencyWidget, AnUntouchedPopupChangesNothing)
{
    // The last 49 Hz would be lost if confirming wrote back a rounded text instead of leaving the
    // value alone.
    for (const ZFrequency::Unit unit : {ZFrequency::Hz, ZFrequency::MHz}) {
        widget.setup(11, hertz(1), ZFrequency(6, ZFrequency::GHz), 6, unit);
        widget.setSilently(hertz(2'400'000'049));
        enterInPopup([](auto *popup, QWidget *) { click(child(popup, "buttonOK")); });
        EXPECT_EQ(widget.frequency(), hertz(2'400'000'049));
    }
}

TEST_F(FrequencyWidget, ApplyTakesEffectWhileThePopupIsOpen)
{
    enterInPopup([this](auto *popup, QWidget *field) {
        typeInto(field, "200", Qt::Key_M);
        click(child(popup, "buttonApply"));
        EXPECT_EQ(announced(), hertz(200'000'000));
        typeInto(field, "300", Qt::Key_M);
        click(child(popup, "buttonReset"));
        // Reset goes back to the value applied last, 200 MHz, not to the 100 MHz from when the
        // popup opened. Cancel afterwards does not undo what was applied.
        EXPECT_EQ(popup->value(), 200);
        click(child(popup, "buttonCancel"));
    });
    EXPECT_EQ(widget.frequency(), hertz(200'000'000));
}

// Beside an edge of the screen, as in a panel docked at its left, the popup began beyond it, its value cut.
TEST_F(FrequencyWidget, ThePopupStaysOnTheScreen)
{
    const QRect free = widget.screen()->availableGeometry();
    // Subtracting the widget's size puts it into the lower right corner while keeping it on the
    // screen.
    for (const QPoint &corner : {free.topLeft(), free.bottomRight() - QPoint(440, 40)}) {
        widget.move(corner);
        enterInPopup([&](auto *popup, QWidget *) {
            EXPECT_TRUE(eventually([&] { return free.contains(popup->frameGeometry()); }))
                << popup->frameGeometry().x() << ", " << popup->frameGeometry().y();
            click(child(popup, "buttonCancel"));
        });
    }
}

TEST(FrequencyDial, DraggingAcrossTheTopKeepsItsDirection)
{
    ZFrequencyDial dial;
    dial.resize(200, 200);
    dial.setStepSize(1000);
    dial.setFrequency(hertz(1'000'000));
    // Moves the pressed mouse to a point 72 pixels from the centre at (100, 100). Angles count
    // clockwise from the top, and as y grows downwards the cosine is subtracted: 0 degrees is
    // (100, 28).
    const auto dragTo = [&dial](double clockwiseDegrees) {
        const double angle = qDegreesToRadians(clockwiseDegrees);
        moveMouse(&dial, QPoint(qRound(100 + 72 * qSin(angle)), qRound(100 - 72 * qCos(angle))), Qt::LeftButton);
        return dial.frequency().intValue();
    };

    qint64 expected = 1'000'000;
    for (const int degrees : {-8, -16})
        EXPECT_EQ(dragTo(degrees), expected -= 1000);
    // Going from -4 to 4 degrees crosses the top, where an angle kept from 0 to 360 jumps from 356
    // to 4. It must count as a small step forwards, not as almost a full turn back.
    for (const int degrees : {-12, -4, 4, 12})
        EXPECT_EQ(dragTo(degrees), expected += 1000);
    for (const int degrees : {4, -4})
        EXPECT_EQ(dragTo(degrees), expected -= 1000);
    EXPECT_EQ(dragTo(90), expected) << "too far from the grip";
}

TEST(FrequencyDial, TheWheelStepsUpToTheEndsOfTheRange)
{
    ZFrequencyDial dial;
    dial.setStepSize(10);
    dial.setFrequency(hertz(15));
    // Holds pairs of the announced value and the one the dial still has during the signal, so 5,
    // 15 means that the announcement comes before the change.
    QList<qint64> announcedAndHeld;
    QObject::connect(&dial, &ZFrequencyDial::frequencyChanged, [&](const ZFrequency &frequency) {
        announcedAndHeld << frequency.intValue() << dial.frequency().intValue();
    });
    // Turning forwards lowers the value: 15, 5, then 0 instead of -5. The zero delta and the third
    // forward notch change nothing and announce nothing, and the backward notch leads to 10.
    for (const int delta : {120, 0, 120, 120, -120})
        turnWheel(&dial, {}, delta);
    EXPECT_EQ(announcedAndHeld, (QList<qint64>{5, 15, 0, 5, 10, 0}));

    dial.setFrequency(ZFrequency(20, ZFrequency::GHz));
    EXPECT_EQ(dial.frequency(), ZFrequency(10, ZFrequency::GHz));
}
