#pragma once

#include "gui/zguiglobal.h"

#include <QFrame>
#include <QIcon>

#include <memory>

class Ui_ZTitlebar;

/// A slim title bar for a widget: an icon, a title with subtitle, and a close button.
class ZGUI_EXPORT ZTitlebar : public QFrame
{
    Q_OBJECT

public:
    ZTitlebar(QWidget *widget, const QString &title, QWidget *parent = nullptr);
    ~ZTitlebar() override;

    /// A new frame without parent that owns \a widget and shows it under a title bar. The close button closes both.
    static QFrame *createContainer(QWidget *widget, const QString &title, const QIcon &icon = QIcon());

    /// The close button hides \a widget and a click on the bar focuses it. Without one, the button emits
    /// closeButtonClicked(). Ends all earlier connections of activated().
    void setWidget(QWidget *widget);
    /// A null icon takes no room.
    void setIcon(const QIcon &icon);

    QString mainTitle() const { return m_mainTitle; }
    QString subTitle() const { return m_subTitle; }
    /// The main title, with the subtitle after " - ". Where it does not fit, the bar shows its beginning and "…", and
    /// the whole of it as tool tip.
    QString fullTitle() const;

public slots:
    void setMainTitle(const QString &mainTitle);
    void setSubTitle(const QString &subTitle);
    /// An inactive title is greyed.
    void setActive(bool active);

signals:
    void closeButtonClicked();
    void activated();

protected:
    void retranslate();
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onCloseButtonClicked();
    void updateLabel();

    const std::unique_ptr<Ui_ZTitlebar> m_ui;
    QString m_mainTitle;
    QString m_subTitle;
};

/// The title bar of a dock widget, showing its window title.
class ZGUI_EXPORT ZDockWidgetTitlebar : public ZTitlebar
{
    Q_OBJECT

public:
    /// \a parent is the dock widget and must not be null.
    explicit ZDockWidgetTitlebar(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void takeDockTitle();
};
