#include "core/processing/levelcalibration/zlevelcalibrationdata_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

using Pair = ZLevelCalibrationDataPrivate::Pair;
using Parameters = ZLevelCalibrationDataPrivate::Parameters;

namespace Tag {
constexpr char Root[] = "LevelCalibration";
constexpr char Pairs[] = "ReferenceTraces";
constexpr char Tables[] = "CalibrationTables";
constexpr char Table[] = "object";
constexpr char FillMode[] = "Fillmode";
constexpr char SampleTime[] = "SampleTime";
constexpr char Span[] = "Span";
constexpr char Rbw[] = "RBW";
constexpr char SamplePoints[] = "SamplePoints";
} // namespace Tag

/// Completes the pending start tag, so that another writer can go on inside the element.
void breakLine(QXmlStreamWriter &xml)
{
    xml.writeCharacters(QStringLiteral("\n"));
}

bool writePairs(QXmlStreamWriter &xml, const QList<Pair> &pairs)
{
    xml.writeStartElement(Tag::Pairs);
    xml.writeAttribute(QStringLiteral("count"), QString::number(pairs.size()));
    breakLine(xml);

    ZTdrDocument document;
    const bool bound = document.setOutputDevice(xml.device());
    for (const Pair &pair : pairs) {
        document.writeSweep(pair.reference, true, true);
        document.writeSweep(pair.measurement, true, true);
    }
    // The document would delete a device that it still holds.
    document.closeWriter();
    document.setOutputDevice(nullptr);

    xml.writeEndElement();
    return bound;
}

bool writeTables(QIODevice *device, const QList<ZCalibrationData> &tables)
{
    for (int i = 0; i < tables.size(); ++i) {
        ZCalibrationData table = tables.at(i);
        // The reader of calibration objects skips those without a label.
        if (table.label().isEmpty())
            table.setLabel(QString::number(i + 1));
        if (!table.serialize(device))
            return false;
    }
    return true;
}

void writeParameters(QXmlStreamWriter &xml, const ZLevelCalibrationDataPrivate &data)
{
    const Parameters &parameters = data.parameters;
    xml.writeTextElement(Tag::FillMode, QString::number(data.fillMode));
    if (parameters.sampleTime > 0)
        xml.writeTextElement(Tag::SampleTime, QString::number(parameters.sampleTime));
    if (parameters.span > ZFrequency())
        xml.writeTextElement(Tag::Span, parameters.span.formatString());
    if (parameters.rbw > ZFrequency())
        xml.writeTextElement(Tag::Rbw, parameters.rbw.formatString());
    if (parameters.samplePoints > 0)
        xml.writeTextElement(Tag::SamplePoints, QString::number(parameters.samplePoints));
}

bool writeComponents(QIODevice &device, const ZLevelCalibrationDataPrivate &data)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(Tag::Root);
    if (!writePairs(xml, data.pairs))
        return false;

    xml.writeStartElement(Tag::Tables);
    breakLine(xml);
    if (!writeTables(&device, data.tables))
        return false;
    breakLine(xml);
    writeParameters(xml, data);
    xml.writeEndDocument();
    return !xml.hasError();
}

