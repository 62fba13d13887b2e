/*
 * Builds the table of command names for one type of device and uses it to translate between
 * command texts and numbers. The constructor copies the constant rows into Command entries, with
 * the rows of the device's family last. A text lookup asks the entries in that order through
 * isCommand(), which checks category and name, so the first entry that fits wins. Numbers repeat
 * between categories, so the way back from a number to a text needs the category as well.
 */
#include "core/network/zservercommands.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zvariables.h"
#include "core/network/ztcpprotocols.h"

#include <QMetaEnum>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using C = ZServerCommands;

constexpr QLatin1Char Separator(':');
// Used both for the stored short form and for cutting a received word in isCommand(); the two can
// match only while they share this length.
constexpr int ShortFormLength = 4;

// Some of these texts hold a ':' themselves, which is why isCommand() splits at the last ':' and
// not at the first. Both spellings are accepted, but commandString() gives only the long one. No
// text is the beginning of another category's text, so the order of these rows does not matter.
constexpr struct
{
    C::CommandType type;
    const char *longText;
    const char *shortText;
} Categories[] = {
    {C::SERVER, "SERVER", "SERV"},
    {C::MARVILOX_INFO, "MARVILOX:INFO", "MARV:INFO"},
    {C::MARVILOX_CONTROL, "MARVILOX:CTRL", "MARV:CTRL"},
    {C::MARVILOX_CALCULATION, "MARVILOX:CALC", "MARV:CALC"},
};

enum ShortForm { NoShortForm, FourLetters };

// A row that leaves out the last members gets no alias and no short form.
struct Row
{
    // Unique only within a category: 2 is both CommonReset and ServerRestart.
    int id;
    const char *longName;
    const char *alias = "";
    ShortForm shortForm = NoShortForm;
};

// An alias or short form would have no effect here, since isCommand() compares a common command
// with its long name alone.
constexpr Row CommonRows[] = {
    {C::CommonIdentify, "*IDN"},
    {C::CommonReset, "*RST"},
    {C::CommonSelfTest, "*TST"},
    {C::CommonOperationComplete, "*OPC"},
    {C::CommonWait, "*WAI"},
    {C::CommonClearStatus, "*CLS"},
    {C::CommonEventStatusEnable, "*ESE"},
    {C::CommonEventStatusRegister, "*ESR"},
    {C::CommonServiceRequestEnable, "*SRE"},
    {C::CommonStatusByte, "*STB"},
};

constexpr Row ServerRows[] = {
    {C::ServerShutdown, "SHUTDOWN", "SDN", FourLetters},
    {C::ServerRestart, "RESTART", "RST", FourLetters},
    {C::ServerConfig, "CONFIG", "CFG", FourLetters},
    {C::ServerClients, "CLIENTS", "CLT", FourLetters},
    {C::ServerReconnectDevice, "RECONNECT_MARVILOX", "RECMARV", FourLetters},
    {C::ServerCommandList, "COMMANDS", "CMD", FourLetters},
    {C::ServerDisconnectDevice, "DISCONNECT_DEVICE", "DCON_DEV", FourLetters},
    {C::ServerReloadUsers, "RELOAD_USERS", "RLD_USR", FourLetters},
};

constexpr Row InfoRows[] = {
    {C::InfoDescription, "DESCRIPTION", "DESC", FourLetters},
    {C::InfoSerial, "SERIAL", "SER", FourLetters},
    {C::InfoOptions, "OPTIONS", "", FourLetters},
    {C::InfoIdentify, "IDN"},
    {C::InfoSetup, "SETUP", "", FourLetters},
    {C::InfoFirmware, "FIRMWARE", "FMW", FourLetters},
    {C::InfoCalibrationDate, "CALIBRATIONDATE", "CALDATE", FourLetters},
    {C::InfoMaxHold, "MAXHOLD", "MAXH", FourLetters},
    {C::InfoResetMaxHold, "RESETMAXHOLD", "RSTMAXH", FourLetters},
    {C::InfoProfile, "PROFILE", "", FourLetters},
};

