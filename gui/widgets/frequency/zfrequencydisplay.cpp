#include "gui/widgets/frequency/zfrequencydisplay_p.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace {

constexpr double DigitFontScale = 1.2;
constexpr double LabelFontScale = 0.8;

// Widths, measured in digits.
constexpr int UnitDigits = 3;
constexpr int SeparatorsPerDigit = 3;
constexpr int SpareDigits = 5;

QFont scaled(QFont font, double factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * factor)));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace

void ZFrequencyDisplay::setFont(const QFont &font)
{
    m_digitFont = scaled(font, DigitFontScale);
    m_labelFont = scaled(font, LabelFontScale);
    invalidate();
}

QSize ZFrequencyDisplay::sizeHint() const
{
    const QFontMetrics digits(m_digitFont);
    const QFontMetrics label(m_labelFont);
    const bool metricsAreUsable = digits.horizontalAdvance(QStringLiteral("foo")) > 10;
    if (!metricsAreUsable) {
        const int height = int(m_digitFont.pixelSize() * DigitFontScale);
        return {8 * height, height};
    }
    const QString zeros(m_digits.count() + SpareDigits, QLatin1Char('0'));
    return {digits.horizontalAdvance(zeros) + labelWidth() + label.horizontalAdvance(unitText()),
            qMax(digits.height(), label.height()) + 2};
}

QRect ZFrequencyDisplay::digitRect(int position, const QSize &size) const
{
    const int width = digitWidth(size);
    int right = size.width() - 2 - UnitDigits * width;
    for (int next = m_digits.lowestPosition() + 1; next <= position; ++next)
        right -= width + (m_digits.hasSeparator(next) ? width / SeparatorsPerDigit : 0);
    return {right - width, 0, width, size.height()};
}

int ZFrequencyDisplay::digitAt(const QPoint &point, const QSize &size) const
{
    for (int position = m_digits.lowestPosition(); position < m_digits.count(); ++position) {
        if (digitRect(position, size).adjusted(1, 1, 0, 0).contains(point))
            return position;
    }
    return NoDigit;
}

const QPixmap &ZFrequencyDisplay::render(const QSize &size, qreal pixelRatio, int highlightedPosition)
{
    // The separators depend on where the leading zeros begin.
    const int blankPosition = m_digits.firstBlankPosition();
    const bool relayout = m_pixmap.size() != size * pixelRatio || blankPosition != m_drawnBlankPosition;
    if (relayout) {
        m_pixmap = QPixmap(size * pixelRatio);
        m_pixmap.setDevicePixelRatio(pixelRatio);
        m_pixmap.fill(style.background);
        m_drawnBlankPosition = blankPosition;
        m_drawnCells = {};
    }

    QPainter painter(&m_pixmap);
    if (relayout)
        drawBackground(painter, size);
    painter.setFont(m_digitFont);
    for (int position = m_digits.lowestPosition(); position < m_digits.count(); ++position) {
        const Cell cell(m_digits.digit(position), position == highlightedPosition);
        if (std::exchange(m_drawnCells[position], cell) != cell)
            drawDigit(painter, digitRect(position, size), cell, position >= blankPosition);
    }
    return m_pixmap;
}

QString ZFrequencyDisplay::unitText() const
{
    return QLatin1String(ZFrequency::suffixForUnit(m_digits.unit()));
}

int ZFrequencyDisplay::labelWidth() const
{
    return QFontMetrics(m_labelFont).horizontalAdvance(style.label);
}

int ZFrequencyDisplay::digitWidth(const QSize &size) const
{
    const int hundredths = 100 * (m_digits.count() + UnitDigits) + 100 * m_digits.separatorCount() / SeparatorsPerDigit;
    return qMax(0, size.width() - labelWidth()) * 100 / hundredths;
}

void ZFrequencyDisplay::drawBackground(QPainter &painter, const QSize &size) const
{
    const int unitWidth = UnitDigits * digitWidth(size);
    painter.setFont(m_labelFont);
    painter.setPen(style.unit);
    painter.drawText(QRect(0, 0, labelWidth(), size.height()), Qt::AlignCenter, style.label);
    painter.drawText(QRect(size.width() - 1 - unitWidth, 0, unitWidth, size.height()), Qt::AlignCenter, unitText());

    painter.setFont(m_digitFont);
    painter.setPen(style.digits);
    const QLocale locale = QLocale::system();
    const int point = m_digits.pointPosition();
    for (int position = point; position < m_digits.firstBlankPosition(); ++position) {
        if (!m_digits.hasSeparator(position))
            continue;
        const QRect digit = digitRect(position, size);
        const QRect slot(digit.right() + 1, 0, digit.width() / SeparatorsPerDigit, size.height());
        painter.drawText(slot, Qt::AlignCenter | Qt::TextDontClip,
                         position == point ? locale.decimalPoint() : locale.groupSeparator());
    }
}

void ZFrequencyDisplay::drawDigit(QPainter &painter, const QRect &rect, const Cell &cell, bool blank) const
{
    const auto [digit, highlighted] = cell;
    // The colours may be translucent, so they must not pile up.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, style.background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (highlighted)
        painter.fillRect(rect, style.highlight);
    painter.setPen(blank ? style.background : style.digits);
    painter.drawText(rect, Qt::AlignCenter, QString::number(digit));
}
