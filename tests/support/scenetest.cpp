/*
 * Measures what a graphics scene shows and feeds it mouse and wheel events without a view. Pixel
 * checks go through a rendered image, which colorBounds() and colorCount() scan. Text checks first
 * collect texts with their rectangles, from the children of one item in its coordinates or from a
 * whole scene in scene coordinates, and then compare these in pairs or rows; they return
 * descriptions of what they found, so an empty list means no finding. SceneMouse keeps the pointer
 * position and the held button between calls, so its events must be sent in the order of a real
 * gesture.
 */
#include "tests/support/scenetest.h"

#include "tests/support/textrecorder.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneEvent>
#include <QGraphicsTextItem>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// The blank margin of a text item, and a pixel of slack.
constexpr double TextMargin = 5.0;

// Calls visit(x, y) row by row for the matching pixels. A null area means the whole image, while
// an area outside the image matches nothing, as its intersection with the image is empty. With a
// tolerance of 8, a wanted red of 200 accepts 192 to 208, and green and blue must match likewise.
template <typename Visit>
void forEachPixel(const QImage &image, const QColor &color, const QRect &area, int tolerance, Visit visit)
{
    // The scan below reads each pixel as a QRgb, which holds only for a 32-bit format.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRect searched = area.isNull() ? image.rect() : area & image.rect();
    const QRgb wanted = color.rgb();
    for (int y = searched.top(); y <= searched.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = searched.left(); x <= searched.right(); ++x) {
            if (qAbs(qRed(line[x]) - qRed(wanted)) <= tolerance && qAbs(qGreen(line[x]) - qGreen(wanted)) <= tolerance
                && qAbs(qBlue(line[x]) - qBlue(wanted)) <= tolerance)
                visit(x, y);
        }
    }
}

QRectF lettersOf(const ShownText &text)
{
    return text.rect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
}

/// Across, the lines of \a item less its blank margin; up and down, its letters, which for digits are much lower than
/// their lines. Empty where it shows no letters.
QRectF inkOf(const QGraphicsTextItem &item)
{
    const QFontMetricsF metrics(item.font());
    const QTextDocument *document = item.document();
    QRectF ink;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // The tight rectangle is relative to the baseline, so its top is usually negative.
            // Adding the block's position, the line's offset and its ascent gives item
            // coordinates: with a block at 4, a line at 0 and an ascent of 12, ink from -9 to 0
            // lands at 7 to 16.
            const QRectF tight = metrics.tightBoundingRect(block.text().mid(line.textStart(), line.textLength()));
            if (!tight.isEmpty())
                ink |= tight.translated(0.0, layout->position().y() + line.y() + line.ascent());
        }
    }
    if (ink.isEmpty())
        return {};
    const QRectF lines = lettersOf({{}, item.boundingRect(), {}});
    return {lines.left(), ink.top(), lines.width(), ink.height()};
}

} // namespace

QImage renderScene(QGraphicsScene &scene, double scale)
{
    QImage image((scene.sceneRect().size() * scale).toSize(), QImage::Format_RGB32);
    // A new QImage has undefined content, so what the scene leaves unpainted would otherwise be
    // random.
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), scene.sceneRect());
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

QRect colorBounds(const QImage &image, const QColor &color, const QRect &area, int tolerance)
{
    QRect bounds;
    forEachPixel(image, color, area, tolerance, [&](int x, int y) { bounds |= QRect(x, y, 1, 1); });
    return bounds;
}

int colorCount(const QImage &image, const QColor &color, const QRect &area, int tolerance)
{
    int count = 0;
    forEachPixel(image, color, area, tolerance, [&](int, int) { ++count; });
    return count;
}

// Looks at direct children only. Items that are no QGraphicsObject yield a null pointer here,
// which qobject_cast passes on, so they are skipped like the hidden ones.
QList<ShownText> shownTexts(const QGraphicsItem &parent)
{
    QList<ShownText> texts;
    const QList<QGraphicsItem *> children = parent.childItems();
    for (QGraphicsItem *child : children) {
        const auto *item = qobject_cast<QGraphicsTextItem *>(child->toGraphicsObject());
        if (item && item->isVisible())
            texts.append({item->toPlainText(), item->mapRectToParent(item->boundingRect()),
                          item->mapRectToParent(inkOf(*item))});
    }
    return texts;
}

