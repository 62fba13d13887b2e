#pragma once

#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class ZFrequencyWidgetPrivate;

/// Shows a frequency digit by digit, like the display of a receiver.
///
/// The digit under the pointer is stepped with the wheel or the Up and Down keys, or overwritten by typing; a click
/// opens a ZFrequencyInputWindow. A burst of changes is announced once, shortly after it has ended.
class ZGUI_EXPORT ZFrequencyWidget : public QWidget
{
    Q_OBJECT

public:
    /// Ten digits in hertz, from 1 Hz.
    explicit ZFrequencyWidget(QWidget *parent = nullptr);
    ~ZFrequencyWidget() override;

    /// \a digits (4 to 12) count from 1 Hz, whatever the unit. The resolution is the last of the \a decimals of
    /// \a unit, 1 Hz at the finest. The value moves into the range and onto the resolution without an announcement.
    void setup(int digits, const ZFrequency &min, const ZFrequency &max, int decimals, ZFrequency::Unit unit);

    /// The value shown: within the range, and a multiple of the resolution.
    ZFrequency frequency() const;

    ZFrequency::Unit unit() const;
    /// With \a recompute the resolution follows the new unit. AutoUnit picks the unit that suits the present value,
    /// and always recomputes.
    void setUnit(ZFrequency::Unit unit, bool recompute = true);

    void setLabel(const QString &label);
    bool isReadonly() const;

    void setDigitColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    /// Also the colour of the label.
    void setUnitColor(const QColor &color);
    void setHighlightColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    /// Another value is announced like a change by the user.
    void setFrequency(const ZFrequency &frequency);
    /// Starts no announcement. One that is pending still comes, with this value.
    void setSilently(const ZFrequency &frequency);
    void setReadonly(bool readonly);

signals:
    void frequencyChanged(const ZFrequency &frequency);
    /// The user has chosen another unit in the input window, and entered the frequency in it.
    void unitPicked(ZFrequency::Unit unit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    void updateControl(bool all);
    void incDigit();
    void decDigit();
    void incFrequency();
    void decFrequency();
    void roundFrequency();
    void moveCursorPos1();
    void moveCursorEnd();
    void moveCursorLeft();
    void moveCursorRight();
    void emitFrequencyChange();

private:
    void changeTo(qint64 hertz);
    void typeDigit(int digit);
    void paste();
    void setCursorDigit(int position, bool highlighted);
    void moveCursorTo(int position);
    void runInputWindow();

    const std::unique_ptr<ZFrequencyWidgetPrivate> d;
};
