/*
 * Runs a GPS logger over a USB chip, a file or another I/O device. A reader thread cuts the input
 * into sentences: those of a chip or stream arrive as posted events, which event() passes to
 * handleSentence() in the object's thread, while those of a file are collected and handed over in
 * a loop by replayFile(). Commands leave through sendCommand(), writeSentence() and write(), which
 * shares a mutex with the reader. Slots run during signals and waits and may delete the logger, so
 * code that goes on afterwards checks a QPointer before it touches members.
 */
#include "core/device/gps/zgpsloggerdevice.h"

#include "core/device/gps/zgpsloggerdevice_p.h"
#include "core/device/gps/znmeasentence_p.h"
#include "core/device/usb/zftdichip.h"
#include "core/device/zmakerconstants.h"
#include "core/util/zwait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>

// The numbers are assigned at run time, so they cannot be case labels; event() compares them one
// by one.
const QEvent::Type ZGpsSentenceEventType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type ZGpsErrorEventType = QEvent::Type(QEvent::registerEventType());

namespace {

constexpr unsigned UsbTransferSize = 1024;
constexpr unsigned BaudRate = 625'000;
constexpr quint8 DataBits = 8;

constexpr int ParameterTimeoutMs = 100;

void registerMetaTypes()
{
    qRegisterMetaType<ZGpsLoggerSetting>();
    qRegisterMetaType<ZGpsLoggerDevice *>();
    qRegisterMetaType<QList<int>>();
}
// Runs when the library or program is loaded, so queued connections can carry these types before
// the first logger exists.
Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)

ZMarviloxChipInformation chiplessInformation()
{
    ZMarviloxChipInformation info;
    info.serial = QStringLiteral("00000");
    info.description = QStringLiteral("GPS Logger");
    info.vendorId = MakerConstants::UsbVendorId;
    info.productId = MakerConstants::GpsLoggerPid;
    info.kind = ZMarviloxChipInformation::GpsLogger;
    return info;
}

} // namespace

// The reader takes the address of ioMutex and is therefore declared after it: members are built in
// order of declaration and destroyed in reverse, so the mutex outlives the reader.
ZGpsLoggerDevicePrivate::ZGpsLoggerDevicePrivate(ZGpsLoggerDevice *q, QIODevice *io,
                                                 const ZMarviloxChipInformation &chipInfo)
    : q(q)
    , io(io)
    , chipInfo(chipInfo)
    , reader(q, io, &ioMutex)
{
    if (!io->parent())
        io->setParent(q);
}

QFile *ZGpsLoggerDevicePrivate::file() const
{
    return qobject_cast<QFile *>(io);
}

ZFtdiChip *ZGpsLoggerDevicePrivate::chip() const
{
    return qobject_cast<ZFtdiChip *>(io);
}

bool ZGpsLoggerDevicePrivate::initChip()
{
    if (!configureChip()) {
        emit q->error(ZGpsLoggerDevice::tr("initialization error"));
        return false;
    }

    q->stopLogging();
    q->setStreaming(false);
    reader.stop();
    // Reading has to start before the queries below, or nothing would receive their answers.
    reader.startReading(QThread::HighPriority);
    sendCommand("ID");

    const QPointer<ZGpsLoggerDevice> logger = q;
    // Each query waits up to 100 ms and the position up to 500 ms, so a silent logger holds up
    // this call for about 900 ms.
    for (const ZGpsLoggerSetting key : {ZGpsLoggerSetting::FILTERDIV, ZGpsLoggerSetting::FILTERFREQ,
                                        ZGpsLoggerSetting::ACCRANGE, ZGpsLoggerSetting::DATARATE}) {
        if (logger)
            logger->setParameter(key, ZGpsLoggerDevice::UnknownParameter);
    }
    if (logger)
        logger->readCurrentPosition();
    // handleSentence() sets responding on the first sentence that a parser accepts, whichever it
    // is. The pointer is tested first because the member is gone with the logger.
    return logger && responding;
}

