#pragma once

#include "gui/tools/protocol/zusbcapture.h"
#include "gui/zguiglobal.h"

#include <QDialog>
#include <QIODevice>

#include <memory>

class QLineEdit;
class QTextBrowser;
class ZMarviloxProtocolDialogPrivate;

/// A developer's window that shows the two capture files of a USB connection side by side, frame by frame.
/// A click on the number of a frame scrolls the other side to the frame of the same kind and number. Enter in a path
/// field opens the file named there; a file that cannot be read, or holds no capture, is reported and shows nothing.
class ZGUI_EXPORT ZMarviloxProtocolDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZMarviloxProtocolDialog(QWidget *parent = nullptr);
    ~ZMarviloxProtocolDialog() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonInputFile_clicked();
    void on_buttonOutputFile_clicked();
    void on_buttonShowInputHTML_clicked();
    void on_buttonShowOutputHTML_clicked();
    void onAnchorClicked(const QUrl &url);

private:
    /// \a mode is WriteOnly for what the computer wrote, and anything else for what it read.
    void openFile(const QString &title, QLineEdit *fileWidget, QTextBrowser *widget, QIODevice::OpenMode mode);
    /// Decodes the file at \a path, and shows its path in \a fileWidget. Otherwise tells why not, shows nothing
    /// decoded and gives false.
    bool loadFile(const QString &path, QLineEdit *fileWidget, QTextBrowser *widget, QIODevice::OpenMode mode);
    static void processData(const QByteArray &data, const ZUsbCapture::Table &table, QTextBrowser *widget,
                            bool includeData = true);
    void showSource(const QTextBrowser *widget);

    const std::unique_ptr<ZMarviloxProtocolDialogPrivate> d;
};
