#include "report/ztrttester.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zfileutil.h"
#include "report/ztrtdocument.h"
#include "report/ztrtmarkup_p.h"

#include <QBuffer>
#include <QDir>
#include <QProgressDialog>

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

bool ZTrtTester::testReSerialize(const QString &fileName)
{
    ZReplayProcessor *processor = openRecording(recordingFor(fileName));
    if (!processor)
        return false;

    auto *document = new ZTrtDocument(this);
    connect(document, &ZTrtDocument::error, this, &ZTrtTester::error);
    const auto variables = ZTrtVariable::createDeviceVariables(processor->device(), document);
    QFile templateFile(fileName);
    const bool loaded = document->loadTemplateDocument(&templateFile, ZTrtVariable::valuesOf(variables));

    m_progressDialog = std::make_unique<QProgressDialog>();
    m_progressDialog->setCancelButton(nullptr);
    m_progressDialog->setMaximum(processor->recordedSweepCount());
    m_progressDialog->setValue(0);

    connect(document, &ZTrtDocument::processingFinished, this, &ZTrtTester::writeReport);
    connect(document, &ZTrtDocument::processedSweep, this, &ZTrtTester::printProcessStatus);
    m_clock.start();
    document->processData(processor, false);
    return loaded;
}

/// Null after a failure, which has been reported.
ZReplayProcessor *ZTrtTester::openRecording(const QString &fileName)
{
    auto *file = new QFile(fileName, this);
    const bool opened = file->open(QIODevice::ReadOnly);
    ZTdrDocument *recording = opened ? ZTdrDocument::fromXml(file, false) : nullptr;
    if (!recording) {
        const QString reason = opened ? ZTdrDocument::lastError() : file->errorString();
        delete file;
        emit error(tr("Could not read recording %1: %2").arg(fileName, reason));
        return nullptr;
    }

    auto *processor = new ZReplayProcessor(recording, this, true);
    processor->setMaxSweepBufferSize(SweepBufferMebibytes);
    return processor;
}

bool ZTrtTester::testSceneSetup(const QList<ZGraphicsScene *> &scenes)
{
    return saveDocument(ZTrtDocument::createTemplateFromSceneSetup(scenes));
}

void ZTrtTester::print(const QString &msg)
{
    qDebug("%s", msg.toLatin1().constData());
}

void ZTrtTester::printProcessStatus(ZSweep & /*sweep*/)
{
    if (m_progressDialog)
        m_progressDialog->setValue(m_progressDialog->value() + 1);
}

void ZTrtTester::writeReport()
{
    m_progressDialog.reset();
    auto *document = qobject_cast<ZTrtDocument *>(sender());
    if (!document)
        return;

    const bool written = saveReport(*document);
    qDebug("duration: %d", int(m_clock.elapsed()));
    emit finished(written);
}

bool ZTrtTester::saveReport(ZTrtDocument &document)
{
    QMap<QString, QImage> images;
    if (!saveDocument(document.result(images)))
        return false;

    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        // A null image stands for a file of the template's author.
        if (!it.value().isNull() && !saveImage(it.key(), it.value()))
            return false;
    }
    return true;
}

bool ZTrtTester::saveDocument(const QDomDocument &document)
{
    // QDomNode::EncodingFromTextStream would write this too, but leave out the document type.
    constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    return saveFile(OutputFileName, Declaration + ZTrtMarkup::serialize(document));
}

bool ZTrtTester::saveImage(const QString &name, const QImage &image)
{
    // In memory first: the PNG writer leaks when its device fails.
    QBuffer encoded;
    if (image.save(&encoded, QFileInfo(name).suffix().toLatin1().constData()))
        return saveFile(name, encoded.data());
    emit error(tr("Could not encode the picture %1").arg(name));
    return false;
}

bool ZTrtTester::saveFile(const QString &name, const QByteArray &content)
{
    const QString path = QDir(m_outputFolder).filePath(name);
    QString reason;
    if (ZFileUtil::saveAtomically(path, content, &reason))
        return true;
    emit error(tr("Could not write %1: %2").arg(path, reason));
    return false;
}

#include "moc_ztrttester.cpp"
