#pragma once

#include "gui/zguiglobal.h"

#include <QLabel>

#include <functional>

class QAbstractItemView;

/// A short line in the middle of an area while the area has nothing to show, such as a list without rows: what is
/// missing, or what to do. It covers the area, lets the mouse through to it, and follows its size.
class ZGUI_EXPORT ZEmptyHint : public QLabel
{
    Q_OBJECT

public:
    /// A child of \a area, or of its viewport for a scroll area, shown while \a isEmpty returns true. It asks again
    /// after children of the area have come or gone, and on refresh().
    ZEmptyHint(QWidget *area, std::function<bool()> isEmpty, const QString &text = QString());
    /// Shown while the model of \a view has no rows. The view keeps its model.
    static ZEmptyHint *forView(QAbstractItemView *view, const QString &text = QString());

public slots:
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_area;
    const std::function<bool()> m_isEmpty;
};