// SWEEPING and SWEEPRESET begin with the same four letters. With FourLetters, SWEEPING would also
// accept the word SWEEPRESET through "SWEE" and, standing first, would take it over.
constexpr Row ControlRows[] = {
    {SV::UsbMeasurementData, "SWEEPING", "SWEEP"},
    {SV::StartFrequency, "STARTFRQ", "START", FourLetters},
    {SV::StopFrequency, "STOPFRQ", "STOP", FourLetters},
    {SV::CenterFrequency, "CENTFRQ", "CENT", FourLetters},
    {SV::SpanFrequency, "SPAN", "", FourLetters},
    {SV::ResolutionBandwidth, "RBW", "", FourLetters},
    {SV::VideoBandwidth, "VBW", "", FourLetters},
    {SV::SweepTime, "SWTIME", "SWT"},
    {SV::AttenuationFactor, "ATTEN", "", FourLetters},
    {SV::Beep, "BEEP", "", FourLetters},
    {SV::UsbResetSweep, "SWEEPRESET", "SWPRST"},
    {SV::DemodulatorMode, "DEMODULATOR_MODE", "DEMOD_MODE", FourLetters},
    {SV::SpeakerVolume, "SPKVOLUME", "", FourLetters},
    {C::readFileOperation(), "READ_FILE", "RFILE", FourLetters},
};

// The TRACE rows all begin with "TRAC"; with FourLetters, TRACE_CURRENT would answer for each of
// them. The "RECO" of RECORD does not clash with that of RECONNECT_MARVILOX, because the
// categories differ.
constexpr Row CalculationRows[] = {
    {C::CalcPeakSuppression, "PEAKSUPPRESSION", "PSUP", FourLetters},
    {C::CalcRecord, "RECORD", "", FourLetters},
    {C::CalcBatchRecord, "BATCH_RECORD", "BREC", FourLetters},
    {C::CalcTraceCurrent, "TRACE_CURRENT", "TRACE_CUR"},
    {C::CalcTraceMaximum, "TRACE_MAXIMUM", "TRACE_MAX"},
    {C::CalcTraceMinimum, "TRACE_MINIMUM", "TRACE_MIN"},
    {C::CalcTraceAverage, "TRACE_AVERAGE", "TRACE_AVG"},
    {C::CalcTraceAverageBufferSize, "TRACE_AVERAGE_BUFFER_SIZE", "TRACE_AVG_BUF_SIZE"},
    {C::CalcTraceResetMaximum, "TRACE_RESET_MAXIMUM", "TRACE_RST_MAX"},
    {C::CalcTraceResetMinimum, "TRACE_RESET_MINIMUM", "TRACE_RST_MIN"},
    {C::CalcTraceResetAverage, "TRACE_RESET_AVERAGE", "TRACE_RST_AVG"},
    {C::CalcSweepProfile, "SWEEP_PROFILE", "SWP_PROF", FourLetters},
    {C::CalcTriggerRefresh, "TRIGGER_REFRESH", "TRG_REF", FourLetters},
};

constexpr Row NFControlRows[] = {
    {SV::Sensor, "SENSOR", "SENS", FourLetters},
    {SV::Dimension, "DIMENSION", "", FourLetters},
    {SV::SampleProcessing, "SAMPLE_PROCESSING", "SAMPPROC", FourLetters},
};