bool ZGpsLoggerDevicePrivate::configureChip()
{
    ZFtdiChip *const usb = chip();
    // The &= does not short-circuit: the later steps run even if one fails, and a single failure
    // makes the result false.
    bool ok = usb->open(QIODevice::ReadWrite);
    ok &= usb->setUSBParameters(UsbTransferSize, UsbTransferSize);
    ok &= usb->setDataCharacteristics(DataBits, ZUsb::TwoStopBits, ZUsb::NoParity);
    ok &= usb->setFlowControl(ZUsb::NoFlowControl, 0, 0);
    ok &= usb->getDeviceInfo(&chipInfo);
    ok &= usb->setBaudRate(BaudRate);
    return ok;
}

bool ZGpsLoggerDevicePrivate::initSource()
{
    // A stream that is already being read just goes on. A file is read again on each call.
    if (reader.isReading() && !file())
        return true;
    reader.stop();

    if (!io->isOpen() && !io->open(QIODevice::ReadOnly))
        return false;
    // A file that was read to its end is rewound; one that is not at its end is read from its
    // current position.
    if (file() && io->atEnd())
        io->seek(0);
    reader.startReading(QThread::LowPriority);
    return true;
}

bool ZGpsLoggerDevicePrivate::replayFile()
{
    streaming = reader.isReading() || initSource();
    const QList<QByteArray> sentences = reader.fileSentences();
    if (sentences.isEmpty())
        return streaming;

    const QPointer<ZGpsLoggerDevice> logger = q;
    for (const QByteArray &sentence : sentences) {
        // A slot called for the previous sentence may have switched the stream off.
        if (!streaming)
            break;
        handleSentence(sentence);
        if (logger && replayDelayUs > 0) {
            QThread::usleep(replayDelayUs);
            QCoreApplication::processEvents();
        }
        // The list is a local copy, but streaming belongs to the deleted logger, so return before
        // writing to it.
        if (!logger)
            return false;
    }
    streaming = false;
    return false;
}

void ZGpsLoggerDevicePrivate::write(const QByteArray &bytes)
{
    const QMutexLocker locker(&ioMutex);
    if (io->isWritable())
        io->write(bytes);
}

void ZGpsLoggerDevicePrivate::sendCommand(const QByteArray &command)
{
    // sendCommand("ID") sends "$PZVN,ID" and the line end, without a checksum. Going through
    // writeSentence() also reports the command by sentenceTransmitted().
    q->writeSentence("$PZVN," + command + ZNmea::LineEnd);
}

void ZGpsLoggerDevicePrivate::post(const QByteArray &sentence)
{
    // The event queue takes ownership of the event. The sentence is handled once the event loop
    // runs, not within this call.
    QCoreApplication::postEvent(q, new ZGpsLoggerDevice::SentenceEvent(sentence));
}

bool ZGpsLoggerDevicePrivate::isParameterKnown(ZGpsLoggerSetting key) const
{
    return q->parameterValue(key).toInt() != ZGpsLoggerDevice::UnknownParameter;
}

ZGpsLoggerDevice::ZGpsLoggerDevice(QObject *parent, QIODevice *io)
    : QObject(parent)
    , d(std::make_unique<ZGpsLoggerDevicePrivate>(this, io ? io : new QBuffer(this), chiplessInformation()))
{
}

ZGpsLoggerDevice::ZGpsLoggerDevice(const ZMarviloxChipInformation &chip, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZGpsLoggerDevicePrivate>(this, new ZFtdiChip(chip.index, chip.vendorId, chip.productId, this),
                                                  chip))
{
}

ZGpsLoggerDevice::~ZGpsLoggerDevice()
{
    // Asking the reader to stop first lets it wind down while the stop command is written. The
    // device is closed last, because the command still needs it and the thread may use it until
    // stop() returns.
    d->reader.requestStop();
    setStreaming(false);
    d->reader.stop();
    d->io->close();
}

bool ZGpsLoggerDevice::init()
{
    return ioIsFtdi() ? d->initChip() : d->initSource();
}

bool ZGpsLoggerDevice::ioIsFile() const
{
    return d->file() != nullptr;
}

