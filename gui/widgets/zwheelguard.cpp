#include "gui/widgets/zwheelguard.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

/// One for the whole program. It watches the fields, and the viewports of the item views, which get their wheel.
/// A wheel over a field without the focus scrolls the nearest scroll area around it instead.
class WheelFilter : public QObject
{
public:
    using QObject::QObject;

    static WheelFilter *instance()
    {
        static QPointer<WheelFilter> filter;
        if (!filter)
            filter = new WheelFilter(QCoreApplication::instance());
        return filter;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        const QWidget *field = fieldOf(static_cast<QWidget *>(watched));
        if (field->hasFocus())
            return false;
        if (QAbstractScrollArea *holder = scrollerAround(field))
            passOn(*static_cast<QWheelEvent *>(event), holder->viewport());
        else
            // Ignored, the event goes on to the parents.
            event->ignore();
        return true;
    }

private:
    static const QWidget *fieldOf(const QWidget *watched)
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(watched->parentWidget());
        return view && view->viewport() == watched ? view : watched;
    }

    /// The nearest in the field's window.
    static QAbstractScrollArea *scrollerAround(const QWidget *field)
    {
        for (QWidget *holder = field->parentWidget(); holder && !field->isWindow(); holder = holder->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(holder))
                return area;
            if (holder->isWindow())
                break;
        }
        return nullptr;
    }

    /// Qt would hand a wheel that the field ignores to the parents only when it comes from the window system, so it is
    /// given to the scroll area directly.
    static void passOn(const QWheelEvent &wheel, QWidget *viewport)
    {
        const QPointF position = viewport->mapFromGlobal(wheel.globalPosition().toPoint());
        QWheelEvent passed(position, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                           wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source());
        QCoreApplication::sendEvent(viewport, &passed);
    }
};

} // namespace

namespace ZWheelGuard {

bool isField(const QWidget *widget)
{
    if (qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget))
        return true;
    if (qobject_cast<const QAbstractSlider *>(widget))
        return !qobject_cast<const QScrollBar *>(widget);
    return (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus;
}

void guard(QWidget *field)
{
    if ((field->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        field->setFocusPolicy(Qt::StrongFocus);
    auto *view = qobject_cast<QAbstractItemView *>(field);
    QWidget *receiver = view ? view->viewport() : field;
    receiver->installEventFilter(WheelFilter::instance());
}

void guardFields(QWidget *form)
{
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A combo box's popup is a window of its own, and has the focus while it is open.
        if (widget->window() == form->window() && isField(widget))
            guard(widget);
    }
}

} // namespace ZWheelGuard
