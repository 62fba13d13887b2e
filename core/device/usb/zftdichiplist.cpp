#include "core/device/usb/zftdichiplist.h"

#include "core/device/usb/zftdichiplistworker_p.h"
#include "core/util/zwait.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

class ZFtdiChipListPrivate
{
public:
    QThread::Priority priority = QThread::InheritPriority;
    int lastError = 0;
    QList<ZMarviloxChipInformation> entries;
    /// The scans whose end has not been reported. A new one can start before the results of the
    /// last have been delivered.
    std::atomic<int> openScans{0};
    QMutex mutex;
    ZFtdiChipListWorker worker;
};

ZFtdiChipList::ZFtdiChipList(QObject *parent)
    : ZFtdiChipList(QThread::HighPriority, parent)
{
}

ZFtdiChipList::ZFtdiChipList(QThread::Priority priority, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZFtdiChipListPrivate>())
{
    d->priority = priority;
    connect(&d->worker, &QThread::started, this, &ZFtdiChipList::onWorkerStarted, Qt::QueuedConnection);
    connect(&d->worker, &QThread::finished, this, &ZFtdiChipList::onWorkerFinished, Qt::QueuedConnection);
    connect(&d->worker, &ZFtdiChipListWorker::error, this, &ZFtdiChipList::onWorkerError, Qt::QueuedConnection);
    connect(&d->worker, &ZFtdiChipListWorker::entry, this, &ZFtdiChipList::onWorkerEntry, Qt::QueuedConnection);
}

ZFtdiChipList::~ZFtdiChipList() = default;

int ZFtdiChipList::lastError() const
{
    return d->lastError;
}

int ZFtdiChipList::count() const
{
    return d->entries.size();
}

const ZMarviloxChipInformation &ZFtdiChipList::at(int position) const
{
    return d->entries.at(position);
}

ZFtdiChipList::operator QList<ZMarviloxChipInformation>() const
{
    return d->entries;
}

bool ZFtdiChipList::fetch()
{
    const QMutexLocker lock(&d->mutex);
    if (!d->worker.startScan(productIds(), d->priority))
        return false;
    ++d->openScans;
    return true;
}

bool ZFtdiChipList::wait(int timeout)
{
    const int half = qMax(timeout / 2, 0);
    const QPointer<ZFtdiChipList> alive(this);
    ZWait::until(
        this, &ZFtdiChipList::finished, [&] { return !alive || d->openScans == 0; }, half,
        QEventLoop::ExcludeUserInputEvents);
    if (!alive || !d->worker.wait(static_cast<unsigned long>(half)))
        return false;

    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return true;
}

QList<unsigned> ZFtdiChipList::productIds() const
{
    return {};
}

bool ZFtdiChipList::accept(ZMarviloxChipInformation &)
{
    return true;
}

void ZFtdiChipList::stopScan()
{
    if (d->openScans == 1)
        d->worker.stopScan();
}

void ZFtdiChipList::onWorkerStarted()
{
    d->entries.clear();
    emit started();
}

void ZFtdiChipList::onWorkerFinished()
{
    --d->openScans;
    emit finished();
}

void ZFtdiChipList::onWorkerError(int status)
{
    d->lastError = status;
    emit error(status);
}

void ZFtdiChipList::onWorkerEntry(ZMarviloxChipInformation chip)
{
    if (!accept(chip))
        return;
    d->entries.append(chip);
    emit entry(chip);
}

#include "moc_zftdichiplist.cpp"
