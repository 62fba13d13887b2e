/*
 * Paints an image over one kind of group box and folds away the contents of another. The two
 * classes are independent of each other.
 */
#include "gui/widgets/zgroupbox.h"

#include <QPainter>

namespace {

/// Leaves out windows, such as the popup of a combo box, with all that is in them.
void setDescendantsVisible(const QWidget *widget, bool visible)
{
    // Going down level by level lets a window be skipped together with its whole subtree.
    const auto children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!child->isWindow()) {
            child->setVisible(visible);
            setDescendantsVisible(child, visible);
        }
    }
}

} // namespace

ZGroupBox::ZGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    // Shows the tool tip even while the window is inactive.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void ZGroupBox::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ZGroupBox::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    if (!m_image.isNull())
        QPainter(this).drawImage(width() - m_image.width(), 0, m_image);
}

ZHidableGroupBox::ZHidableGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    // The base method is not virtual, so a click reaches this class only through the signal.
    connect(this, &QGroupBox::toggled, this, &ZHidableGroupBox::setChecked);
}

void ZHidableGroupBox::setChecked(bool checked)
{
    // A change emits toggled(), which calls this method once more. That inner call finds the state
    // already set and emits nothing, so the recursion ends there.
    QGroupBox::setChecked(checked);
    setDescendantsVisible(this, checked);
    if (checked)
        return;
    // The box has to shrink before its parent can.
    adjustSize();
    if (QWidget *parent = parentWidget())
        parent->resize(parent->width(), 0);
}

#include "moc_zgroupbox.cpp"
