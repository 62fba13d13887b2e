#pragma once

#include "core/device/zmarviloxinterface.h"
#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class Ui_ZMarviloxFilesystemDialog;
class ZMarviloxFileTreeWidget;

/// Lets the user tick files of an analyser, other than its firmware files. Give the tree the index of the user's files.
class ZGUI_EXPORT ZMarviloxFilesystemDialog : public QDialog, public ZMarviloxInterface
{
    Q_OBJECT

public:
    explicit ZMarviloxFilesystemDialog(QWidget *parent = nullptr);
    ~ZMarviloxFilesystemDialog() override;

    /// In the order of the tree, each id once.
    QList<ushort> selectedFileIds() const;
    ZMarviloxFileTreeWidget *fileTreeWidget() const;

protected:
    /// The choice does not depend on the device.
    void deviceChanged(ZMarviloxDevice *, ZMarviloxDevice *) override { }

private:
    const std::unique_ptr<Ui_ZMarviloxFilesystemDialog> m_ui;
};