QStringList misplacedTexts(const QGraphicsItem &parent)
{
    QStringList faults;
    const QList<ShownText> texts = shownTexts(parent);
    for (int i = 0; i < texts.size(); ++i) {
        const ShownText &text = texts.at(i);
        if (text.text.isEmpty())
            continue;
        // Clipping is judged by the full lines and overlapping by the ink alone, since the line
        // boxes of digits may overlap while the digits stay clear of each other.
        if (!parent.boundingRect().contains(lettersOf(text)))
            faults.append(QStringLiteral("\"%1\" is clipped").arg(text.text));
        for (const ShownText &other : texts.mid(i + 1)) {
            if (!other.text.isEmpty() && text.letters.intersects(other.letters))
                faults.append(QStringLiteral("\"%1\" overlaps \"%2\"").arg(text.text, other.text));
        }
    }
    return faults;
}

QStringList unevenNumbers(const QGraphicsItem &parent, const QRectF &graph)
{
    constexpr double Tolerance = 1e-6;
    enum Row { Above, Below, Left, Right, Inside, RowCount };
    // The order of the tests decides at the corners: a number both below and to the left of the
    // graph belongs to the row below.
    const auto rowOf = [&](const QRectF &letters) {
        if (letters.top() >= graph.bottom())
            return Below;
        if (letters.bottom() <= graph.top())
            return Above;
        if (letters.right() <= graph.left())
            return Left;
        return letters.left() >= graph.right() ? Right : Inside;
    };

    QList<QPair<QPointF, double>> rows[RowCount];
    for (const ShownText &text : shownTexts(parent)) {
        bool isNumber = false;
        // Numbers are read in the default locale. Captions and other texts that do not parse are
        // left out.
        const double value = QLocale().toDouble(text.text, &isNumber);
        if (isNumber)
            rows[rowOf(text.letters)].append({text.letters.center(), value});
    }

    QStringList faults;
    for (QList<QPair<QPointF, double>> &row : rows) {
        if (row.size() < 3)
            continue;
        // A union ignores a rectangle of zero width and height, so each centre gets a tiny size to
        // be counted. The longer side of the result tells whether the row runs across or upwards.
        QRectF spread(row.first().first, QSizeF());
        for (const auto &number : qAsConst(row))
            spread |= QRectF(number.first, QSizeF(Tolerance, Tolerance));
        const bool across = spread.width() >= spread.height();
        // Sorts from left to right, or from bottom to top, as y grows downwards.
        std::sort(row.begin(), row.end(), [&](const auto &a, const auto &b) {
            return across ? a.first.x() < b.first.x() : a.first.y() > b.first.y();
        });
        // Only steps between inner numbers are kept. For 0 10 20 30 35 these are 10 and 10, so the
        // row is even; for 0 10 20 35 40 they are 10 and 15, and the row is reported. It takes
        // five numbers to have two steps to compare; with fewer, a row passes.
        QVector<double> steps;
        QStringList numbers;
        for (int i = 0; i < row.size(); ++i) {
            numbers.append(QString::number(row.at(i).second));
            if (i > 1 && i < row.size() - 1)
                steps.append(row.at(i).second - row.at(i - 1).second);
        }
        // The tolerance is relative to the first step, so that it suits fine and coarse scales,
        // rising or falling. With no steps the lambda never runs, and first() is not called on an
        // empty vector.
        const bool even = std::all_of(steps.begin(), steps.end(), [&](double step) {
            return std::abs(step - steps.first()) <= Tolerance * std::abs(steps.first());
        });
        if (!even)
            faults.append(numbers.join(QLatin1Char(' ')));
    }
    return faults;
}

