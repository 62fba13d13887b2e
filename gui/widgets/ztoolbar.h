#pragma once

#include "gui/zguiglobal.h"

#include <QToolBar>

#include <memory>

class QMenu;
class ZToolBarPrivate;

/// A tool bar whose context menu chooses its side of the main window, the text position and the icon size.
class ZGUI_EXPORT ZToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ZToolBar(QWidget *parent = nullptr);
    ~ZToolBar() override;

    /// The menu, brought up to date. The tool bar owns it.
    QMenu *contextMenu();

    QAction *createCheckableAction(const QString &text, QMenu *menu);

private:
    void popupContextMenu(const QPoint &position);
    void changedOrientation(QAction *action);
    void changedButtonStyle(QAction *action);
    void changedIconSize(QAction *action);

    const std::unique_ptr<ZToolBarPrivate> d;
};
