#pragma once

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QMap>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>

#include <functional>

/// A paint device that notes the texts that are drawn on it, and where their baselines begin.
class TextRecorder : public QPaintDevice, private QPaintEngine
{
public:
    explicit TextRecorder(QGraphicsScene &scene)
        : TextRecorder(scene.sceneRect().size().toSize(), [&scene](QPainter &painter) {
            scene.advance();
            scene.render(&painter);
        })
    {
    }

    /// Notes the texts that \a draw paints on a device of \a size.
    TextRecorder(const QSize &size, const std::function<void(QPainter &)> &draw)
        : QPaintEngine(AllFeatures)
        , m_metrics(size, QImage::Format_RGB32)
    {
        QPainter painter(this);
        draw(painter);
    }

    /// In the order of drawing.
    QStringList texts() const { return m_texts; }
    /// Where the letters of each text lie, from its ascent to its descent, in the order of drawing.
    QList<QRectF> rects() const { return m_rects; }
    /// The same, but from the top of its highest letter to the foot of its lowest.
    QList<QRectF> inks() const { return m_inks; }

    /// The texts inside \a area, those of one baseline joined by blanks, from the top down.
    QStringList linesIn(const QRectF &area) const
    {
        QMap<int, QStringList> words;
        for (int i = 0; i < m_texts.size(); ++i) {
            if (area.contains(m_positions.at(i)))
                words[qRound(m_positions.at(i).y())].append(m_texts.at(i));
        }
        QStringList lines;
        for (const QStringList &line : qAsConst(words))
            lines.append(line.join(' '));
        return lines;
    }

    QPaintEngine *paintEngine() const override { return const_cast<TextRecorder *>(this); }

private:
    int metric(PaintDeviceMetric which) const override
    {
        switch (which) {
        case PdmWidth:
            return m_metrics.width();
        case PdmHeight:
            return m_metrics.height();
        case PdmDpiX:
        case PdmDpiY:
            return m_metrics.logicalDpiY();
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        // Greek letters come as items of their own.
        const QRectF letters = painter()->transform().mapRect(
            QRectF(position.x(), position.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        const QRectF tight = QFontMetricsF(item.font()).tightBoundingRect(item.text());
        const QRectF ink = tight.isEmpty() ? QRectF()
                                           : painter()->transform().mapRect(QRectF(
                                               position.x(), position.y() + tight.top(), item.width(), tight.height()));
        if (!m_texts.isEmpty() && qAbs(position.x() - m_end.x()) < 1 && position.y() == m_end.y()) {
            m_texts.last() += item.text();
            m_rects.last() |= letters;
            m_inks.last() |= ink;
        } else {
            m_texts.append(item.text());
            m_positions.append(painter()->transform().map(position));
            m_rects.append(letters);
            m_inks.append(ink);
        }
        m_end = position + QPointF(item.width(), 0);
    }

    QImage m_metrics;
    QStringList m_texts;
    QList<QPointF> m_positions;
    QList<QRectF> m_rects;
    QList<QRectF> m_inks;
    QPointF m_end;
};
