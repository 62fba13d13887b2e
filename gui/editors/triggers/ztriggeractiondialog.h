#pragma once

#include "core/processing/triggers/ztriggeraction.h"
#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class Ui_ZTriggerActionDialog;

/// Asks for one trigger action: its type and its argument. It starts with a command, and checks nothing.
class ZGUI_EXPORT ZTriggerActionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZTriggerActionDialog(QWidget *parent = nullptr);
    ~ZTriggerActionDialog() override;

    /// Shows the type and the data of \a action, which is never changed.
    void setAction(const ZTriggerAction &action);
    /// A new action for each call.
    ZTriggerAction action() const;

private slots:
    void on_comboType_currentIndexChanged(int index);
    void on_buttonArgument_clicked();

private:
    void makeRoomForTexts();

    const std::unique_ptr<Ui_ZTriggerActionDialog> m_ui;
};