/// Empty unless the file holds whole pairs; then \a found tells what was damaged, if anything.
QList<Pair> readPairs(QFile &file, QString &found)
{
    const std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(&file, true));
    if (!document) {
        //: %1 is a file, %2 why it cannot be read.
        found = ZLevelCalibrationData::tr("The calibration setup %1 cannot be read: %2.")
                    .arg(file.fileName(), ZTdrDocument::lastError());
        return {};
    }

    const int sweepCount = document->sweepCount();
    if (sweepCount == 0 || sweepCount % 2 != 0) {
        qCDebug(lcProcessing, "wrong number of sweeps found: %d", sweepCount);
        //: %1 is a file, %2 the number of sweeps in it.
        found = ZLevelCalibrationData::tr("The calibration setup %1 holds no whole pairs of a reference and a "
                                          "measurement: it has %2 sweeps.")
                    .arg(file.fileName())
                    .arg(sweepCount);
        return {};
    }
    // A list read short, a level that is no number, a sweep whose levels were left out or a list under a name with a
    // slip would correct the matrix by a wrong figure. A pair of two empty sweeps, as the editor keeps one, is whole.
    const ZTdrDocument::ReadDamage damage = document->readDamage();
    bool isDamaged = damage.shortSweeps > 0 || damage.unreadableItems > 0 || damage.unknownUnitSweeps > 0
                  || damage.gainsUnreadSweeps > 0 || damage.frequenciesUnreadSweeps > 0 || !damage.misnamed.isEmpty();
    QList<Pair> pairs;
    for (int i = 0; i < sweepCount && !isDamaged; i += 2) {
        Pair pair;
        pair.reference = document->sweepAt(i);
        pair.measurement = document->sweepAt(i + 1);
        isDamaged = pair.reference.isEmpty() != pair.measurement.isEmpty();
        ZLevelCalibrationData::updateBoundaries(pair);
        pairs.append(pair);
    }
    if (isDamaged) {
        found = document->readDamageText(file.fileName());
        qCDebug(lcProcessing) << found;
        return {};
    }
    return pairs;
}

struct StoredParameters
{
    ZLevelCalibrationData::FillMode fillMode = ZLevelCalibrationData::NoFill;
    Parameters parameters;
    QStringList unread; ///< What the setup holds of them that cannot be read.
};

StoredParameters readParameters(QFile &file)
{
    const auto translate = [](const char *text) { return QCoreApplication::translate("ZLevelCalibrationData", text); };
    static const QStringList names = {Tag::FillMode, Tag::SampleTime, Tag::Span, Tag::Rbw, Tag::SamplePoints};
    StoredParameters stored;
    // Read as 0, a setting that is no number would be told as one that the measurement does not match, and a frequency
    // so read would hide a resolution or a span that it does not match.
    const auto readCount = [&stored](const QString &text, const QString &what, int &count) {
        bool isNumber = false;
        if (const int number = text.toInt(&isNumber); isNumber && number > 0)
            count = number;
        else
            stored.unread << what.arg(text);
    };
    const auto readFrequency = [&stored](const QString &text, const QString &what, ZFrequency &frequency) {
        if (const ZFrequency read(text); ZFrequency::isPlainText(text) && read > ZFrequency())
            frequency = read;
        else
            stored.unread << what.arg(text);
    };
    file.reset();
    QXmlStreamReader xml(&file);
    // The program writes them inside the tables' element; one written by hand may stand beside it, after its end.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == Tag::Pairs || xml.name() == Tag::Table) {
            xml.skipCurrentElement();
        } else if (xml.name() == Tag::FillMode) {
            // Read as none, a fill mode that is no number, or none of the modes, would leave the levels beyond the
            // calibrated ones uncorrected, as in an empty cell, where the setup fills them from the pairs beside.
            const QString text = xml.readElementText();
            bool isNumber = false;
            const int mode = text.toInt(&isNumber);
            if (isNumber && mode >= ZLevelCalibrationData::NoFill && mode <= ZLevelCalibrationData::FillUpThenDown)
                stored.fillMode = ZLevelCalibrationData::FillMode(mode);
            else
                stored.unread << translate("the fill mode \"%1\"").arg(text);
        } else if (xml.name() == Tag::SampleTime) {
            readCount(xml.readElementText(), translate("the sample time \"%1\""), stored.parameters.sampleTime);
        } else if (xml.name() == Tag::Span) {
            readFrequency(xml.readElementText(), translate("the span \"%1\""), stored.parameters.span);
        } else if (xml.name() == Tag::Rbw) {
            readFrequency(xml.readElementText(), translate("the resolution bandwidth \"%1\""), stored.parameters.rbw);
        } else if (xml.name() == Tag::SamplePoints) {
            readCount(xml.readElementText(), translate("the sample points \"%1\""), stored.parameters.samplePoints);
        } else if (xml.name() != Tag::Root && xml.name() != Tag::Tables) {
            // <FillMode> for <Fillmode> would fill nothing without a word. An element of another kind, as a note of
            // another program, is passed over with what it holds.
            if (const QStringList nearest = ZNameSlip::nearest(xml.name().toString(), names); !nearest.isEmpty()) {
                stored.unread << translate("<%1>, a slip of <%2>")
                                     .arg(xml.name().toString(), nearest.join(QLatin1String("> or <")));
            }
            xml.skipCurrentElement();
        }
    }
    return stored;
}

} // namespace

