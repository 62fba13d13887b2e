#include "gui/widgets/ztitlebar.h"
#include "ui_ztitlebar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int BarHeight = 25;

} // namespace

ZTitlebar::ZTitlebar(QWidget *widget, const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui_ZTitlebar>())
{
    m_ui->setupUi(this);
    // A long title is shortened to the width there is, rather than cut off at both ends.
    m_ui->labelTitle->setMinimumWidth(1);
    setWidget(widget);
    setMainTitle(title);
    m_ui->buttonExperience->hide();
    setMinimumHeight(BarHeight);
    m_ui->buttonExperience->setMinimumHeight(BarHeight);
    m_ui->buttonClose->setMinimumHeight(BarHeight);
}

ZTitlebar::~ZTitlebar() = default;

QFrame *ZTitlebar::createContainer(QWidget *widget, const QString &title, const QIcon &icon)
{
    auto *container = new QFrame;
    container->setObjectName(QStringLiteral("TitlebarContainer"));

    auto *titlebar = new ZTitlebar(widget, title, container);
    titlebar->setIcon(icon);
    connect(titlebar->m_ui->buttonClose, &QToolButton::clicked, widget, &QWidget::close);
    connect(titlebar->m_ui->buttonClose, &QToolButton::clicked, container, &QWidget::close);

    auto *layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins({});
    layout->addWidget(titlebar);
    layout->addWidget(widget);
    return container;
}

void ZTitlebar::setWidget(QWidget *widget)
{
    disconnect(m_ui->buttonClose, &QToolButton::clicked, nullptr, nullptr);
    disconnect(this, &ZTitlebar::activated, nullptr, nullptr);
    if (widget) {
        connect(m_ui->buttonClose, &QToolButton::clicked, widget, &QWidget::hide);
        connect(this, &ZTitlebar::activated, widget, qOverload<>(&QWidget::setFocus));
    } else {
        connect(m_ui->buttonClose, &QToolButton::clicked, this, &ZTitlebar::onCloseButtonClicked);
    }
}

void ZTitlebar::setIcon(const QIcon &icon)
{
    if (!icon.isNull()) {
        const QSize size(minimumHeight(), minimumHeight());
        m_ui->labelIcon->setMinimumSize(size);
        m_ui->labelIcon->setPixmap(icon.pixmap(size));
        m_ui->labelIcon->adjustSize();
    }
    m_ui->labelIcon->setHidden(icon.isNull());
}

QString ZTitlebar::fullTitle() const
{
    return m_subTitle.isEmpty() ? m_mainTitle : QStringLiteral("%1 - %2").arg(m_mainTitle, m_subTitle);
}

void ZTitlebar::setMainTitle(const QString &mainTitle)
{
    m_mainTitle = mainTitle;
    updateLabel();
}

void ZTitlebar::setSubTitle(const QString &subTitle)
{
    m_subTitle = subTitle;
    updateLabel();
}

void ZTitlebar::setActive(bool active)
{
    m_ui->labelTitle->setEnabled(active);
}

void ZTitlebar::retranslate()
{
    m_ui->retranslateUi(this);
}

void ZTitlebar::mouseReleaseEvent(QMouseEvent *event)
{
    // A dock widget can only be dragged while its title bar passes the mouse events on.
    event->ignore();
    if (event->button() == Qt::LeftButton)
        emit activated();
}

void ZTitlebar::onCloseButtonClicked()
{
    emit closeButtonClicked();
}

void ZTitlebar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateLabel();
}

void ZTitlebar::updateLabel()
{
    QLabel *label = m_ui->labelTitle;
    const QString title = fullTitle();
    const QString shown = label->fontMetrics().elidedText(title, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == title ? QString() : title);
}

ZDockWidgetTitlebar::ZDockWidgetTitlebar(QWidget *parent)
    : ZTitlebar(parent, QString(), parent)
{
    takeDockTitle();
}

void ZDockWidgetTitlebar::changeEvent(QEvent *event)
{
    ZTitlebar::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) {
        setMainTitle(windowTitle());
    } else if (event->type() == QEvent::LanguageChange) {
        retranslate();
        takeDockTitle();
    }
}

void ZDockWidgetTitlebar::takeDockTitle()
{
    const QString title = parentWidget()->windowTitle();
    setMainTitle(title);
    setWindowTitle(fullTitle());
    // The new window title has come back as the main title, subtitle included.
    setMainTitle(title);
}

#include "moc_ztitlebar.cpp"
