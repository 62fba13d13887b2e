#include "graphics/scene/traces/ztraceinterface.h"

#include "core/types/zsettings.h"
#include "graphics/scene/traces/ztracepaths_p.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/scene/ztextplaces.h"

#include <QPainter>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultPenSize = 1;
constexpr double RowOpacity = 0.5;
constexpr int LegendBackgroundAlpha = 100;
constexpr int FillAlpha = 80;
/// A trace of one place, as a sweep of a single point gives it, is a dot of this radius in pixels: its line has no
/// length, and the pen's width alone would leave a pixel.
constexpr double LonePlaceRadius = 3.5;

QPen rounded(QPen pen)
{
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

/// Antialiasing pays only while some columns of pixels have no point of their own.
bool isSparse(const QVector<QLineF> &lines, double graphWidth)
{
    return lines.size() + 1 < std::floor(graphWidth);
}

/// The runs of segments that each begin where the one before ends. A gap in the line, such as a limit has between its
/// sections, begins a new run. Mostly there is one, and the lines are not copied.
QVector<QVector<QLineF>> joinedRuns(const QVector<QLineF> &lines)
{
    QVector<QVector<QLineF>> runs;
    int first = 0;
    for (int i = 1; i <= lines.size(); ++i) {
        if (i == lines.size() || lines.at(i - 1).x2() != lines.at(i).x1()) {
            runs.append(first == 0 && i == lines.size() ? lines : lines.mid(first, i - first));
            first = i;
        }
    }
    return runs;
}

void drawShaped(QPainter *painter, const QVector<QLineF> &lines, const QPen &pen, double bottom, bool smooth,
                bool filled)
{
    if (smooth)
        painter->setRenderHint(QPainter::Antialiasing);
    QColor shade = pen.color();
    shade.setAlpha(FillAlpha);
    if (filled)
        painter->setPen(pen);
    for (const QVector<QLineF> &run : joinedRuns(lines)) {
        const QPainterPath curve = smooth ? ZTracePaths::smoothCurve(run) : ZTracePaths::straightCurve(run);
        if (filled)
            painter->fillPath(ZTracePaths::areaBelow(curve, bottom), QBrush(shade, Qt::Dense4Pattern));
        if (smooth)
            painter->strokePath(curve, painter->pen());
    }
    if (!smooth)
        painter->drawLines(lines);
}

/// Above and to the right of \a anchor, as far as \a visible has room; its left and top edges win.
QPointF labelPosition(const QPointF &anchor, const QSizeF &size, const QRectF &visible)
{
    return {std::max(std::min(anchor.x(), visible.right() - size.width()), visible.left()),
            std::max(std::min(anchor.y(), visible.bottom()) - size.height(), visible.top())};
}

} // namespace

/// Tells its trace when the list deletes it.
class ZTraceInterface::LegendRow : public QListWidgetItem
{
public:
    explicit LegendRow(ZTraceInterface *trace)
        : QListWidgetItem(*trace)
        , m_trace(trace)
    {
    }

    ~LegendRow() override
    {
        if (m_trace && m_trace->m_legendRow == this)
            m_trace->m_legendRow = nullptr;
    }

private:
    Q_DISABLE_COPY_MOVE(LegendRow)

    const QPointer<ZTraceInterface> m_trace;
};

ZTraceInterface::ZTraceInterface(QObject *parent)
    : QObject(parent)
{
    setText(QString());
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(Qt::Unchecked);
    setData(KeyRole, QUuid::createUuid().toString());
    m_label.setTextFormat(Qt::PlainText);
}

ZTraceInterface::~ZTraceInterface() = default;

QString ZTraceInterface::key() const
{
    return data(KeyRole).toString();
}

bool ZTraceInterface::canReset() const
{
    return false;
}

bool ZTraceInterface::isStatic() const
{
    return false;
}

QPen ZTraceInterface::linePen() const
{
    return m_pen;
}

