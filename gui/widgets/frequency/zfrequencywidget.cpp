#include "gui/widgets/frequency/zfrequencywidget.h"

#include "gui/widgets/frequency/zfrequencydisplay_p.h"
#include "gui/widgets/frequency/zfrequencyinputwindow.h"
#include "gui/widgets/zwidgetutil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// How long a change waits for further ones before it is announced.
constexpr int KeyDelayMs = 500;
constexpr int WheelDelayMs = 200;
constexpr int InputWindowDelayMs = 10;

constexpr int LabelLength = 7;
constexpr int NoDigit = ZFrequencyDisplay::NoDigit;

ZFrequency fromHertz(qint64 hertz)
{
    return {hertz, ZFrequency::Hz};
}

} // namespace

class ZFrequencyWidgetPrivate
{
public:
    bool isShown(int position) const { return position >= digits.lowestPosition() && position < digits.count(); }
    bool canStep() const { return cursorHighlighted && isShown(cursor); }
    qint64 step() const { return ZFrequencyDigits::weight(cursor); }

    /// A burst keeps the delay that it began with.
    void beginBurst(int delayMs)
    {
        if (!changeTimer.isActive())
            changeTimer.setInterval(delayMs);
    }

    ZFrequencyDigits digits;
    ZFrequencyDisplay display{digits};
    QTimer changeTimer;
    int cursor = NoDigit;
    bool cursorHighlighted = false;
    bool readonly = false;
};

ZFrequencyWidget::ZFrequencyWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZFrequencyWidgetPrivate>())
{
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    setup(10, fromHertz(1), ZFrequency(10, ZFrequency::GHz), 0, ZFrequency::Hz);
    setFont(QFont(QStringLiteral("ArialMT"), 18, QFont::Normal));
    d->display.setFont(font());
    setReadonly(false);

    d->changeTimer.setSingleShot(true);
    d->changeTimer.setInterval(KeyDelayMs);
    connect(&d->changeTimer, &QTimer::timeout, this, &ZFrequencyWidget::emitFrequencyChange);
}

ZFrequencyWidget::~ZFrequencyWidget() = default;

void ZFrequencyWidget::setup(int digits, const ZFrequency &min, const ZFrequency &max, int decimals,
                             ZFrequency::Unit unit)
{
    d->digits.setup(digits, min, max, decimals, unit);
    d->cursorHighlighted = false;
    setUnit(unit, true);
}

ZFrequency ZFrequencyWidget::frequency() const
{
    return fromHertz(d->digits.hertz());
}

ZFrequency::Unit ZFrequencyWidget::unit() const
{
    return d->digits.unit();
}

void ZFrequencyWidget::setUnit(ZFrequency::Unit unit, bool recompute)
{
    if (unit == ZFrequency::AutoUnit) {
        unit = frequency().autoUnit();
        recompute = true;
    }
    d->digits.setUnit(unit);
    if (recompute)
        d->digits.setLowestPosition(d->digits.lowestPositionIn(unit));
    updateControl(true);
}

void ZFrequencyWidget::setLabel(const QString &label)
{
    d->display.style.label = label.leftJustified(LabelLength);
    updateControl(true);
}

bool ZFrequencyWidget::isReadonly() const
{
    return d->readonly;
}

void ZFrequencyWidget::setDigitColor(const QColor &color)
{
    d->display.style.digits = color;
    updateControl(true);
}

void ZFrequencyWidget::setBackgroundColor(const QColor &color)
{
    d->display.style.background = color;
    updateControl(true);
}

void ZFrequencyWidget::setUnitColor(const QColor &color)
{
    d->display.style.unit = color;
    updateControl(true);
}

void ZFrequencyWidget::setHighlightColor(const QColor &color)
{
    d->display.style.highlight = color;
    updateControl(true);
}

QSize ZFrequencyWidget::sizeHint() const
{
    return d->display.sizeHint();
}

QSize ZFrequencyWidget::minimumSizeHint() const
{
    return {100, 20};
}

