// The axes, the labels and the bars of the exposure-limit view.

#include "core/processing/limits/zlimit.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zzoneclock.h"
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/views/limits/zgraphicslimitwidget_p.h"
#include "graphics/views/limits/zpercentrasteraxis_p.h"

#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLinearGradient>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace {

using Bars = ZExposureEvaluation;

constexpr std::array BarOrder = {Bars::Current, Bars::Average, Bars::Maximum, Bars::AbsoluteMaximum,
                                 Bars::MaximumAverage};

constexpr double LargestTickValue = 1e9;

constexpr int DarkShade = 100;
constexpr int BrightShade = 200;

/// The marker of the limit is left out when it would stand this close to the right edge.
constexpr double MarkerClearance = 5.0;
/// Between the marker and its text.
constexpr double MarkerTextGap = 2.0;
/// The blank margin that a text item keeps around its letters.
constexpr double TextItemMargin = 4.0;

/// Unlike an empty caption this one keeps its room, so the graph stays put when a text comes or goes.
QString blankCaption()
{
    return QStringLiteral(" ");
}

/// \a text in lines of \a width, broken between words, as rich text. Where it needs more than \a lines, the last one is
/// shortened, and so is a word that is wider than a line.
QString fittedText(const QString &text, const QFontMetricsF &metrics, double width, int lines)
{
    const QStringList words = text.split(QLatin1Char(' '));
    QStringList rows;
    QString row;
    int next = 0;
    for (; next < words.size() && rows.size() < lines - 1; ++next) {
        const QString longer = row.isEmpty() ? words[next] : row + QLatin1Char(' ') + words[next];
        if (row.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            row = longer;
        } else {
            rows.append(row);
            row = words[next];
        }
    }
    const QStringList rest = words.mid(next);
    if (!rest.isEmpty())
        row = row.isEmpty() ? rest.join(QLatin1Char(' ')) : row + QLatin1Char(' ') + rest.join(QLatin1Char(' '));
    rows.append(row);

    for (QString &line : rows)
        line = metrics.elidedText(line, Qt::ElideRight, width).toHtmlEscaped();
    return rows.join(QStringLiteral("<br>"));
}

ZManualRasterAxis *createBarAxis(Qt::Alignment alignment)
{
    auto *axis = new ZManualRasterAxis(alignment);
    axis->setDisplayRasterLines(false);
    axis->setPrecision(Bars::BarCount);
    axis->setBoundaries(0.0, LargestTickValue);
    return axis;
}

QBrush gradientAcross(const QRectF &graph, const QColor &left, const QColor &right)
{
    QLinearGradient gradient(graph.left(), 0, graph.right(), 0);
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    return gradient;
}

} // namespace

