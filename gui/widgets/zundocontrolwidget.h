#pragma once

#include "gui/widgets/zcontrollerwidget.h"

#include <memory>

class Ui_ZUndoControlWidget;

/// The panel that shows a QUndoStack as a history to step through, with a button that empties it.
class ZGUI_EXPORT ZUndoControlWidget : public ZControllerWidget
{
    Q_OBJECT

public:
    explicit ZUndoControlWidget(QWidget *parent = nullptr);
    ~ZUndoControlWidget() override;

    bool canControl(QObject *object) const override;
    bool setTarget(QObject *object) override;
    QObject *target() const override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonCleanStack_clicked();

private:
    const std::unique_ptr<Ui_ZUndoControlWidget> m_ui;
};
