#pragma once

#include <QDateTime>
#include <QMap>
#include <QVector>

/// The levels of one sweep in dBm, spread evenly from 900 to 1000 MHz.
using SweepLevels = QVector<double>;

/// Eleven points, 10 MHz apart, at -90 dBm except for the \a tones (levels by megahertz).
inline SweepLevels sweepWith(const QMap<int, double> &tones)
{
    SweepLevels levels;
    for (int megahertz = 900; megahertz <= 1000; megahertz += 10)
        levels.append(tones.value(megahertz, -90.0));
    return levels;
}

/// The file of a recording by an HF V4 analyser: one sweep a second from noon on 1 March 2024, on the clocks of the
/// \a timeZone that its head names, or of the zone that reads it where it names none.
inline QByteArray recordingText(const QList<SweepLevels> &sweeps, const QMap<QString, QString> &userData = {},
                                const QString &timeZone = {})
{
    const auto time = [](const char *tag, int second) {
        const QDateTime date = QDateTime(QDate(2024, 3, 1), QTime(12, 0)).addSecs(second);
        return QString("<%1>%2</%1>").arg(tag, date.toString(Qt::ISODateWithMs));
    };

    QString xml = "<TrqDataRecording><DocumentSettings>";
    for (auto it = userData.begin(); it != userData.end(); ++it)
        xml += QString("<Userdata name='%1'>%2</Userdata>").arg(it.key(), it.value().toHtmlEscaped());
    if (!timeZone.isEmpty())
        xml += QString("<TimeZone>%1</TimeZone>").arg(timeZone);
    xml += time("RecordingStarted", 0) + R"(</DocumentSettings>
        <DeviceSettings>
            <Class>ZHFV4MarviloxDevice</Class>
            <InfoString index="0">HF &amp; more</InfoString>
            <Variable name="StartFrequency">900</Variable>
            <Variable name="StopFrequency">1000</Variable>
            <Variable name="CenterFrequency">950</Variable>
            <Variable name="SpanFrequency">100</Variable>
            <Variable name="ResolutionBandwidth">2</Variable>
        </DeviceSettings>
        <ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)";

    for (int i = 0; i < sweeps.size(); ++i) {
        const SweepLevels &levels = sweeps.at(i);
        QString frequencies;
        QString values;
        for (int point = 0; point < levels.size(); ++point) {
            frequencies += QString("%1; ").arg(900'000'000 + 100'000'000LL * point / (levels.size() - 1));
            values += QString("%1; ").arg(levels.at(point));
        }
        xml += "<Sweep>" + time("StartDate", i) + time("StopDate", i + 1)
             + QString("<Frequencies count='%1'>%2</Frequencies><Values count='%1' unit='0'>%3</Values></Sweep>\n")
                   .arg(QString::number(levels.size()), frequencies, values);
    }
    xml += "<DocumentSettings>" + time("RecordingStopped", sweeps.size()) + "</DocumentSettings></TrqDataRecording>";
    return xml.toUtf8();
}

/// \a recording as an older recorder went on writing it after the centre had been moved down by 12.5 MHz: the sweeps
/// from the index \a firstMoved on lie from 887.5 to 987.5 MHz, while the head still names 900 to 1000 MHz.
inline QByteArray withCentreMoved(QByteArray recording, int firstMoved)
{
    QByteArray inRange;
    QByteArray moved;
    for (qint64 hertz = 900'000'000; hertz <= 1'000'000'000; hertz += 10'000'000) {
        inRange += QByteArray::number(hertz) + "; ";
        moved += QByteArray::number(hertz - 12'500'000) + "; ";
    }
    for (int at = 0, sweep = 0; (at = recording.indexOf(inRange, at)) >= 0; ++sweep, ++at) {
        if (sweep >= firstMoved)
            recording.replace(at, inRange.size(), moved);
    }
    return recording;
}
