#pragma once

#include "core/types/zgeodata.h"
#include "gui/zguiglobal.h"

#include <QDateTime>
#include <QDialog>

#include <memory>

class QTableWidgetItem;
class ZGpsFileDialogPrivate;
class ZGpsLoggerDevice;

/// Lists the files in a GPS logger's memory, saves them as NMEA text or CSV, has them sent again, and deletes them.
class ZGUI_EXPORT ZGpsFileDialog : public QDialog
{
    Q_OBJECT

public:
    struct GpsFileInfo
    {
        uint id = 0;   ///< 0 for no file.
        int size = -1; ///< In bytes; -1 until the logger has told it.
        QDateTime date;
    };

    explicit ZGpsFileDialog(QWidget *parent = nullptr);
    ~ZGpsFileDialog() override;

    /// The logger is borrowed and may be null. Call reloadFileList() next.
    void setGpsDevice(ZGpsLoggerDevice *logger);

    GpsFileInfo currentFile() const;

    /// A transfer ends when the logger has sent nothing for 5 s. Whether it waits for that now.
    bool isAwaitingSilence() const;
    /// Lets those seconds pass: the transfer ends at the next turn of the event loop, as it would after them. False,
    /// and nothing happens, while no transfer is under way.
    bool endSilence();

public slots:
    void reloadFileList();
    /// Asks for a file name; one that ends in ".csv" gives CSV. The transfer goes on after the call has returned.
    void saveCurrentFile();
    /// Closes the dialog and has the logger deliver the file through its ordinary signals. They come after finished().
    void dumpCurrentFile();
    void deleteCurrentFile();
    void deleteAllFiles();

    /// Does nothing during a transfer, which cannot be cancelled.
    void reject() override;

signals:
    /// All files listed so far have their size and date.
    void fileListFinished();
    /// The page that begins with the id \a next is being asked for.
    void fileListProgress(int next);
    void bytesReceived(int bytes);

protected slots:
    void updateFilelistWidget();
    void processFilelistUpdate(const QList<int> &list, int next);
    void updateFileStats(uint fileId, int size, const QDateTime &date);
    void saveSentence(const QByteArray &sentence, bool fromDevice);
    void saveGpsRecord(const ZGeoData &record);
    void fileEndReached();
    void on_listFiles_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);

protected:
    void changeEvent(QEvent *event) override;

private:
    QString durationText(const GpsFileInfo &file) const;
    bool beginTransfer(const GpsFileInfo &file, const QString &path);
    void reportProgress(int bytes);
    void deleteFiles(const QList<uint> &ids);

    const std::unique_ptr<ZGpsFileDialogPrivate> d;
};
