/*
 * Lays a label over an area and shows it while a given function calls the area empty. An event
 * filter on the area keeps the label at the area's size and calls refresh() after children come or
 * go. Rows of a model are not child widgets, so forView() connects the model's signals to
 * refresh() as well.
 */
#include "gui/widgets/zemptyhint.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

namespace {

QWidget *contentArea(QWidget *area)
{
    auto *scrollArea = qobject_cast<QAbstractScrollArea *>(area);
    return scrollArea ? scrollArea->viewport() : area;
}

} // namespace

ZEmptyHint::ZEmptyHint(QWidget *area, std::function<bool()> isEmpty, const QString &text)
    : QLabel(text, contentArea(area))
    , m_area(contentArea(area))
    , m_isEmpty(std::move(isEmpty))
{
    setObjectName(QStringLiteral("emptyHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(fontMetrics().height());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_area->installEventFilter(this);
    // The filter sees later changes of size only, so the present one is taken over here.
    setGeometry(m_area->rect());
    // Calls the function already, so it must be usable when the hint is created.
    refresh();
}

ZEmptyHint *ZEmptyHint::forView(QAbstractItemView *view, const QString &text)
{
    // The function may hold the bare pointer, since the hint is a child of the view's viewport and
    // is destroyed with it.
    auto *hint = new ZEmptyHint(
        view, [view] { return !view->model() || view->model()->rowCount() == 0; }, text);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, hint, &ZEmptyHint::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, hint, &ZEmptyHint::refresh);
        connect(model, &QAbstractItemModel::modelReset, hint, &ZEmptyHint::refresh);
        connect(model, &QAbstractItemModel::layoutChanged, hint, &ZEmptyHint::refresh);
    }
    return hint;
}

void ZEmptyHint::refresh()
{
    setVisible(m_isEmpty());
    // Children added later would otherwise lie above the hint.
    raise();
}

bool ZEmptyHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(m_area->rect());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // A child that is being added is not yet of its own class, and one being removed may still be listed.
            QTimer::singleShot(0, this, &ZEmptyHint::refresh);
            break;
        default:
            break;
        }
    }
    // The filter only watches; the area still receives its events.
    return QLabel::eventFilter(watched, event);
}

#include "moc_zemptyhint.cpp"
