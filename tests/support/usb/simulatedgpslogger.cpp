/*
 * Answers the text commands of a GPS logger: input is cut into lines, and each line with the right
 * prefix is recorded and passed to the handler of its group. Settings, stored files and the
 * streaming state live in members that the public methods reach under the lock. Streaming is a
 * chain of timers in which each block sent sets the timer for the next.
 */
#include "tests/support/usb/simulatedgpslogger.h"

#include "core/device/zmakerconstants.h"

#include <QLocale>

namespace {

constexpr int FilesPerPage = 8;

} // namespace

// The checksum is the XOR of all bytes between "$" and "*", as two upper-case hex digits: "AB"
// gives 41 xor 42 in hex, hence "$AB*03" and CR LF.
QByteArray nmeaSentence(const QByteArray &fields)
{
    quint8 checksum = 0;
    for (const char byte : fields)
        checksum ^= quint8(byte);
    return '$' + fields + QString::asprintf("*%02X\r\n", checksum).toLatin1();
}

SimulatedGpsLogger::SimulatedGpsLogger()
    : m_block(exampleBlock())
    , m_parameters{{"DATARATE", 1}, {"FILTERFREQ", 0}, {"FILTERDIV", 27}, {"ACCRANGE", 4}}
{
}

FakeChipSetup SimulatedGpsLogger::chipSetup(const QString &serial)
{
    return {MakerConstants::GpsLoggerPid, serial, QStringLiteral("GPS Logger"), ZUsb::ChipModel::Dual2232C, 0};
}

