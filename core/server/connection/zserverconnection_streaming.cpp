// What a connection does with the measurements of the server's processor: send them, and record them on request.

#include "core/server/connection/zserverconnection_p.h"

#include "core/recording/ztdrrecorderbackend.h"
#include "core/server/ztcpserver.h"

#include <QLocale>

void ZServerConnectionPrivate::followProcessor()
{
    processorConnections.clear();
    if (!processor || !link.socket() || link.hasEnded())
        return;
    processorConnections << QObject::connect(processor, &ZSweepProcessor::sweepFinished, q,
                                             &ZServerConnection::sweepEnd)
                         << QObject::connect(processor, &ZSweepProcessor::gpsData, q, &ZServerConnection::gpsData)
                         << QObject::connect(processor, &ZSweepProcessor::boundaryChanged, q,
                                             &ZServerConnection::boundaryChanged);
}

bool ZServerConnectionPrivate::takesMeasurements() const
{
    return q->isLoggedIn() && !link.isCongested();
}

void ZServerConnection::sweepEnd(ZSweep & /*sweep*/)
{
    // The server has the text of this sweep, which is the same for all clients.
    if (d->takesMeasurements())
        d->send(d->server->sweepPackage());
}

void ZServerConnection::gpsData(const ZGeoData &geo)
{
    if (d->takesMeasurements())
        write(ZTcpProtocols::gpsDataPackage(indexOfSingleDevice(), geo, QLatin1String(ZTcpPackage::DataVersion)));
}

void ZServerConnection::boundaryChanged()
{
    if (d->recorder.isStarted()) {
        d->closeRecording();
        if (isLoggedIn())
            d->answer(QStringLiteral("SweepProcessor Boundary Changed: current Recording will be STOPPED!"));
    }
    d->server->triggerDeviceSetup();
}

/// Records into the working directory. Returns \a enable, whatever the outcome; a failure goes to the error log.
bool ZServerConnection::startRecording(bool enable)
{
    if (!enable) {
        d->closeRecording();
    } else if (!d->recorder.isStarted()) {
        const QString now =
            QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy.MM.ddThh:mm:ss.zzz"));
        d->recorder.setBackend(new ZTdrRecorderBackend(QStringLiteral("%1_recorded.tdr").arg(now)));
        d->recorder.setProcessor(d->processor);
        d->recorder.start();
    }
    return enable;
}

void ZServerConnectionPrivate::closeRecording()
{
    // Unbinding stops the recorder, and without a back end it counts as stopped even if that has failed.
    recorder.setProcessor(nullptr);
    recorder.setBackend(nullptr);
}