QList<ShownText> drawnTexts(QGraphicsScene &scene)
{
    const TextRecorder recorder(scene);
    QList<ShownText> texts;
    for (int i = 0; i < recorder.texts().size(); ++i) {
        if (!recorder.texts().at(i).trimmed().isEmpty())
            texts.append({recorder.texts().at(i), recorder.rects().at(i), recorder.inks().at(i)});
    }

    const QList<QGraphicsItem *> items = scene.items();
    for (const QGraphicsItem *item : items) {
        const auto *text = qobject_cast<const QGraphicsTextItem *>(item->toGraphicsObject());
        // Only items with a cache are added here, as those painted directly are already among the
        // recorder's texts and would seem to overlap themselves.
        if (text && text->isVisible() && text->cacheMode() != QGraphicsItem::NoCache
            && !text->toPlainText().trimmed().isEmpty()) {
            texts.append({text->toPlainText(), text->mapRectToScene(lettersOf({{}, text->boundingRect(), {}})),
                          text->mapRectToScene(inkOf(*text))});
            continue;
        }
        const auto *proxy = qgraphicsitem_cast<const QGraphicsProxyWidget *>(item);
        const auto *list = proxy ? qobject_cast<const QListView *>(proxy->widget()) : nullptr;
        if (!list || !proxy->isVisible())
            continue;
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            // The view gives the row in viewport coordinates. It is moved to those of the list and
            // cut to the visible part: a row 20 high at -15, in a viewport at 1, keeps the 5
            // pixels from 1 to 5. Rows scrolled out of sight become empty.
            const QRect rect =
                list->visualRect(index).translated(list->viewport()->pos()) & list->viewport()->geometry();
            if (!rect.isEmpty())
                texts.append({index.data().toString(), proxy->mapRectToScene(QRectF(rect)),
                              proxy->mapRectToScene(QRectF(rect))});
        }
    }
    return texts;
}

QStringList overlappingTexts(QGraphicsScene &scene, const QRectF &area)
{
    // Rounding lets texts that merely touch share a fraction of a pixel.
    constexpr double Slack = 0.5;
    // Each rectangle gives up half a unit per side, so a shared strip of up to one unit is
    // forgiven: edges at 50.8 and 50.0 become 50.3 and 50.5, which no longer meet.
    const auto letters = [](const ShownText &text) { return text.letters.adjusted(Slack, Slack, -Slack, -Slack); };
    QStringList faults;
    const QList<ShownText> texts = drawnTexts(scene);
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const ShownText &a = texts.at(i);
            const ShownText &b = texts.at(j);
            if ((letters(a).intersects(area) || letters(b).intersects(area)) && letters(a).intersects(letters(b)))
                faults.append(QStringLiteral("\"%1\" overlaps \"%2\"").arg(a.text, b.text));
        }
    }
    return faults;
}

SceneMouse::SceneMouse(QGraphicsScene *scene)
    : m_scene(scene)
{
}

SceneMouse &SceneMouse::press(const QPointF &position, Qt::MouseButton button)
{
    m_position = m_pressPosition = position;
    m_heldButton = button;
    send(QEvent::GraphicsSceneMousePress, button);
    return *this;
}

SceneMouse &SceneMouse::moveTo(const QPointF &position)
{
    m_position = position;
    send(QEvent::GraphicsSceneMouseMove, Qt::NoButton);
    return *this;
}

SceneMouse &SceneMouse::release()
{
    // The exchange clears the held button before send() reads it, so the event names the released
    // button while its buttons() is already empty, as in a real release.
    send(QEvent::GraphicsSceneMouseRelease, std::exchange(m_heldButton, Qt::NoButton));
    return *this;
}

SceneMouse &SceneMouse::drag(const QPointF &from, const QPointF &to)
{
    return press(from).moveTo(to).release();
}

SceneMouse &SceneMouse::doubleClick(const QPointF &position)
{
    press(position).release();
    // The release above has cleared the held button. It is set by hand because press() would send
    // a plain press instead of the double click.
    m_heldButton = Qt::LeftButton;
    send(QEvent::GraphicsSceneMouseDoubleClick, Qt::LeftButton);
    return release();
}

bool SceneMouse::turnWheel(const QPointF &position, int delta, Qt::Orientation orientation)
{
    m_position = position;
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setScenePos(position);
    event.setDelta(delta);
    event.setOrientation(orientation);
    // Events start out accepted, so without this a turn that nothing handles would return true.
    event.ignore();
    QCoreApplication::sendEvent(m_scene, &event);
    return event.isAccepted();
}

void SceneMouse::send(QEvent::Type type, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(m_position);
    event.setScreenPos(m_position.toPoint());
    event.setButton(button);
    event.setButtons(m_heldButton);
    // A move has no button of its own, so the press position is filed under the held one; a
    // release uses its own button, as none is held by then. After a drag from (10, 10) to (40,
    // 10), the release still reports (10, 10) as the place of the left press.
    event.setButtonDownScenePos(button == Qt::NoButton ? m_heldButton : button, m_pressPosition);
    event.ignore();
    QCoreApplication::sendEvent(m_scene, &event);
}