QListWidgetItem *ZTraceInterface::createLegendItem()
{
    QBrush foreground = background();
    QColor color = foreground.color();
    color.setAlphaF(1.0);
    foreground.setColor(color);

    m_legendRow = new LegendRow(this);
    m_legendRow->setForeground(foreground);
    m_legendRow->setBackground(QColor(0, 0, 0, LegendBackgroundAlpha));
    return m_legendRow;
}

void ZTraceInterface::updateLines(ZGraphicsRasterWidget *widget, int first, int last)
{
    _updateLines(widget, first, last);
}

void ZTraceInterface::paint(QPainter *painter, ZGraphicsRasterWidget *widget, bool smooth, bool filled,
                            ZTextPlaces *labelPlaces)
{
    if (m_lines.isEmpty() || widget->graphRect().isEmpty())
        return;
    const QRectF graph = widget->graphRect();
    const QRectF zoom = widget->zoomedGraphRect();

    painter->save();

    // A zoom that was left to the painter would also magnify the pen and the label.
    const QTransform magnify = QTransform::fromScale(graph.width() / zoom.width(), graph.height() / zoom.height());
    QVector<QLineF> lines = m_lines;
    if (!magnify.isIdentity()) {
        painter->setTransform(magnify.inverted(), true);
        for (QLineF &line : lines)
            line = magnify.map(line);
    }
    const QRectF visible = magnify.mapRect(zoom.translated(-graph.topLeft()));

    const QPen pen = linePen();
    painter->setPen(rounded(pen));
    painter->setRenderHint(QPainter::Antialiasing, isSparse(lines, graph.width()));
    if (lines.size() == 1 && lines.constFirst().p1() == lines.constFirst().p2()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(pen.color());
        painter->drawEllipse(lines.constFirst().p1(), LonePlaceRadius, LonePlaceRadius);
    } else if (smooth || filled) {
        drawShaped(painter, lines, pen, graph.height() * magnify.m22(), smooth, filled);
    } else {
        painter->drawLines(lines);
    }

    if (!label().isEmpty()) {
        QPointF position = labelPosition(lines.constFirst().p1(), m_label.size(), visible);
        if (labelPlaces) {
            // From the painter's coordinates, which take the zoom back out again, to those of the places.
            const QTransform toPlaces =
                magnify.inverted() * widget->graphTransform() * QTransform::fromTranslate(-graph.left(), -graph.top());
            const QRectF found = labelPlaces->place({toPlaces.mapRect(QRectF(position, m_label.size()))});
            position = found.isNull() ? QPointF(qQNaN(), qQNaN()) : toPlaces.inverted().map(found.topLeft());
        }
        if (!std::isnan(position.x()))
            painter->drawStaticText(position, m_label);
    }

    painter->restore();
}

void ZTraceInterface::rename(const QString &name)
{
    const QString oldName = text();
    if (name.isEmpty() || name == oldName)
        return;

    // An empty text would be found between any two letters.
    if (!oldName.isEmpty())
        setLabel(label().replace(oldName, name));
    setText(name);
    emit renamed(name);
}

void ZTraceInterface::reset()
{
    m_lines.clear();
    emit resetTriggered();
}

void ZTraceInterface::setLinePen(QPen linePen)
{
    linePen.setWidth(ZSettings::value(PenSizeKey, DefaultPenSize).toInt());
    m_pen = linePen;

    QColor rowColor = linePen.color();
    rowColor.setAlphaF(RowOpacity);
    setBackground(rowColor);
    if (m_legendRow)
        m_legendRow->setForeground(linePen.color());
}

void ZTraceInterface::setLabel(const QString &label)
{
    if (label != m_label.text())
        m_label.setText(label);
}

void ZTraceInterface::setActive(bool state)
{
    if (state == m_active)
        return;

    m_active = state;
    if (state && canReset())
        reset();
    emit activated(state);
    setCheckState(m_active ? Qt::Checked : Qt::Unchecked);
}

#include "moc_ztraceinterface.cpp"