// Without FourLetters a name must arrive in full or as its alias: "SWEEPFREQ" finds nothing, while
// "DETECT" finds DETECTOR through "DETE".
constexpr Row HFV4ControlRows[] = {
    {SV::DetectorMode, "DETECTOR", "", FourLetters},
    {SV::AntennaType, "ANTENNATYPE", "ANTTYPE", FourLetters},
    {SV::SweepFrequencyPoints, "SWEEPFREQUENCYPOINTS", "SWP"},
    {SV::Preamplifier, "PREAMP", "", FourLetters},
    {SV::EnableCache, "ENABLE_CACHE", "CACHE"},
    {SV::ReceiverConfiguration, "RECEIVER", "", FourLetters},
    {SV::RBWFrequencySteps, "RBW_FREQUENCY_STEPS", "RBW_FRQ_STEPS"},
    {SV::LevelTone, "LEVELTONE", "", FourLetters},
};

template <size_t Count>
void addCommands(QVector<C::Command> &commands, C::CommandType type, const Row (&rows)[Count])
{
    for (const Row &row : rows) {
        commands << C::Command(type, row.id, QLatin1String(row.longName), QLatin1String(row.alias),
                               row.shortForm == FourLetters);
    }
}

/// Accepted, for the clients that send them, but without effect on the server.
constexpr std::pair<C::CommandType, int> WithoutEffect[] = {
    {C::SERVER, C::ServerRestart},
    {C::REQUIRED_CMDS, C::CommonWait},
    {C::REQUIRED_CMDS, C::CommonClearStatus},
    {C::REQUIRED_CMDS, C::CommonEventStatusEnable},
    {C::REQUIRED_CMDS, C::CommonEventStatusRegister},
    {C::REQUIRED_CMDS, C::CommonServiceRequestEnable},
    {C::REQUIRED_CMDS, C::CommonStatusByte},
};

const char *usageOf(const C::Command &entry)
{
    // The category belongs to the key: CommonWait and ServerReconnectDevice are both 5, and only
    // the first is without effect.
    const std::pair<C::CommandType, int> key(entry.type, entry.id);
    if (std::find(std::begin(WithoutEffect), std::end(WithoutEffect), key) != std::end(WithoutEffect))
        return "(without effect)";
    // The profile's label is written by any client.
    if (key == std::pair<C::CommandType, int>(C::MARVILOX_INFO, C::InfoProfile))
        return " [?|label]";

    switch (entry.type) {
    case C::MARVILOX_INFO:
        return "(read only)";
    case C::MARVILOX_CONTROL:
        return " [?|value]";
    default:
        return "(trigger)";
    }
}

} // namespace

// The names are stored in capitals because isCommand() raises the received word and then compares
// case-sensitively. The long name must stay first, as expand() reads index 0.
ZServerCommands::Command::Command(CommandType type, int id, const QString &longName, const QString &alias,
                                  bool fourLetterForm)
    : type(type)
    , id(id)
    , names{longName.toUpper()}
{
    if (!alias.isEmpty())
        names << alias.toUpper();
    // Cut from the long name, not from the alias: DEMODULATOR_MODE gives "DEMO". A shorter name
    // such as RBW is merely stored twice, which changes no lookup.
    if (fourLetterForm)
        names << longName.left(ShortFormLength).toUpper();
}

QString ZServerCommands::Command::expand() const
{
    return commandString(type) + Separator + names.value(0);
}

bool ZServerCommands::Command::isCommand(const QString &text) const
{
    // A common command holds no ':' and would fail the separator check below, so it is decided
    // here.
    if (type == REQUIRED_CMDS)
        return text.toUpper() == names.value(0);

    const int separator = text.lastIndexOf(Separator);
    if (separator < 0 || commandType(text.left(separator)) != type)
        return false;
    const QString word = text.mid(separator + 1).toUpper();
    // "marv:ctrl:center" leaves "CENTER", whose first four letters are the alias of CENTFRQ.
    // left() does not change a word of up to four letters, so that one must equal a stored name.
    return names.contains(word) || names.contains(word.left(ShortFormLength));
}

