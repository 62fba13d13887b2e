#pragma once

#include "gui/zguiglobal.h"

#include <QLabel>
#include <QPixmap>
#include <QUrl>

/// The maker's logo, which opens the maker's web site when it is clicked.
class ZGUI_EXPORT ZLogoWidget : public QLabel
{
    Q_OBJECT

public:
    explicit ZLogoWidget(QWidget *parent = nullptr);

    QUrl linkTarget() const { return m_linkTarget; }
    /// An empty address means no link. One that leads away from the maker's site removes the maker's logo.
    void setLinkTarget(const QUrl &url);
    void setLinkTarget(const QString &url) { setLinkTarget(QUrl(url)); }

private:
    static QString defaultAddress();

    const QPixmap m_defaultLogo;
    QUrl m_linkTarget;
};

/// The event filter that opens the link of a ZLogoWidget on a left click.
class ZGUI_EXPORT ZLogoClickHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
