/*
 * Keeps a colour and shows it as the button's icon. Clicks, property writes and clearing all end
 * in setColor(), which replaces the icon and then emits.
 */
#include "gui/widgets/pickers/zcolorselectbutton.h"

#include <QColorDialog>
#include <QPointer>

namespace {

constexpr QSize SwatchSize(16, 16);

} // namespace

ZColorSelectButton::ZColorSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ZColorSelectButton::selectColor);
}

QString ZColorSelectButton::color() const
{
    return m_color.isValid() ? m_color.name() : QString();
}

void ZColorSelectButton::setColor(const QString &name)
{
    m_color = QColor(name);
    QPixmap swatch;
    if (m_color.isValid()) {
        swatch = QPixmap(SwatchSize);
        swatch.fill(m_color);
    }
    // For an invalid colour the pixmap is still null, which removes the icon.
    setIcon(swatch);
    emit colorChanged(name);
}

void ZColorSelectButton::selectColor()
{
    // The dialog runs a nested event loop that this button may not survive, so the pointer is
    // checked before setColor(). Cancelling yields an invalid colour.
    const QPointer<ZColorSelectButton> self(this);
    const QColor chosen = QColorDialog::getColor(m_color, parentWidget());
    if (self && chosen.isValid())
        setColor(chosen.name());
}

#include "moc_zcolorselectbutton.cpp"
