#pragma once

#include "gui/zguiglobal.h"

#include <QToolButton>

/// A tool button that draws no arrow for its menu.
class ZGUI_EXPORT ZToolButton : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