QByteArray SimulatedGpsLogger::exampleBlock()
{
    return nmeaSentence("GPRMC,123519.000,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,A")
         + nmeaSentence("PZVN,DATA,T,123519.1,0,0,8192,A") + nmeaSentence("PZVN,DATA,C,123519.1,218,0,-436,A")
         + nmeaSentence("PZVN,DATA,G,123519.1,14,-29,0,A") + nmeaSentence("PZVN,DATA,B,123519.1,950.5,,,A")
         + nmeaSentence("GPGGA,123519.000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
}

void SimulatedGpsLogger::setBlock(const QByteArray &sentences)
{
    const auto guard = lock();
    m_block = sentences;
}

bool SimulatedGpsLogger::isStreaming() const
{
    const auto guard = lock();
    return m_streaming;
}

std::optional<int> SimulatedGpsLogger::parameter(const QByteArray &name) const
{
    const auto guard = lock();
    return m_parameters.contains(name) ? std::optional(m_parameters.value(name)) : std::nullopt;
}

void SimulatedGpsLogger::setParameter(const QByteArray &name, int value)
{
    const auto guard = lock();
    m_parameters.insert(name, value);
}

void SimulatedGpsLogger::removeParameter(const QByteArray &name)
{
    const auto guard = lock();
    m_parameters.remove(name);
}

void SimulatedGpsLogger::setFile(int id, const QByteArray &sentences, const QDateTime &date)
{
    const auto guard = lock();
    m_files.insert(id, {sentences, date});
}

QList<int> SimulatedGpsLogger::fileIds() const
{
    const auto guard = lock();
    return m_files.keys();
}

QByteArrayList SimulatedGpsLogger::commands() const
{
    const auto guard = lock();
    QByteArrayList copies;
    for (const QByteArray &command : m_commands)
        copies.append(command.constData());
    return copies;
}

void SimulatedGpsLogger::process(QByteArray &input)
{
    const QByteArray prefix = "$PZVN,";
    // A line without its CR LF stays in the input for the next call. Lines with another prefix are
    // removed without an answer. No checksum is stripped, so it would end up in the last field of
    // the command.
    for (int end = input.indexOf("\r\n"); end >= 0; end = input.indexOf("\r\n")) {
        const QByteArray line = input.left(end);
        input.remove(0, end + 2);
        if (line.startsWith(prefix))
            execute(line.mid(prefix.size()));
    }
}

void SimulatedGpsLogger::execute(const QByteArray &command)
{
    m_commands.append(command);
    // Missing fields read as empty and their numbers as 0, so a short command needs no check of
    // its own. An empty command still has one empty field, which makes first() valid.
    const QByteArrayList fields = command.split(',');
    const QByteArray &group = fields.first();
    if (group == "ID")
        reply("ID,2,13,1");
    else if (group == "MODE")
        executeMode(fields.value(1), fields.value(2).toInt());
    else if (group == "VAR")
        executeVariable(fields.value(1), fields.value(2));
    else if (group == "FILE")
        executeFile(fields.value(1), fields.value(2).toInt());
    else if (group != "RESET")
        reply("ERROR,COMMAND");
}

void SimulatedGpsLogger::executeMode(const QByteArray &action, int argument)
{
    if (action == "START") {
        m_streaming = true;
        // A new generation makes the timer of an earlier stream lapse. Without it, STOP and START
        // within one interval would leave two chains running.
        stream(++m_streamGeneration);
    } else if (action == "STOP") {
        m_streaming = false;
    } else if (action == "READONE") {
        send(m_block);
    } else if (action == "RATE") {
        // The new rate counts from the next block on; a timer that is already set keeps its
        // interval.
        m_parameters.insert("DATARATE", argument);
    }
}

void SimulatedGpsLogger::executeVariable(const QByteArray &name, const QByteArray &argument)
{
    if (!m_parameters.contains(name))
        return;
    if (argument != "?")
        m_parameters.insert(name, argument.toInt());
    // Queries and changes get the same answer, the value now stored: "VAR,FILTERDIV,9" is answered
    // with 9.
    reply("VAR," + name + ',' + QByteArray::number(m_parameters.value(name)));
}

void SimulatedGpsLogger::executeFile(const QByteArray &action, int id)
{
    if (action == "STOP")
        return;
    // For LIST the number is where the page starts, not a file that must exist, so this comes
    // before the check for unknown ids.
    if (action == "LIST") {
        sendFileList(id);
    } else if (!m_files.contains(id)) {
        reply("ERROR,FILE");
    } else if (action == "DEL") {
        m_files.remove(id);
    } else if (action == "DUMP") {
        // Sent as stored and not through reply(), which would wrap it in another sentence.
        send(m_files.value(id).sentences);
    } else if (action == "STAT") {
        const File file = m_files.value(id);
        reply("FILE,STAT," + QByteArray::number(id) + ',' + QByteArray::number(file.sentences.size()) + ','
              + QLocale::c().toString(file.date, u"dd.MM.yy,hh:mm").toLatin1());
    }
}

void SimulatedGpsLogger::sendFileList(int firstId)
{
    QByteArray page;
    auto file = m_files.lowerBound(firstId);
    for (int slot = 0; slot < FilesPerPage; ++slot) {
        page += ',';
        if (file != m_files.end())
            page += QByteArray::number((file++).key());
    }
    // The first field is the id at which the next page starts, empty on the last page. With files
    // 1 to 10, "LIST,1" gives "FILELIST,9,1,2,3,4,5,6,7,8" and "LIST,9" gives
    // "FILELIST,,9,10,,,,,,".
    reply("FILELIST," + (file == m_files.end() ? QByteArray() : QByteArray::number(file.key())) + page);
}

void SimulatedGpsLogger::stream(int generation)
{
    if (!m_streaming || generation != m_streamGeneration)
        return;
    send(m_block);
    // A rate of 10 gives 100 ms. The bounds prevent a division by zero, also when DATARATE was
    // removed, and keep the interval at 1 ms or more.
    after(1000 / qBound(1, m_parameters.value("DATARATE"), 1000), [this, generation] { stream(generation); });
}

void SimulatedGpsLogger::reply(const QByteArray &fields)
{
    send(nmeaSentence("PZVN," + fields));
}
