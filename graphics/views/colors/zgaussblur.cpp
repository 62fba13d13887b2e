/*
 * Blurs in two passes: rows of the image go into a buffer, and the columns of that buffer go back
 * into the image. Both passes take their weighted means from one shared kernel, which must not
 * change while a blur runs. Each pass handles row by row, on the thread pool or on the calling
 * thread.
 */
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/zgraphicslogging_p.h"

#include <QImage>
#include <QThread>
#include <QtConcurrentMap>

#include <algorithm>
#include <numeric>

namespace {

/// With more cores than this, the rows are spread over the thread pool.
constexpr int MostCoresForOneThread = 4;

// Returns only when all rows are done, so a following pass may read what this one wrote. The
// function may run for several rows at once and must write to its own row only.
template <typename Function>
void forEachRow(int count, bool inParallel, Function function)
{
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    if (inParallel && count > 1)
        QtConcurrent::blockingMap(rows, function);
    else
        std::for_each(rows.begin(), rows.end(), function);
}

} // namespace

ZGaussBlur::ZGaussBlur(int radius)
    : m_multithreading(QThread::idealThreadCount() > MostCoresForOneThread)
{
    setRadius(radius);
    qCDebug(lcGraphics, "using multithreading for gauss blur: %d", int(m_multithreading));
}

void ZGaussBlur::setRadius(int radius)
{
    m_kernel.resize(std::clamp(radius, 0, MaxRadius));
    // Filled from the far end: a radius of 3 gives the weights 9, 4, 1. None is 0.
    std::generate(m_kernel.rbegin(), m_kernel.rend(), [root = quint32(0)]() mutable {
        ++root;
        return root * root;
    });
}

void ZGaussBlur::free()
{
    // Assigning a new vector gives the memory back, where clear() would keep the capacity.
    m_kernel = std::vector<quint32>();
}

void ZGaussBlur::apply(QImage *image, const QRect &rect) const
{
    // A rectangle wholly outside the image becomes empty here and ends the call below.
    const QRect area = rect.isEmpty() ? image->rect() : rect & image->rect();
    if (radius() == 0 || area.isEmpty() || image->depth() != 32)
        return;

    const int width = area.width();
    const int height = area.height();
    // Counted in pixels of the whole image, as the next row of the area lies a full image line
    // further on.
    const qsizetype stride = image->bytesPerLine() / qsizetype(sizeof(QRgb));
    // The non-const scanLine() detaches shared image data, so it is called once, before any worker
    // starts.
    QRgb *const pixels = reinterpret_cast<QRgb *>(image->scanLine(area.top())) + area.left();
    std::vector<QRgb> blurredRows(size_t(width) * size_t(height));
    const auto blurredRow = [&](int y) { return blurredRows.data() + qsizetype(y) * width; };

    forEachRow(height, m_multithreading, [&](int y) { horizontalLoop(pixels + y * stride, blurredRow(y), width); });
    // Walks along rows although it averages columns, so each task writes one image row and reads
    // only the finished buffer.
    forEachRow(height, m_multithreading, [&](int y) {
        for (int x = 0; x < width; ++x)
            pixels[y * stride + x] = meanAround(blurredRow(y) + x, width, y, height - 1 - y);
    });
}

void ZGaussBlur::horizontalLoop(const QRgb *input, QRgb *output, int width) const
{
    for (int x = 0; x < width; ++x)
        output[x] = meanAround(input + x, 1, x, width - 1 - x);
}

/// \a pixel has \a before and \a after neighbours on its two sides, which lie \a stride apart.
QRgb ZGaussBlur::meanAround(const QRgb *pixel, qsizetype stride, int before, int after) const
{
    const int reach = radius() - 1;
    quint32 red = 0;
    quint32 green = 0;
    quint32 blue = 0;
    quint32 total = 0;
    // The window is cut at the edges. At the first pixel of a long row, radius 3 uses the weights
    // 9, 4, 1 with a total of 14.
    for (int i = -std::min(before, reach), last = std::min(after, reach); i <= last; ++i) {
        const QRgb color = pixel[i * stride];
        const quint32 weight = m_kernel[std::abs(i)];
        red += weight * quint32(qRed(color));
        green += weight * quint32(qGreen(color));
        blue += weight * quint32(qBlue(color));
        total += weight;
    }
    // The pixel's own weight is at least 1, since apply() returns early for radius 0, so the total
    // is never 0. Fractions are dropped: reds of 10, 20, 30 there give 200 / 14 = 14.
    return qRgb(int(red / total), int(green / total), int(blue / total));
}