void ZFrequencyWidget::setFrequency(const ZFrequency &frequency)
{
    if (frequency == this->frequency())
        return;
    setSilently(frequency);
    d->changeTimer.start();
}

void ZFrequencyWidget::setSilently(const ZFrequency &frequency)
{
    d->digits.setHertz(frequency.intValue());
    updateControl(false);
}

void ZFrequencyWidget::setReadonly(bool readonly)
{
    d->readonly = readonly;
    const QStringList help = {
        tr("Left-Click on the frequency value will open a popup window to edit the frequency."),
        tr("Mouse Wheel will increase/decrease the frequency at the current digit."),
        tr("Using the Keyboard you can overwrite the frequency starting at the current digit."),
        tr("Ctrl+C will copy the complete frequency, Ctrl+V will overwrite it with the copied value."),
    };
    setToolTip(readonly ? QString() : help.join(QLatin1Char('\n')));
}

void ZFrequencyWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, d->display.render(size(), devicePixelRatioF(), d->canStep() ? d->cursor : NoDigit));
}

void ZFrequencyWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        d->display.setFont(font());
        adjustSize();
    } else if (event->type() == QEvent::LanguageChange) {
        setReadonly(d->readonly);
    }
}

void ZFrequencyWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (d->readonly || !isActiveWindow())
        return;
    const int position = d->display.digitAt(event->pos(), size());
    setCursorDigit(position == NoDigit ? d->cursor : position, position != NoDigit);
}

void ZFrequencyWidget::mousePressEvent(QMouseEvent *event)
{
    if (!d->readonly && event->button() == Qt::LeftButton)
        runInputWindow();
}

void ZFrequencyWidget::wheelEvent(QWheelEvent *event)
{
    if (d->readonly) {
        event->ignore();
        return;
    }
    d->beginBurst(WheelDelayMs);
    if (d->display.digitAt(event->position().toPoint(), size()) == NoDigit)
        return;
    if (event->angleDelta().y() >= QWheelEvent::DefaultDeltasPerStep)
        incFrequency();
    else if (event->angleDelta().y() <= -QWheelEvent::DefaultDeltasPerStep)
        decFrequency();
}

void ZFrequencyWidget::keyPressEvent(QKeyEvent *event)
{
    if (d->readonly) {
        QWidget::keyPressEvent(event);
        return;
    }
    d->beginBurst(KeyDelayMs);

    const int key = event->key();
    const bool hasCursor = d->cursor != NoDigit;
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
        QGuiApplication::clipboard()->setText(frequency().toString());
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        typeDigit(key - Qt::Key_0);
    else if (key == Qt::Key_Home)
        moveCursorPos1();
    else if (key == Qt::Key_End)
        moveCursorEnd();
    else if (key == Qt::Key_Left && hasCursor)
        moveCursorLeft();
    else if (key == Qt::Key_Right && hasCursor)
        moveCursorRight();
    else if (key == Qt::Key_Up && hasCursor)
        incFrequency();
    else if (key == Qt::Key_Down && hasCursor)
        decFrequency();
    else
        QWidget::keyPressEvent(event);
}

void ZFrequencyWidget::leaveEvent(QEvent *)
{
    setCursorDigit(NoDigit, false);
}

void ZFrequencyWidget::updateControl(bool all)
{
    if (all) {
        d->display.invalidate();
        updateGeometry();
    }
    update();
}

void ZFrequencyWidget::incDigit()
{
    if (d->canStep())
        changeTo(d->digits.withDigit(d->cursor, (qAbs(d->digits.digit(d->cursor)) + 1) % 10));
}

void ZFrequencyWidget::decDigit()
{
    if (d->canStep())
        changeTo(d->digits.withDigit(d->cursor, (qAbs(d->digits.digit(d->cursor)) + 9) % 10));
}

void ZFrequencyWidget::incFrequency()
{
    if (d->canStep())
        changeTo(d->digits.hertz() + d->step());
}

void ZFrequencyWidget::decFrequency()
{
    if (d->canStep() && d->digits.hertz() - d->step() >= d->digits.minimum())
        changeTo(d->digits.hertz() - d->step());
}

