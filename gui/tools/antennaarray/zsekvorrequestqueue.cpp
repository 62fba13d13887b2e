/*
 * Holds requests in a queue and runs them one by one from the event loop, each followed by the
 * delivery of its answer. Each job shares ownership of the client it was made for, so a replaced
 * client lives until its last job is done.
 */
#include "gui/tools/antennaarray/zsekvorrequestqueue_p.h"

#include <QPointer>

#include <algorithm>

void ZSekVorRequestQueue::setClient(std::unique_ptr<ZSekVorDevice> client)
{
    m_client = std::move(client);
}

void ZSekVorRequestQueue::send(Request request)
{
    enqueue({m_client, std::move(request)});
}

void ZSekVorRequestQueue::selectPort(int port, bool amplifier, std::function<void()> refused)
{
    // Only the last job is replaced. An older selection with another request behind it stays,
    // which keeps the order of the two.
    if (!m_jobs.empty() && m_jobs.back().isSelection && m_jobs.back().client == m_client)
        m_jobs.pop_back();
    const auto taken = std::make_shared<bool>(true);
    enqueue({m_client, [port, amplifier, taken](ZSekVorDevice &array) { *taken = array.activatePort(port, amplifier); },
             [taken, refused = std::move(refused)] {
                 if (!*taken && refused)
                     refused();
             },
             true});
}

bool ZSekVorRequestQueue::hasQueuedSelection() const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(), [](const Job &job) { return job.isSelection; });
}

void ZSekVorRequestQueue::flush()
{
    const QPointer<QObject> self = this;
    while (self && !m_waiting && !m_jobs.empty())
        runNext();
}

void ZSekVorRequestQueue::enqueue(Job job)
{
    // Without a client the job is dropped, and its answer is never delivered.
    if (!job.client)
        return;
    m_jobs.push_back(std::move(job));
    scheduleNext();
}

void ZSekVorRequestQueue::scheduleNext()
{
    QMetaObject::invokeMethod(this, &ZSekVorRequestQueue::runNext, Qt::QueuedConnection);
}

void ZSekVorRequestQueue::runNext()
{
    // flush() may have run jobs whose scheduled calls are still to come; those calls end here, as
    // do calls that arrive during a request.
    if (m_waiting || m_jobs.empty())
        return;
    // Taken out of the queue first, because the request runs the event loop and new jobs may be
    // queued meanwhile.
    const Job job = std::move(m_jobs.front());
    m_jobs.pop_front();

    // The queue itself may be deleted during the request, and then no member may be touched any
    // more.
    const QPointer<QObject> self = this;
    m_waiting = true;
    job.request(*job.client);
    if (!self)
        return;
    m_waiting = false;

    if (m_jobs.empty())
        emit idle();
    else
        scheduleNext();
    // Last, because a receiver may open a message box.
    if (job.deliver && job.client == m_client)
        job.deliver();
}

#include "moc_zsekvorrequestqueue_p.cpp"
