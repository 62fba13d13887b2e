#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QObject>
#include <QThread>

#include <memory>

class ZFtdiChipListPrivate;

/// The attached chips with one of the maker's product ids, each channel on its own and unclassified.
///
/// A scan runs in a thread of its own. The list changes, and emits its signals, in the list's thread.
class ZMARVILOX_EXPORT ZFtdiChipList : public QObject
{
    Q_OBJECT

public:
    explicit ZFtdiChipList(QObject *parent = nullptr);
    ~ZFtdiChipList() override;

    /// The number of the last ZUsbStatus that a scan reported; 0 if there was none.
    int lastError() const;

    int count() const;
    /// \a position must be below count().
    const ZMarviloxChipInformation &at(int position) const;
    const ZMarviloxChipInformation &operator[](int position) const { return at(position); }
    operator QList<ZMarviloxChipInformation>() const;

public slots:
    /// Starts a scan; false while one runs. The old entries stay until started().
    bool fetch();
    /// Waits for the scan to end, running the event loop without user input for the first half of
    /// \a timeout milliseconds. When it returns true, the list is complete.
    bool wait(int timeout = 5000);

signals:
    void started();
    void finished();
    /// The scan goes on with the next chip or product id. \a status is the number of a ZUsbStatus.
    void error(int status);
    void entry(const ZMarviloxChipInformation &chip);

protected:
    ZFtdiChipList(QThread::Priority priority, QObject *parent);

    /// The product ids that a scan covers, in order. Empty, as here, stands for all.
    virtual QList<unsigned> productIds() const;
    /// Whether a chip that was found enters the list, possibly changed. Here every chip does.
    virtual bool accept(ZMarviloxChipInformation &chip);
    /// Ends the scan that is being reported. Chips it has already found still arrive.
    void stopScan();

private:
    void onWorkerStarted();
    void onWorkerFinished();
    void onWorkerError(int status);
    void onWorkerEntry(ZMarviloxChipInformation chip);

    const std::unique_ptr<ZFtdiChipListPrivate> d;
};