bool ZGpsLoggerDevice::ioIsFtdi() const
{
    return d->chip() != nullptr;
}

bool ZGpsLoggerDevice::isStreaming() const
{
    return d->streaming;
}

bool ZGpsLoggerDevice::passthroughMode() const
{
    return d->passthrough;
}

ZMarviloxChipInformation ZGpsLoggerDevice::chipinfo() const
{
    return d->chipInfo;
}

ZGeoData ZGpsLoggerDevice::lastRecord() const
{
    const QMutexLocker locker(&d->recordMutex);
    return d->lastRecord;
}

int ZGpsLoggerDevice::hardwareVersion() const
{
    return d->hardwareVersion;
}

int ZGpsLoggerDevice::firmwareVersion() const
{
    return d->firmwareVersion;
}

int ZGpsLoggerDevice::protocolVersion() const
{
    return d->protocolVersion;
}

void ZGpsLoggerDevice::setParameter(ZGpsLoggerSetting key, const QVariant &value)
{
    const QByteArray name = parameterKey(key);
    if (name.isEmpty())
        return;

    // A value that does not convert to an integer counts as 0, so it is sent as a setting and not
    // as a query.
    const bool isQuery = value.toInt() == UnknownParameter;
    const QByteArray argument = isQuery ? "?" : QByteArray::number(value.toInt());
    // A logger that does not report its data rate as a variable takes it as a mode.
    if (key == ZGpsLoggerSetting::DATARATE && !isQuery && !d->isParameterKnown(key)) {
        // Returns without waiting for a reply.
        d->sendCommand("MODE,RATE," + argument);
        return;
    }

    const QVariant previous = parameterValue(key);
    // Forgetting the value lets the wait below notice the answer; with the old one still stored,
    // it would count as known at once.
    if (isQuery)
        d->parameters.remove(key);

    const QPointer<ZGpsLoggerDevice> logger = this;
    d->sendCommand("VAR," + name + ',' + argument);
    waitForParameterReply(key, ParameterTimeoutMs);
    // Without an answer in time, the earlier value is put back. If there was none, this stores
    // UnknownParameter, which still counts as unknown.
    if (logger && isQuery && !d->isParameterKnown(key))
        d->parameters.insert(key, previous);
}

QVariant ZGpsLoggerDevice::parameterValue(ZGpsLoggerSetting key) const
{
    return d->parameters.value(key, UnknownParameter);
}

QVariant ZGpsLoggerDevice::waitForParameterReply(ZGpsLoggerSetting key, int msTimeout)
{
    const QPointer<ZGpsLoggerDevice> logger = this;
    const auto isKnown = [&] { return d->isParameterKnown(key); };
    ZWait::until(this, &ZGpsLoggerDevice::parameterRead, isKnown, msTimeout);
    return logger ? parameterValue(key) : UnknownParameter;
}

QByteArray ZGpsLoggerDevice::parameterKey(ZGpsLoggerSetting key)
{
    for (const ZGpsLoggerParameter &parameter : GpsLoggerParameters) {
        if (parameter.key == key)
            return parameter.name;
    }
    return {};
}

ZGeoData ZGpsLoggerDevice::readCurrentPosition(int msTimeout, int maxAge)
{
    const QPointer<ZGpsLoggerDevice> logger = this;
    // The whole file is replayed within this call, which leaves its last position in lastRecord().
    if (ioIsFile() && !d->reader.fileSentences().isEmpty())
        setStreaming(true);
    if (!logger)
        return {};
    // Goes straight to write(), so sentenceTransmitted() does not report this request.
    if (!d->streaming)
        d->write("$PZVN,MODE,READONE\r\n");

    // The age counts from when the position was received, not from the time it contains. At
    // 12:00:00 a maxAge of 60 accepts one received since 11:59:00, even from before this request.
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-qint64(maxAge));
    const auto isFresh = [&] { return d->lastPositionTime.isValid() && d->lastPositionTime >= oldest; };
    ZWait::until(this, &ZGpsLoggerDevice::gpsRecordRead, isFresh, msTimeout);
    return logger ? lastRecord() : ZGeoData();
}

