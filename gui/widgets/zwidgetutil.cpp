/*
 * Helpers for widgets: clearing style sheets, fitting a window to its screen, closing it on Escape
 * and reading a frequency from a field. Both screen functions rely on freeArea(), whose null
 * rectangle means that no screen is known, and take the window's frame as the difference between
 * frameGeometry() and size().
 */
#include "gui/widgets/zwidgetutil.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

void clearStyle(QWidget *widget)
{
    widget->setStyleSheet(QString());
    const auto descendants = widget->findChildren<QWidget *>();
    for (QWidget *descendant : descendants)
        descendant->setStyleSheet(QString());
}

namespace {

QRect freeArea(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QSize screenSpaceFor(const QWidget *window)
{
    const QRect free = freeArea(window);
    const QSize decoration = window->frameGeometry().size() - window->size();
    return free.isValid() ? free.size() - decoration : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void keepOnScreen(QWidget *window)
{
    // A change of a minimum size reaches the window through posted events, and it may not have grown yet.
    QTimer::singleShot(0, window, [window] {
        const QRect free = freeArea(window);
        if (!free.isValid())
            return;
        const QSize decoration = window->frameGeometry().size() - window->size();
        // The last bound wins: the size grows to the layout's hint, shrinks to the screen, but
        // stays at least the minimum size, even where that is larger than the screen.
        const QSize size = window->size()
                               .expandedTo(window->minimumSizeHint())
                               .boundedTo(free.size() - decoration)
                               .expandedTo(window->minimumSize());
        QRect frame(window->frameGeometry().topLeft(), size + decoration);
        if (frame.right() > free.right())
            frame.moveRight(free.right());
        if (frame.bottom() > free.bottom())
            frame.moveBottom(free.bottom());
        // Left and top are corrected after right and bottom, so a frame larger than the free area
        // keeps its top left corner in view.
        if (frame.left() < free.left())
            frame.moveLeft(free.left());
        if (frame.top() < free.top())
            frame.moveTop(free.top());
        window->resize(size);
        window->move(frame.topLeft());
    });
}

namespace {

/// Sees the key presses that the widgets below the window have left, since those travel up to it.
class EscapeCloser : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        static_cast<QWidget *>(watched)->close();
        return true;
    }
};

} // namespace

void closeOnEscape(QWidget *window)
{
    // The window is both the parent and the watched object, so the filter goes with it, and the
    // cast to QWidget in eventFilter() holds.
    window->installEventFilter(new EscapeCloser(window));
}

ZFrequency frequencyFromField(double number, int decimals, ZFrequency::Unit unit)
{
    const double stepsPerUnit = std::pow(10.0, decimals);
    // With 3 decimals in MHz a step is 1000 Hz, so 4.1 becomes round(4100) steps, or 4 100 000 Hz.
    const double hertzPerStep = ZFrequency(1, unit).floatValue() / stepsPerUnit;
    return {std::round(number * stepsPerUnit) * hertzPerStep, ZFrequency::Hz};
}
