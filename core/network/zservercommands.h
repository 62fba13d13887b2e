#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/processing/zsweepprocessor.h"
#include "core/zmarviloxglobal.h"

#include <QObject>
#include <QStringList>
#include <QVector>

/// The commands that the measurement server accepts for one type of device.
///
/// A command text is a category, ':' and a name, as in "MARVILOX:CTRL:STARTFRQ" or "marv:ctrl:start". The lookups take
/// that text alone, without the "?", value or label that its line may have. A number means nothing without its
/// category.
class ZMARVILOX_EXPORT ZServerCommands : public QObject
{
    Q_OBJECT

public:
    /// The category of a command or of a received line.
    enum CommandType : int {
        UNKNOWN = 0,
        AUTHENTICATION = 1,       ///< The login line.
        SERVER = 2,               ///< "SERVER" or "SERV"; see ServerCommand.
        MARVILOX_INFO = 3,        ///< "MARVILOX:INFO" or "MARV:INFO"; see InfoCommand.
        MARVILOX_CONTROL = 4,     ///< "MARVILOX:CTRL" or "MARV:CTRL"; the number is a vid_t or readFileOperation().
        MARVILOX_CALCULATION = 5, ///< "MARVILOX:CALC" or "MARV:CALC"; see CalculationCommand.
        REQUIRED_CMDS = 6,        ///< Begins with '*'; see CommonCommand.
    };
    Q_ENUM(CommandType)

    /// The mandatory common commands of IEEE 488.2.
    enum CommonCommand : quint16 {
        CommonIdentify = 1,             ///< *IDN
        CommonReset = 2,                ///< *RST
        CommonSelfTest = 3,             ///< *TST
        CommonOperationComplete = 4,    ///< *OPC
        CommonWait = 5,                 ///< *WAI
        CommonClearStatus = 6,          ///< *CLS
        CommonEventStatusEnable = 7,    ///< *ESE
        CommonEventStatusRegister = 8,  ///< *ESR
        CommonServiceRequestEnable = 9, ///< *SRE
        CommonStatusByte = 10,          ///< *STB
    };

    enum ServerCommand : quint16 {
        ServerShutdown = 1,
        ServerRestart = 2,
        ServerConfig = 3,
        ServerClients = 4,
        ServerReconnectDevice = 5,
        ServerCommandList = 6,
        ServerDisconnectDevice = 9,
        ServerReloadUsers = 11,
    };

    enum InfoCommand : quint16 {
        InfoDescription = 1,
        InfoSerial = 2,
        InfoOptions = 3,
        InfoIdentify = 4,
        InfoSetup = 5,
        InfoFirmware = 6,
        InfoCalibrationDate = 7,
        InfoMaxHold = 8,
        InfoResetMaxHold = 9,
        InfoProfile = 10,
    };

    enum CalculationCommand : quint16 {
        CalcPeakSuppression = 1,
        CalcRecord = 2,
        CalcBatchRecord = 3,
        CalcTraceCurrent = 4,
        CalcTraceMaximum = 5,
        CalcTraceMinimum = 6,
        CalcTraceAverage = 7,
        CalcTraceAverageBufferSize = 8,
        CalcTraceResetMaximum = 9,
        CalcTraceResetMinimum = 10,
        CalcTraceResetAverage = 11,
        CalcSweepProfile = 12,
        CalcTriggerRefresh = 13,
    };

    /// One entry of the table.
    struct ZMARVILOX_EXPORT Command
    {
        Command(CommandType type, int id, const QString &longName, const QString &alias, bool fourLetterForm);

        /// The long category text, ':' and the long name. A common command has no category text: ":*IDN".
        QString expand() const;

        /// Whether \a text names this command, in any letter case. A name of four letters also stands for every word
        /// that begins with it. A common command accepts only its name.
        bool isCommand(const QString &text) const;

        CommandType type;
        int id;
        /// In capitals: the long name, then the alias and the four-letter form where there is one.
        QStringList names;
    };

    /// The commands of all devices, and for exactly NF or HFV4 the control commands of that family.
    explicit ZServerCommands(MarviloxDeviceType type);

    /// The type whose table serves \a device: HFV4 from the fourth generation on, NF, or else HF.
    static MarviloxDeviceType tableType(const ZMarviloxDevice &device);

    /// The category that \a line begins with, in any letter case. "*IDN" counts as MARVILOX_INFO.
    static CommandType commandType(const QString &line);

    /// The long text of a category; empty for UNKNOWN, AUTHENTICATION and REQUIRED_CMDS.
    static QString commandString(CommandType type);

    /// The name of the enumerator; empty for any other value.
    static QString peakSuppressionString(ZSweepProcessor::PeakSuppressionMode mode);

    /// The number of the control command READ_FILE. The reply's key is this number plus the file id.
    static constexpr int readFileOperation() { return 2000; }

    /// The number that stands for no command, in every category.
    static constexpr quint16 NoCommand = 0;

    /// The number of the command, whatever its category; NoCommand when there is none.
    quint16 variableIdByCommand(const QString &command) const;

    /// Command::expand() of that entry; empty when there is none.
    QString commandStringByIdAndType(quint16 id, CommandType type) const;

    /// Command::expand() of every entry.
    QStringList commandList() const;

    /// The help text, in several lines indented with tabs.
    QString commandListFormatted() const;

private:
    QVector<Command> m_commands;
};
