#include "report/ztrttester.h"
#include "report/zreportlogging_p.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"
#include "report/ztrtdocument.h"
#include "report/ztrtfiles.h"

#include <QDir>
#include <QProgressDialog>

#include <algorithm>

namespace {

constexpr int SweepBufferMebibytes = 16;

QString recordingFor(const QString &templateFile)
{
    const QLatin1String suffix(".trt");
    return (templateFile.endsWith(suffix) ? templateFile.chopped(suffix.size()) : templateFile) + QLatin1String(".tdr");
}

} // namespace

ZTrtTester::ZTrtTester(QObject *parent)
    : QObject(parent)
{
    connect(this, &ZTrtTester::error, this, &ZTrtTester::print);
}

ZTrtTester::~ZTrtTester()
{
    // Pages use their processor, and a processor its recording's file, to the last.
    qDeleteAll(findChildren<ZTrtDocument *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<ZReplayProcessor *>(QString(), Qt::FindDirectChildrenOnly));
}

bool ZTrtTester::testReSerialize(const QString &fileName, const QString &recordingFileName)
{
    const ZTdrDocument *recording = nullptr;
    const QString recordingFile = recordingFileName.isEmpty() ? recordingFor(fileName) : recordingFileName;
    ZReplayProcessor *processor = openRecording(recordingFile, &recording);
    if (!processor)
        return false;

    auto *document = new ZTrtDocument(this);
    connect(document, &ZTrtDocument::error, this, &ZTrtTester::error);
    const auto variables = ZTrtVariable::createReportVariables(processor->device(), recording, document);
    QFile templateFile(fileName);
    const bool loaded = document->loadTemplateDocument(&templateFile, ZTrtVariable::valuesOf(variables));
    // A report with an empty body would pass for one.
    if (loaded && document->pageCount() == 0) {
        emit error(ZTrtDocument::noPagesText(fileName));
        return false;
    }

    m_progressDialog = std::make_unique<QProgressDialog>();
    m_progressDialog->setCancelButton(nullptr);
    m_progressDialog->setMaximum(processor->recordedSweepCount());
    m_progressDialog->setValue(0);
    m_processedSweeps = 0;

    // What the replay has left out is told before the report, which is written only if some sweep was played.
    connect(document, &ZTrtDocument::processingFinished, this, [this, processor, recording, recordingFile] {
        // Also where every sweep was lost to damage: a report of none would rate nothing and pass for one.
        m_playedNone = processor->playedSweepCount() == 0;
        // A report of sweeps without a level is written, as it says so, but it rated nothing.
        m_ratedNone = !m_playedNone && !processor->hasPlayedALevel();
        for (const QString &notice :
             {processor->leftOutText(), processor->groupChangeText(), processor->noLevelText(),
              processor->missingLevelText(), processor->doubledFrequencyText(), processor->timelessText(),
              processor->timeRunningBackText(), processor->timeStandingStillText(), processor->timeDomainText(),
              processor->otherGainsText(), recording->readDamageText(recordingFile)}) {
            if (!notice.isEmpty())
                tell(notice);
        }
    });
    connect(document, &ZTrtDocument::processingFinished, this, &ZTrtTester::writeReport);
    connect(document, &ZTrtDocument::processedSweep, this, &ZTrtTester::printProcessStatus);
    connect(document, &ZTrtDocument::progress, this,
            [this, processor](int sweep) { emit replayPosition(sweep, processor->recordedSweepCount()); });
    m_clock.start();
    document->processData(processor, false);
    return loaded;
}

/// Null after a failure, which has been reported.
ZReplayProcessor *ZTrtTester::openRecording(const QString &fileName, const ZTdrDocument **recordingRead)
{
    auto *file = new QFile(fileName, this);
    const bool opened = file->open(QIODevice::ReadOnly);
    ZTdrDocument *recording = opened ? ZTdrDocument::fromXml(file, false) : nullptr;
    if (!recording) {
        const QString reason =
            opened ? ZTdrDocument::lastError() : file->errorString() + ZFileUtil::nearestFilesText(fileName);
        delete file;
        emit error(tr("Could not read recording %1: %2").arg(fileName, reason));
        return nullptr;
    }
    // A recording cut short makes a report of the sweeps before the fault, unless there are none.
    m_notices.clear();
    const QString fault = recording->readFaultText(fileName);
    if (!fault.isEmpty())
        tell(fault);
    if (recording->sweepCount() == 0) {
        if (fault.isEmpty())
            emit error(tr("The recording %1 holds no sweep.").arg(fileName));
        delete recording;
        delete file;
        return nullptr;
    }

    *recordingRead = recording;
    auto *processor = new ZReplayProcessor(recording, this, true);
    processor->setMaxSweepBufferSize(SweepBufferMebibytes);
    for (const QString &notice : processor->calibrationNotices())
        tell(notice);
    if (const QString notice = ZDataManager::instance()->recordedProfileNotice(recording->profile()); !notice.isEmpty())
        tell(notice);
    return processor;
}

bool ZTrtTester::testSceneSetup(const QList<ZGraphicsScene *> &scenes)
{
    QString failure;
    if (ZTrtFiles::saveDocument(ZTrtDocument::createTemplateFromSceneSetup(scenes), outputPath(), &failure))
        return true;
    emit error(failure);
    return false;
}

void ZTrtTester::addStandingNotice(const QString &notice)
{
    if (!m_standingNotices.contains(notice))
        m_standingNotices.append(notice);
}

void ZTrtTester::tell(const QString &notice)
{
    m_notices.append(notice);
    emit error(notice);
}

void ZTrtTester::print(const QString &msg)
{
    qCDebug(lcReport, "%s", msg.toLatin1().constData());
}

/// The bar moves by whole hundredths: setting it asks the style for the size of its text each time, which a report of
/// many sweeps would otherwise do for every sweep.
void ZTrtTester::printProcessStatus(ZSweep & /*sweep*/)
{
    if (!m_progressDialog)
        return;
    const qint64 maximum = std::max(m_progressDialog->maximum(), 1);
    const qint64 processed = ++m_processedSweeps;
    if (processed * 100 / maximum != (processed - 1) * 100 / maximum || processed >= maximum)
        m_progressDialog->setValue(int(std::min<qint64>(processed, maximum)));
}

void ZTrtTester::writeReport()
{
    m_progressDialog.reset();
    auto *document = qobject_cast<ZTrtDocument *>(sender());
    if (!document)
        return;
    if (m_playedNone) {
        emit finished(false);
        return;
    }

    document->setNotices(m_standingNotices + m_notices);
    QString failure;
    const bool written = ZTrtFiles::saveReport(*document, outputPath(), &failure);
    if (!written)
        emit error(failure);
    qCDebug(lcReport, "duration: %d", int(m_clock.elapsed()));
    // A report without what its template names is written, for what it is worth, but it did not succeed.
    emit finished(written && document->unresolvedNames().isEmpty() && !m_ratedNone);
}

QString ZTrtTester::outputPath() const
{
    return QDir(m_outputFolder).filePath(QLatin1String(OutputFileName));
}

#include "moc_ztrttester.cpp"