void ZGpsLoggerDevice::reset(bool hard)
{
    d->sendCommand("RESET,RUN");
    if (hard)
        d->sendCommand("RESET,FLASH");

    const QPointer<ZGpsLoggerDevice> logger = this;
    // Sends for example "$PZVN,VAR,FILTERDIV,27". Each call may wait for a reply, and the logger
    // may be deleted meanwhile.
    for (const ZGpsLoggerParameter &parameter : GpsLoggerParameters) {
        if (logger)
            setParameter(parameter.key, parameter.resetValue);
    }
}

bool ZGpsLoggerDevice::setStreaming(bool enabled)
{
    if (enabled == d->streaming)
        return enabled;
    if (ioIsFile() && enabled)
        return d->replayFile();

    // Set before the command is sent, so that slots of sentenceTransmitted() already see the new
    // state. For a file, this also ends the loop in replayFile().
    d->streaming = enabled;
    if (ioIsFile())
        d->reader.requestStop();
    else
        d->sendCommand(enabled ? "MODE,START" : "MODE,STOP");
    return enabled;
}

void ZGpsLoggerDevice::stopLogging()
{
    d->sendCommand("FILE,STOP");
}

void ZGpsLoggerDevice::writeSentence(const QByteArray &sentence)
{
    emit sentenceTransmitted(sentence, false);

    // "PZVN,FILE,STAT,3" goes out with "$" in front and the line end behind, while the signal
    // above carries it as given.
    QByteArray line = sentence;
    if (!line.endsWith(ZNmea::LineEnd))
        line.append(ZNmea::LineEnd);
    if (!line.startsWith(ZNmea::SentenceStart))
        line.prepend(ZNmea::SentenceStart);
    d->write(line);
}

void ZGpsLoggerDevice::loadFile(int fileId)
{
    setStreaming(false);
    if (!ioIsFile()) {
        d->sendCommand("FILE,DUMP," + QByteArray::number(fileId));
        return;
    }

    // The reader has to end before the seek, since both move the position of the same device. A
    // file that is not open needs no seek: init() opens it.
    d->reader.stop();
    if (d->io->isOpen())
        d->io->seek(0);
    init();
}

void ZGpsLoggerDevice::deleteFile(int fileId)
{
    d->sendCommand("FILE,DEL," + QByteArray::number(fileId));
}

void ZGpsLoggerDevice::listFiles(int startId)
{
    // The file's answer is posted as a sentence, so it takes the same way through the parser as a
    // real logger's, and recordedFiles() follows from the event loop.
    if (ioIsFile())
        d->post("$PZVN,FILELIST,,1,,,,,,,\r\n");
    else
        d->sendCommand("FILE,LIST," + QByteArray::number(startId));
}

void ZGpsLoggerDevice::getFileStats(int fileId)
{
    if (!ioIsFile()) {
        writeSentence("PZVN,FILE,STAT," + QByteArray::number(fileId));
        return;
    }

    // The reader thread may be using the device. A file of 2048 bytes posts
    // "$PZVN,FILE,STAT,1,2048,,", whatever id was asked for.
    const QMutexLocker locker(&d->ioMutex);
    d->post("$PZVN,FILE,STAT,1," + QByteArray::number(d->io->size()) + ",,\r\n");
}

void ZGpsLoggerDevice::setPassthroughMode(bool enabled)
{
    d->passthrough = enabled;
}

void ZGpsLoggerDevice::setReplayDelay(int delay)
{
    d->replayDelayUs = delay;
}

bool ZGpsLoggerDevice::event(QEvent *event)
{
    if (event->type() == ZGpsSentenceEventType) {
        d->handleSentence(static_cast<SentenceEvent *>(event)->sentence);
        return true;
    }
    if (event->type() == ZGpsErrorEventType) {
        // Latin-1 has a character for every byte, so even garbled input can be shown.
        emit error(QStringLiteral("ERROR: %1").arg(QString::fromLatin1(static_cast<ErrorEvent *>(event)->bytes)));
        return true;
    }
    return QObject::event(event);
}

#include "moc_zgpsloggerdevice.cpp"
