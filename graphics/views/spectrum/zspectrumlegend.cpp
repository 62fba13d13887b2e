#include "graphics/views/spectrum/zspectrumlegend_p.h"

#include "data/delegates/zremoveselectiondelegate.h"
#include "graphics/scene/traces/zspectrumtrace.h"

#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr QSize MaximumSize(300, 200);
constexpr QPointF CornerOffset(2, 2);

} // namespace

ZSpectrumLegend::ZSpectrumLegend(QGraphicsItem *parent)
    : QGraphicsProxyWidget(parent)
    , m_list(new QListWidget)
{
    // Styles derive the outline of a check box from the background, so an empty one would vanish on a dark graph.
    m_list->setStyleSheet(QStringLiteral("* { background-color: transparent; border: none; }"
                                         "QListView::indicator:unchecked { border: 1px solid gray; margin: 1px; }"
                                         // A legend that is cut short by a small graph scrolls.
                                         "QScrollBar:vertical { width: 6px; }"
                                         "QScrollBar::handle:vertical { background-color: gray; min-height: 10px; }"
                                         "QScrollBar::add-line, QScrollBar::sub-line { height: 0px; }"));
    m_list->setItemDelegate(new ZRemoveSelectionDelegate(false, this));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_list);

    // The graph beneath is repainted with every frame, so the legend is cached. The list's own updates wait for the
    // event loop, which does not run while a report is rendered.
    setCacheMode(DeviceCoordinateCache);
    const QAbstractItemModel *model = m_list->model();
    const auto invalidate = [this] {
        fitToRows();
        update();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(model, &QAbstractItemModel::dataChanged, this, invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, invalidate);
}

ZSpectrumLegend::~ZSpectrumLegend()
{
    // The base class deletes the list, which resets its model.
    if (widget())
        m_list->model()->disconnect(this);
}

QString ZSpectrumLegend::keyOf(const QListWidgetItem &item)
{
    return item.data(ZTraceInterface::KeyRole).toString();
}

void ZSpectrumLegend::placeIn(const QRectF &graphRect)
{
    m_room = QSize(int(graphRect.width()), int(graphRect.height() / 2));
    fitToRows();
    setPos(graphRect.topLeft() + CornerOffset);
}

void ZSpectrumLegend::fitToRows()
{
    const QSize largest = MaximumSize.boundedTo(m_room);
    // A box larger than its rows would cover the graph, and take the clicks and the wheel, for nothing.
    QSize size(0, 0);
    if (m_list->count() > 0) {
        m_list->ensurePolished();
        const int frame = 2 * m_list->frameWidth();
        const int row = m_list->sizeHintForRow(0);
        size = QSize(m_list->sizeHintForColumn(0) + frame, row * m_list->count() + frame);
        if (size.height() > largest.height()) {
            size.rwidth() += m_list->verticalScrollBar()->sizeHint().width();
            // Rows that do not fit scroll; one cut through its text would show half a name, as in a report's picture.
            if (row > 0)
                size.setHeight(frame + row * std::max(1, (largest.height() - frame) / row));
        }
        size = size.boundedTo(largest);
        // Shown at once, as a picture rendered without the event loop would not lay the list out again.
        m_list->setVerticalScrollBarPolicy(row * m_list->count() + frame > size.height() ? Qt::ScrollBarAlwaysOn
                                                                                         : Qt::ScrollBarAsNeeded);
    }
    // Limits of the proxy's own, for the list's would be handed on to a window that it never shows.
    if (size != this->size().toSize()) {
        setMinimumSize(size);
        setMaximumSize(size);
        resize(size);
    }
}

bool ZSpectrumLegend::event(QEvent *event)
{
    const bool handled = QGraphicsProxyWidget::event(event);
    // The list has taken over the font by now.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToRows();
    return handled;
}

void ZSpectrumLegend::appendRow(ZSpectrumTrace &trace)
{
    m_keys.insert(&trace, trace.key());
    m_list->addItem(trace.createLegendItem());
}

QListWidgetItem *ZSpectrumLegend::rowOf(const QObject *trace) const
{
    const auto key = m_keys.constFind(trace);
    if (key == m_keys.constEnd())
        return nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        if (keyOf(*m_list->item(row)) == *key)
            return m_list->item(row);
    }
    return nullptr;
}

void ZSpectrumLegend::setRowText(const QObject *trace, const QString &text)
{
    if (QListWidgetItem *row = rowOf(trace))
        row->setText(text);
}

void ZSpectrumLegend::setRowChecked(const QObject *trace, bool checked)
{
    if (QListWidgetItem *row = rowOf(trace))
        row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ZSpectrumLegend::removeRow(const QObject *trace)
{
    delete rowOf(trace);
    m_keys.remove(trace);
}

void ZSpectrumLegend::clear()
{
    m_list->clear();
    m_keys.clear();
}
