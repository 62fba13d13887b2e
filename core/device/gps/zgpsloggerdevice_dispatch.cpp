// What the logger does with a received sentence.

#include "core/device/gps/zgpsloggerdevice_p.h"
#include "core/device/gps/znmeasentence_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QPointer>

namespace {

// Two letters for the talker and three for the kind of sentence, as in GPGSV.
constexpr int NmeaTypeLength = 5;

} // namespace

void ZGpsLoggerDevicePrivate::handleSentence(const QByteArray &received)
{
    // Any slot may delete the logger.
    const QPointer<ZGpsLoggerDevice> logger = q;
    emit q->sentenceTransmitted(received, true);
    // In passthrough mode the sentence does not count as an answer either, so responding stays as
    // it is.
    if (!logger || passthrough)
        return;

    // The parsers get the sentence without spaces; the signal above has passed on the bytes as
    // received.
    const QByteArray sentence = QByteArray(received).replace(' ', "");
    const int result = dispatch(sentence);
    if (!logger)
        return;
    if (result >= 0) {
        responding = true;
        return;
    }

    qCDebug(lcGps, "error while parsing %s: %d", sentence.constData(), result);
    emit q->error(ZGpsLoggerDevice::tr("error while parsing %1: %2; discarding %3 bytes")
                      .arg(QString::fromLatin1(sentence), QString::number(result), QString::number(received.size())));
}

int ZGpsLoggerDevicePrivate::dispatch(const QByteArray &sentence)
{
    // "$PZVN,VAR,ACCRANGE,4" gives the type PZVN and the subtype VAR. Splitting yields at least
    // one field, so first() is valid even for an empty sentence.
    const QList<QByteArray> fields = sentence.mid(1).split(ZNmea::FieldSeparator);
    const QByteArray &type = fields.first();
    if (type == "GPRMC")
        return completeRecord(&ZGpsLoggerDevice::parseSentenceRMC, sentence);
    if (type == "GPGGA")
        return completeRecord(&ZGpsLoggerDevice::parseSentenceGGA, sentence);
    if (type == "PZVN") {
        // With just two fields the subtype would be the last one and still carry the line end, so
        // it could not match.
        const bool hasSubtype = fields.size() > 2;
        if (hasSubtype)
            return dispatchProprietary(fields.at(1), sentence);
        emit q->error(ZGpsLoggerDevice::tr("found PZVN sentence without subtype"));
    } else if (!type.startsWith("GP") || type.size() != NmeaTypeLength) {
        // Other five-letter GP sentences skip this message but are rejected below all the same.
        qCDebug(lcGps, "unknown sentence type: %s", type.constData());
    }
    return ZGpsLoggerDevice::WrongSentenceType;
}

int ZGpsLoggerDevicePrivate::dispatchProprietary(const QByteArray &subtype, const QByteArray &sentence)
{
    if (subtype == "DATA")
        return updateSensors(sentence);
    if (subtype == "ID")
        return ZGpsLoggerDevice::parseSentenceID(sentence, &hardwareVersion, &firmwareVersion, &protocolVersion);
    if (subtype == "FILELIST")
        return q->parseSentenceFILELIST(sentence);
    if (subtype == "FILE")
        return q->parseSentenceFILESTAT(sentence);
    if (subtype == "VAR")
        return q->parseSentenceVAR(sentence);
    // The negative result means that an ERROR sentence does not make the logger count as
    // responding.
    if (subtype == "ERROR")
        emit q->error(QString::fromLatin1(sentence));
    return ZGpsLoggerDevice::WrongSentenceType;
}

int ZGpsLoggerDevicePrivate::completeRecord(RecordParser parse, const QByteArray &sentence)
{
    QMutexLocker locker(&recordMutex);
    const int result = parse(sentence, &currentRecord);
    // A rejected sentence leaves the last record and its time untouched and emits no
    // gpsRecordRead().
    if (result < 0)
        return result;

    const ZGeoData record = currentRecord;
    lastRecord = record;
    lastPositionTime = QDateTime::currentDateTimeUtc();
    // Clears the flags alone: values such as the position carry over into the next record, where
    // an empty field keeps them. The copy for the signal was taken before and still has its flags.
    currentRecord.flags = 0;
    locker.unlock();

    emit q->gpsRecordRead(record);
    return result;
}

int ZGpsLoggerDevicePrivate::updateSensors(const QByteArray &sentence)
{
    QMutexLocker locker(&recordMutex);
    const int result = ZGpsLoggerDevice::parseSentenceDATA(sentence, &currentRecord);
    // The flags are not cleared here, so those of several sensor sentences add up until
    // completeRecord() hands them out with the next position.
    const ZGeoData record = currentRecord;
    locker.unlock();

    emit q->sensorDataUpdate(record);
    return result;
}
