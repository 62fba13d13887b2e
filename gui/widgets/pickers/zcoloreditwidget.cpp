/*
 * Draws a colour as a small pixmap and as text, and combines both with a button into an editor
 * row. Whatever changes the colour goes through setValue(), which redraws the row but emits
 * nothing; valueChanged() comes from the dialog path in buttonClicked() alone. The button holds
 * the focus for the whole row, so its key events are filtered here.
 */
#include "gui/widgets/pickers/zcoloreditwidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace {

constexpr int SwatchSide = 16;
constexpr int ButtonWidth = 20;
constexpr int LeadingMargin = 4;
constexpr int Opaque = 255;

// The type is tested before the cast, because only key events are QKeyEvent objects. Releases
// count as well as presses, so the button sees neither half of the stroke.
bool endsEditing(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QPixmap brushValuePixmap(const QBrush &brush)
{
    QImage image(SwatchSide, SwatchSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), brush);
    // The core starts at 16 / 4 = 4 and is 8 pixels wide, so a brush with alpha 128 keeps a
    // translucent frame of 4 pixels around it.
    if (QColor color = brush.color(); color.alpha() != Opaque) {
        color.setAlpha(Opaque);
        QBrush core = brush;
        core.setColor(color);
        painter.fillRect(SwatchSide / 4, SwatchSide / 4, SwatchSide / 2, SwatchSide / 2, core);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QString colorValueText(const QColor &color)
{
    return QCoreApplication::translate("QtPropertyBrowserUtils", "[%1, %2, %3] (%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

ZColorEditWidget::ZColorEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_swatch(new QLabel(this))
    , m_text(new QLabel(this))
    , m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    if (QApplication::isLeftToRight())
        layout->setContentsMargins(LeadingMargin, 0, 0, 0);
    else
        layout->setContentsMargins(0, 0, LeadingMargin, 0);
    layout->addWidget(m_swatch);
    layout->addWidget(m_text);
    layout->addStretch();
    layout->addWidget(m_button);

    m_button->setText(tr("..."));
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_button->setFixedWidth(ButtonWidth);
    m_button->installEventFilter(this);
    setFocusProxy(m_button);
    setFocusPolicy(m_button->focusPolicy());
    connect(m_button, &QToolButton::clicked, this, &ZColorEditWidget::buttonClicked);

    showValue();
}

bool ZColorEditWidget::eventFilter(QObject *watched, QEvent *event)
{
    // These keys belong to the surrounding item view or dialog.
    if (watched == m_button && endsEditing(event)) {
        // Returning true keeps the key from the button; ignoring the event lets it travel on to
        // the parent widget.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZColorEditWidget::setValue(const QColor &value)
{
    if (value == m_color)
        return;
    m_color = value;
    showValue();
}

void ZColorEditWidget::buttonClicked()
{
    // exec() runs a nested event loop in which this widget can be destroyed along with its child
    // dialog. The guarded pointer then becomes null, and no member may be touched.
    const QPointer<QColorDialog> dialog = new QColorDialog(this);
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    dialog->setCurrentColor(QColor::fromRgba(m_color.rgba()));
    dialog->exec();
    if (!dialog)
        return; // An item view has closed this editor meanwhile.

    const QColor chosen = dialog->selectedColor();
    delete dialog;
    // Compared as 8-bit RGBA, because QColor's own comparison also tells colour models apart.
    if (chosen.isValid() && chosen.rgba() != m_color.rgba()) {
        setValue(chosen);
        emit valueChanged(chosen);
    }
}

void ZColorEditWidget::showValue()
{
    m_swatch->setPixmap(brushValuePixmap(m_color));
    m_text->setText(colorValueText(m_color));
}

#include "moc_zcoloreditwidget.cpp"
