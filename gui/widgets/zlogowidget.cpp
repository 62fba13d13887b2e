#include "gui/widgets/zlogowidget.h"

#include <QDesktopServices>
#include <QMouseEvent>

ZLogoWidget::ZLogoWidget(QWidget *parent)
    : QLabel(parent)
    , m_defaultLogo(QStringLiteral(":logos/zorvane-logo.png"))
{
    setPixmap(m_defaultLogo);
    setLinkTarget(defaultAddress());
    setAlignment(Qt::AlignHCenter);
    installEventFilter(new ZLogoClickHandler(this));
}

void ZLogoWidget::setLinkTarget(const QUrl &url)
{
    setCursor(url.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    const bool showsDefaultLogo = pixmap(Qt::ReturnByValue).cacheKey() == m_defaultLogo.cacheKey();
    if (showsDefaultLogo && !url.toString().startsWith(defaultAddress()))
        setPixmap(QPixmap());
    m_linkTarget = url;
}

QString ZLogoWidget::defaultAddress()
{
    //: The maker's web site in this language.
    return tr("https://zorvane.example");
}

bool ZLogoClickHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    const auto *logo = qobject_cast<ZLogoWidget *>(watched);
    if (!logo || logo->linkTarget().isEmpty())
        return false;
    QDesktopServices::openUrl(logo->linkTarget());
    return true;
}

#include "moc_zlogowidget.cpp"
