#pragma once

#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class ZChannelInfo;
class ZChannelInfoEditDialogPrivate;

/// Edits one entry of a channel plan: its name, range, category, colour and channel groups. The entry changes only
/// through updateChannelInfo().
class ZGUI_EXPORT ZChannelInfoEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZChannelInfoEditDialog(QWidget *parent = nullptr);
    ~ZChannelInfoEditDialog() override;

    /// Shows the values of \a info. Null gives an empty, disabled form.
    void setChannelInfoData(const ZChannelInfo *info);
    /// Writes the values into \a info, unless that is null. What the user has not changed is written exactly as it was
    /// given, also where the form cannot show it: 50 Hz, or the category Direction.
    void updateChannelInfo(ZChannelInfo *info);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonEditChannels_clicked();

private:
    const std::unique_ptr<ZChannelInfoEditDialogPrivate> d;
};