void ZGraphicsLimitWidgetPrivate::addAxes()
{
    percentAxis = new ZPercentRasterAxis(Qt::AlignBottom | Qt::AlignJustify);
    percentAxis->setDisplayRasterLines(false);
    percentAxis->setLabel(blankCaption());
    updatePercentAxis();

    valueAxis = createBarAxis(Qt::AlignLeft);
    textAxis = createBarAxis(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
    textAxis->setRasterItemColor(Qt::gray);

    titleAxis = new ZManualRasterAxis(Qt::AlignTop);
    titleAxis->setDisplayRasterLines(false);
    titleAxis->setLabel(blankCaption());

    q->addRasterAxis(percentAxis);
    q->addRasterAxis(valueAxis);
    q->addRasterAxis(textAxis);
    q->addRasterAxis(titleAxis);
}

void ZGraphicsLimitWidgetPrivate::updatePercentAxis()
{
    {
        const QSignalBlocker blocker(percentAxis);
        percentAxis->setBoundaries(scale.lowerBoundary(), std::max(scale.lowerBoundary(), scale.fullScale));
        percentAxis->setScalingMode(scale.logarithmic ? ZGenericRasterAxis::LogDecadeScaling
                                                      : ZGenericRasterAxis::LinearDecadeScaling);
        percentAxis->setDisplayPrecision(scale.decimals());
    }
    q->updateRasterItems();
}

void ZGraphicsLimitWidgetPrivate::showLimitName()
{
    title = limit ? QStringLiteral("%1 %2").arg(limit->name(), limit->description())
                  : ZGraphicsLimitWidget::tr("no limit selected");
    fitTitle();
}

/// The caption is centred, so one that is too long would lose the name at its beginning.
void ZGraphicsLimitWidgetPrivate::fitTitle()
{
    QFont captionFont = q->font();
    captionFont.setBold(true);
    const QString fitted = QFontMetricsF(captionFont).elidedText(title, Qt::ElideRight, q->graphRect().width());
    titleAxis->setLabel(fitted.isEmpty() ? blankCaption() : fitted.toHtmlEscaped());
}

void ZGraphicsLimitWidgetPrivate::showCountDown(const QString &text)
{
    percentAxis->setLabel(text.isEmpty() ? blankCaption() : text);
}

void ZGraphicsLimitWidgetPrivate::updateRasterLabels()
{
    {
        const QSignalBlocker valueBlocker(valueAxis);
        const QSignalBlocker textBlocker(textAxis);
        valueAxis->clearItems();
        textAxis->clearItems();

        // A text that reached past the right edge of the graph would be cut off, so it takes as many lines as its
        // bar has room for, and is shortened only where it needs more; its percentage stays whole on the value axis
        // beside it.
        const QRectF graph = q->graphRect();
        const double room = std::max(graph.width() - 2 * TextItemMargin, 0.0);
        const QFontMetricsF metrics(q->font());
        const QVector<LimitBarType> bars = shownBars();
        const double barHeight = bars.isEmpty() ? 0.0 : graph.height() / bars.size();
        const int lines = std::max(int(barHeight / metrics.lineSpacing()), 1);
        // A sweep that cannot be rated leaves the bars without values, and the message that says why takes the place
        // of their texts where it lies across them.
        const QRectF messageArea = messageRect();
        for (int i = 0; i < bars.size(); ++i) {
            const double middle = 1.0 - (i + 0.5) / bars.size();
            const QString text = description(bars[i]);
            valueAxis->setItem(middle, evaluation.percent(bars[i]), valueText(bars[i]));
            const double barTop = graph.top() + i * barHeight;
            if (!messageArea.isNull() && barTop < messageArea.bottom() && barTop + barHeight > messageArea.top())
                continue;
            textAxis->setItem(middle, evaluation.percent(bars[i]),
                              graph.isValid() ? fittedText(text, metrics, room, lines) : text.toHtmlEscaped());
        }
    }
    q->updateRasterItems();
}

QVector<ZExposureEvaluation::LimitBarType> ZGraphicsLimitWidgetPrivate::shownBars() const
{
    QVector<LimitBarType> bars;
    std::copy_if(BarOrder.begin(), BarOrder.end(), std::back_inserter(bars),
                 [this](LimitBarType bar) { return enabledBars[bar]; });
    return bars;
}

QString ZGraphicsLimitWidgetPrivate::valueText(LimitBarType bar) const
{
    // Until a sweep is rated anew, as after another limit, a reset or another correction, no exposure is known: a
    // replay that has ended or a slow sweep would otherwise show 0 % for a field that is there.
    if (!limit || rating != Rating::Possible || !evaluation.hasSweep())
        return QStringLiteral("-");
    return ZDisplayText::number(evaluation.percent(bar), ZGraphicsLimitWidgetPrivate::PercentDecimals)
         + QStringLiteral(" %");
}

QString ZGraphicsLimitWidgetPrivate::description(LimitBarType bar) const
{
    const QString value = valueText(bar);
    const QString seconds = QString::number(evaluation.timeFrame());
    const auto withTime = [this, time = evaluation.time(bar)](const QString &text) {
        ZZoneClock clock(zone);
        return time.isValid() ? text + QStringLiteral(" (%1)").arg(ZDisplayText::dateTime(clock.shown(time))) : text;
    };

    switch (bar) {
    case Bars::Current:
        return withTime(ZGraphicsLimitWidget::tr("Current: %1").arg(value));
    case Bars::Average:
        return ZGraphicsLimitWidget::tr("Average over %1 seconds: %2").arg(seconds, value);
    case Bars::Maximum:
        return withTime(ZGraphicsLimitWidget::tr("Maximum within %1 seconds: %2").arg(seconds, value));
    case Bars::AbsoluteMaximum:
        return withTime(ZGraphicsLimitWidget::tr("Absolute maximum: %1").arg(value));
    case Bars::MaximumAverage:
        return ZGraphicsLimitWidget::tr("Maximum average over %1 seconds: %2").arg(seconds, value);
    }
    return {};
}

void ZGraphicsLimitWidgetPrivate::updateGradient()
{
    greenGradient = gradientAcross(q->graphRect(), {0, DarkShade, 0}, {0, BrightShade, 0});
    redGradient = gradientAcross(q->graphRect(), {DarkShade, 0, 0}, {BrightShade, 0, 0});
}

void ZGraphicsLimitWidgetPrivate::drawBar(QPainter *painter, double value, int index) const
{
    const QRectF graph = q->graphRect();
    const double height = graph.height() / q->countEnabledBars();
    painter->setBrush(value >= ZPercentScale::LimitPercent ? redGradient : greenGradient);
    painter->drawRect(QRectF(graph.left(), graph.top() + index * height, q->calculateValueXPosition(value), height));
}

void ZGraphicsLimitWidgetPrivate::drawLimitMarker(QPainter *painter) const
{
    const QRectF graph = q->graphRect();
    const double x = graph.left() + q->calculateValueXPosition(ZPercentScale::LimitPercent);
    if (x >= graph.right() - MarkerClearance)
        return;
    painter->fillRect(QRectF(int(x - 1), graph.top(), 1, graph.height()), Qt::white);

    // At the top, left of the marker; where a bar's text is there, right of it, or else down clear of the texts. Where
    // the texts leave no room, the line alone marks the limit.
    const QString text = QStringLiteral("100 %");
    const QSizeF size = QFontMetricsF(painter->font(), painter->device()).size(0, text);
    const QVector<QRectF> wanted = {QRectF(QPointF(x - MarkerTextGap - size.width(), graph.top()), size),
                                    QRectF(QPointF(x + MarkerTextGap, graph.top()), size)};
    const QRectF place = textPlaces().find(wanted);
    if (!place.isNull())
        painter->drawText(place, Qt::AlignRight | Qt::TextDontClip, text);
}

QString ZGraphicsLimitWidgetPrivate::message() const
{
    if (!limit)
        return ZGraphicsLimitWidget::tr("No limit chosen: choose one in the Limits panel");
    switch (rating) {
    case Rating::OutOfRange:
        return ZGraphicsLimitWidget::tr("Current Data not within defined Limit frequencies");
    case Rating::WrongUnit:
        return ZGraphicsLimitWidget::tr("Wrong Measurement Unit for current Limit");
    case Rating::NoLevel:
        return ZGraphicsLimitWidget::tr("Current Data cannot be rated against this Limit");
    case Rating::Possible:
        break;
    }
    return {};
}

QRectF ZGraphicsLimitWidgetPrivate::messageRect() const
{
    const QString text = message();
    const QRectF graph = q->graphRect();
    if (text.isEmpty() || !graph.isValid())
        return {};
    // Wrapped where the graph is narrower than the message, so that none of it is cut off.
    const QRectF room(0, 0, graph.width(), graph.height());
    const QSizeF size = QFontMetricsF(q->font()).boundingRect(room, Qt::TextWordWrap, text).size();
    return {QPointF(graph.center().x() - size.width() / 2, graph.center().y() - size.height() / 2), size};
}

void ZGraphicsLimitWidgetPrivate::drawMessage(QPainter *painter) const
{
    const QRectF wanted = messageRect();
    const QRectF place = textPlaces().find({wanted});
    // Without a limit nothing is wrong with the data, so that hint is in the colour of the labels.
    painter->setPen(limit ? QColor(Qt::red) : q->fontColor());
    painter->setFont(q->font());
    painter->drawText(place.isNull() ? wanted : place, Qt::TextWordWrap | Qt::TextDontClip, message());
}

ZTextPlaces ZGraphicsLimitWidgetPrivate::textPlaces() const
{
    ZTextPlaces places(q->graphRect());
    const QList<QGraphicsItem *> children = q->childItems();
    for (const QGraphicsItem *child : children) {
        const auto *item = qobject_cast<const QGraphicsTextItem *>(child->toGraphicsObject());
        if (!item || !item->isVisible() || item->toPlainText().trimmed().isEmpty())
            continue;
        const double margin = item->document()->documentMargin();
        places.take(item->mapRectToParent(item->boundingRect()).adjusted(margin, margin, -margin, -margin));
    }
    return places;
}

double ZGraphicsLimitWidget::calculateValueXPosition(double value) const
{
    return d->scale.fraction(value) * std::max(graphRect().width(), 0.0);
}

void ZGraphicsLimitWidget::setFontColor(const QColor &color)
{
    ZGraphicsRasterWidget::setFontColor(color);
    d->percentAxis->setRasterItemColor(color);
    d->valueAxis->setRasterItemColor(color);
    d->titleAxis->setRasterItemColor(color);
    d->updateRasterLabels();
}

void ZGraphicsLimitWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    if (graphRect().isEmpty())
        return;

    painter->save();
    painter->setPen(fontColor());
    painter->drawRect(graphRect());

    if (d->limit && d->rating == ZGraphicsLimitWidgetPrivate::Rating::Possible) {
        const QVector<ZExposureEvaluation::LimitBarType> bars = d->shownBars();
        for (int i = 0; i < bars.size(); ++i)
            d->drawBar(painter, d->evaluation.percent(bars[i]), i);
        d->drawLimitMarker(painter);
    } else {
        d->drawMessage(painter);
    }
    painter->restore();
}