void ZFrequencyWidget::roundFrequency()
{
    if (d->canStep())
        changeTo(d->digits.hertz() - d->digits.hertz() % d->step());
}

void ZFrequencyWidget::moveCursorPos1()
{
    moveCursorTo(d->digits.count() - 1);
}

void ZFrequencyWidget::moveCursorEnd()
{
    moveCursorTo(d->digits.lowestPosition());
}

void ZFrequencyWidget::moveCursorLeft()
{
    moveCursorTo(d->cursor + 1);
}

void ZFrequencyWidget::moveCursorRight()
{
    moveCursorTo(d->cursor - 1);
}

void ZFrequencyWidget::emitFrequencyChange()
{
    d->changeTimer.stop();
    emit frequencyChanged(frequency());
}

void ZFrequencyWidget::changeTo(qint64 hertz)
{
    setFrequency(fromHertz(hertz));
}

void ZFrequencyWidget::typeDigit(int digit)
{
    if (d->canStep())
        changeTo(d->digits.withDigit(d->cursor, digit));
    moveCursorRight();
}

void ZFrequencyWidget::paste()
{
    bool isNumber = false;
    const qint64 hertz = QGuiApplication::clipboard()->text().toLongLong(&isNumber);
    if (isNumber && hertz >= 0 && hertz > d->digits.minimum())
        changeTo(hertz);
}

void ZFrequencyWidget::setCursorDigit(int position, bool highlighted)
{
    d->cursor = position;
    d->cursorHighlighted = highlighted;
    update();
}

void ZFrequencyWidget::moveCursorTo(int position)
{
    if (d->cursor == NoDigit || !d->isShown(position))
        return;
    // The pointer follows where the platform lets it, so that the next small move does not undo the key.
    QCursor::setPos(mapToGlobal(d->display.digitRect(position, size()).center()));
    setCursorDigit(position, true);
}

void ZFrequencyWidget::runInputWindow()
{
    const ZFrequency minimum = fromHertz(d->digits.minimum());
    const ZFrequency maximum = fromHertz(d->digits.maximum());
    const QPointer<ZFrequencyInputWindow> window = new ZFrequencyInputWindow(this);
    window->setFrequencyRange(minimum, maximum);
    window->setFrequencyUnit(unit());
    window->setFrequency(frequency());
    window->setLabel(tr("%1 Frequency (Range: %2 - %3)")
                         .arg(d->display.style.label.trimmed(), minimum.formatString(), maximum.formatString()));

    // The field cannot show every value, so an untouched one stands for the value it was filled with.
    const ZFrequency::Unit offeredUnit = window->frequencyUnit();
    const auto entered = [window, offeredUnit, offeredNumber = window->value(), original = frequency()] {
        const bool untouched = window->frequencyUnit() == offeredUnit && window->value() == offeredNumber;
        return untouched ? original : window->frequency();
    };
    connect(window, &ZFrequencyInputWindow::frequencyChanged, this, [this, entered] { setFrequency(entered()); });

    const int delayMs = d->changeTimer.interval();
    d->changeTimer.setInterval(InputWindowDelayMs);
    window->move(mapToGlobal(QPoint()) - QPoint(window->width() / 10, window->height() / 2));
    // Beside an edge of the screen, as in a panel docked at its left, the popup would begin beyond it, the value cut.
    keepOnScreen(window);
    const int result = window->exec();
    if (!window)
        return; // This widget was destroyed meanwhile.

    if (result == QDialog::Accepted) {
        if (const ZFrequency::Unit chosen = window->frequencyUnit(); chosen != offeredUnit) {
            d->digits.setLowestPosition(qMin(d->digits.lowestPosition(), d->digits.lowestPositionIn(chosen)));
            setUnit(chosen, false);
            emit unitPicked(chosen);
            if (!window)
                return;
        }
        setFrequency(entered());
    }
    d->changeTimer.setInterval(delayMs);
    delete window;
}

#include "moc_zfrequencywidget.cpp"