ZServerCommands::ZServerCommands(MarviloxDeviceType type)
{
    addCommands(m_commands, REQUIRED_CMDS, CommonRows);
    addCommands(m_commands, SERVER, ServerRows);
    addCommands(m_commands, MARVILOX_INFO, InfoRows);
    addCommands(m_commands, MARVILOX_CONTROL, ControlRows);
    addCommands(m_commands, MARVILOX_CALCULATION, CalculationRows);
    // Any other type, HF included, gets the shared commands only.
    if (type == MarviloxDeviceType::NF)
        addCommands(m_commands, MARVILOX_CONTROL, NFControlRows);
    else if (type == MarviloxDeviceType::HFV4)
        addCommands(m_commands, MARVILOX_CONTROL, HFV4ControlRows);
}

MarviloxDeviceType ZServerCommands::tableType(const ZMarviloxDevice &device)
{
    // HFV4 is asked first, so a device that answers to both families gets the HFV4 table.
    for (const MarviloxDeviceType family : {MarviloxDeviceType::HFV4, MarviloxDeviceType::NF}) {
        if (device.isDeviceType(family))
            return family;
    }
    return MarviloxDeviceType::HF;
}

ZServerCommands::CommandType ZServerCommands::commandType(const QString &line)
{
    const auto beginsWith = [&](const char *text) { return line.startsWith(QLatin1String(text), Qt::CaseInsensitive); };

    // Must precede the test for '*' at the end, which would give REQUIRED_CMDS.
    if (beginsWith("*IDN"))
        return MARVILOX_INFO;
    if (beginsWith(ZTcpPackage::Authentication))
        return AUTHENTICATION;
    // Only the beginning is compared, so this works for a whole line with its value as well as for
    // the bare category that isCommand() passes.
    for (const auto &category : Categories) {
        if (beginsWith(category.longText) || beginsWith(category.shortText))
            return category.type;
    }
    return beginsWith("*") ? REQUIRED_CMDS : UNKNOWN;
}

QString ZServerCommands::commandString(CommandType type)
{
    for (const auto &category : Categories) {
        if (category.type == type)
            return QLatin1String(category.longText);
    }
    return {};
}

QString ZServerCommands::peakSuppressionString(ZSweepProcessor::PeakSuppressionMode mode)
{
    // valueToKey() gives a null pointer for a value without an enumerator, which becomes an empty
    // text.
    return QLatin1String(QMetaEnum::fromType<ZSweepProcessor::PeakSuppressionMode>().valueToKey(mode));
}

quint16 ZServerCommands::variableIdByCommand(const QString &command) const
{
    // The category of the entry is not returned: "*RST" and "SERVER:RESTART" both give 2.
    for (const Command &entry : m_commands) {
        if (entry.isCommand(command))
            return quint16(entry.id);
    }
    return NoCommand;
}

QString ZServerCommands::commandStringByIdAndType(quint16 id, CommandType type) const
{
    for (const Command &entry : m_commands) {
        // The number alone would not do: 2 would stop at *RST, which stands earlier in the table,
        // instead of reaching SERVER:RESTART.
        if (entry.type == type && entry.id == id)
            return entry.expand();
    }
    return {};
}

QStringList ZServerCommands::commandList() const
{
    QStringList texts;
    for (const Command &entry : m_commands)
        texts << entry.expand();
    return texts;
}

QString ZServerCommands::commandListFormatted() const
{
    QString help = QStringLiteral("Server commands:\n"
                                  "Syntax read/write: \tCATEGORY:SUBCATEGORY:COMMAND_[?|value]\n"
                                  "\t\t\t?: read value\n"
                                  "\t\t\tvalue: write value\n\n"
                                  "Syntax read only/trigger: \tCATEGORY:SUBCATEGORY:COMMAND\n"
                                  "Command list:\n");
    for (const Command &entry : m_commands)
        help += QStringLiteral("\t%1\t\t%2\n").arg(entry.expand(), QLatin1String(usageOf(entry)));
    return help;
}

#include "moc_zservercommands.cpp"
