#pragma once

#include "tests/support/usb/fakeusbbus.h"
#include "tests/support/usb/simulatedperipheral.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QMap>

#include <optional>

/// The sentence for comma-separated \a fields, with "$", checksum and CR LF.
QByteArray nmeaSentence(const QByteArray &fields);

/// A GPS logger for a FakeUsbBus: it has settings, streams, and stores files that it lists in pages of eight.
///
///     FakeUsbBus bus;
///     auto hardware = std::make_shared<SimulatedGpsLogger>();
///     ZGpsLoggerDevice logger(bus.information(bus.attach(hardware->chipSetup(), hardware)));
///
/// It identifies itself as hardware 2, firmware 13 and protocol 1. While it streams it sends its block
/// of sentences DATARATE times a second, the first at once.
class SimulatedGpsLogger : public SimulatedPeripheral
{
public:
    SimulatedGpsLogger();

    static FakeChipSetup chipSetup(const QString &serial = QStringLiteral("GPS1"));

    /// The block that it starts with, in the order GPRMC, tilt, compass, gyroscope, pressure, GPGGA:
    /// 4807.038 N, 01131.000 E at 545.4 m on 23 March 2024, 12:35:19 UTC, with 8 satellites, 22.4 knots
    /// and course 84.4; tilt (0, 0, 1), compass (218, 0, -436), gyroscope (14, -29, 0), pressure 950.5.
    static QByteArray exampleBlock();
    /// What it sends from now on as one block of the stream, and for one position.
    void setBlock(const QByteArray &sentences);
    bool isStreaming() const;

    /// At first DATARATE is 1, FILTERFREQ 0, FILTERDIV 27 and ACCRANGE 4.
    std::optional<int> parameter(const QByteArray &name) const;
    void setParameter(const QByteArray &name, int value);
    /// Requests for the variable go unanswered from now on.
    void removeParameter(const QByteArray &name);

    /// \a date is told to the minute.
    void setFile(int id, const QByteArray &sentences, const QDateTime &date);
    QList<int> fileIds() const;

    /// The commands so far, without "$PZVN," and CR LF: "MODE,START".
    QByteArrayList commands() const;

protected:
    void process(QByteArray &input) override;

private:
    struct File
    {
        QByteArray sentences;
        QDateTime date;
    };

    void execute(const QByteArray &command);
    void executeMode(const QByteArray &action, int argument);
    void executeVariable(const QByteArray &name, const QByteArray &argument);
    void executeFile(const QByteArray &action, int id);
    void sendFileList(int firstId);
    void stream(int generation);
    void reply(const QByteArray &fields);

    QByteArray m_block;
    QMap<QByteArray, int> m_parameters;
    QMap<int, File> m_files;
    QByteArrayList m_commands;
    bool m_streaming = false;
    /// Counts the starts, so that the timer of an earlier stream does nothing.
    int m_streamGeneration = 0;
};