void ZLevelCalibrationDataPrivate::nameAfter(const QString &fileName)
{
    if (name.isEmpty())
        name = QFileInfo(fileName).baseName();
}

bool ZLevelCalibrationData::serializeMatrix(const QString &fileName)
{
    const auto write = [this](QIODevice &device) {
        d->matrix->write(device);
        return true;
    };
    if (!d->matrix || !ZFileUtil::saveAtomically(fileName, write))
        return false;

    d->nameAfter(fileName);
    return true;
}

bool ZLevelCalibrationData::unserializeMatrix(const QString &fileName, bool current)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    if (!d->matrix)
        init();
    if (!d->matrix->read(file))
        return false;

    d->nameAfter(fileName);
    setCurrent(current);
    return true;
}

bool ZLevelCalibrationData::storeComponents(const QString &fileName)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeComponents(buffer, *d) || !ZFileUtil::saveAtomically(fileName, buffer.data()))
        return false;

    d->nameAfter(fileName);
    return true;
}

bool ZLevelCalibrationData::loadComponents(const QString &fileName, bool update, bool fill, QString *damage)
{
    QString found;
    const auto fail = [&] {
        if (damage)
            *damage = found;
        return false;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        found = tr("The calibration setup %1 cannot be read: %2.").arg(fileName, file.errorString());
        return fail();
    }

    const QList<Pair> pairs = readPairs(file, found);
    if (pairs.isEmpty())
        return fail();
    // A gain left out of a table would take its value from the points beside it, and a table without its label would
    // be gone: either corrects by another figure than was calibrated.
    QList<ZCalibrationData> tables;
    QStringList unreadGains;
    QStringList unreadFrequencies;
    QStringList unreadNames;
    QStringList strayTexts;  // As a level that lost its '<' leaves them.
    QStringList strayLevels; // As a table's end written above its last rows leaves them.
    if (QString why;
        !ZCalibrationData::readAll(fileName, tables, ZCalibrationData::NoType, &unreadGains, &unreadFrequencies,
                                   &unreadNames, nullptr, &why, &strayTexts, &strayLevels)) {
        //: %1 is a file, %2 why its tables cannot be read.
        found = tr("The calibration tables of %1 cannot be read: %2.").arg(fileName, why);
        return fail();
    }
    if (const QStringList unread = unreadGains + unreadFrequencies + unreadNames + strayTexts + strayLevels;
        !unread.isEmpty()) {
        //: %1 is a file, %2 a list of a table's label and the text that could not be read, as "Cable: 1O".
        found = tr("The calibration tables of %1 hold what could not be read: %2.")
                    .arg(fileName, unread.join(QLatin1String("; ")));
        qCDebug(lcProcessing) << found;
        return fail();
    }
    const StoredParameters stored = readParameters(file);
    if (!stored.unread.isEmpty()) {
        //: %1 is a file, %2 a list of what could not be read, as the fill mode "2O".
        found = tr("The calibration setup %1 holds what could not be read: %2.")
                    .arg(fileName, stored.unread.join(QLatin1String("; ")));
        qCDebug(lcProcessing) << found;
        return fail();
    }
    d->tables.append(tables);
    d->pairs.append(pairs);
    d->fillMode = stored.fillMode;
    d->parameters = stored.parameters;
    file.close();
    d->nameAfter(fileName);

    const QPointer self(this);
    d->componentsChanged();
    if (self && update)
        this->update(0, MAX_FREQ_INDEX);
    if (self && fill) {
        const ZLevelMatrix::Rows rows = d->rowsInUse();
        this->fill(rows.from, rows.to, StoredFill);
    }
    return true;
}
