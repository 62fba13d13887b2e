#pragma once

#include "data/channels/zchannelinfo.h"
#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class Ui_ZChannelGroupDialog;

/// Edits the auto-channel definitions of one entry of a channel plan, one to a row.
class ZGUI_EXPORT ZChannelGroupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZChannelGroupDialog(QWidget *parent = nullptr);
    ~ZChannelGroupDialog() override;

    /// A missing key is shown with a default value.
    void setChannelGroups(const QList<ZChannelInfo::Definition> &groups);
    /// The rows that are not empty, each with all keys but the colour. Frequencies are the texts of their cells; a
    /// count or number that is no whole number is 0.
    QList<ZChannelInfo::Definition> channelGroups() const;

public slots:
    void accept() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonDeleteGroup_clicked();

private:
    const std::unique_ptr<Ui_ZChannelGroupDialog> m_ui;
};
