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
    /// The main title and the subtitle, also when the bar is too narrow to show them in full.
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onCloseButtonClicked();
    void updateLabel();
    void showTitle();

    const std::unique_ptr<Ui_ZTitlebar> m_ui;
    QString m_mainTitle;
    QString m_subTitle;
    QString m_fullTitle;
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
