#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/device/zvariables.h"
#include "tests/support/usb/fakeusbbus.h"
#include "tests/support/usb/simulatedperipheral.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <optional>

/// An analyser that speaks the wire protocol, for a FakeUsbBus or a FakeNetworkBridge.
///
/// It has the variables of its family, keeps start, stop, centre and span consistent, stores files,
/// and sends a whole sweep every SV::SweepTime milliseconds (50 at first) while measuring is on.
/// A high-frequency one starts with 100 to 500 MHz at -80 dBm, a low-frequency one with 1 to 101 kHz
/// at 1e-6 in the unit of its sensor. Values are as on the wire: see BandwidthIndex.
class SimulatedAnalyser : public SimulatedPeripheral
{
public:
    using VariableWrite = QPair<vid_t, float>;
    /// The level at a frequency in hertz. It is called in the threads of the carrier.
    using Signal = std::function<float(double hertz)>;

    /// \a family is NF, HF, HFV4 or V5; \a features holds ZMarviloxFeature bits.
    explicit SimulatedAnalyser(MarviloxDeviceType family, quint16 features = 0);

    /// A chip whose product id and description name the family.
    FakeChipSetup chipSetup(const QString &serial = QStringLiteral("SIM1")) const;

    /// Rewrites the information file. At first it names the model "SIM" and the serial number "00042".
    void setInformation(quint16 features, const QStringList &fields);

    /// Nothing if it has no such variable.
    std::optional<float> variable(vid_t vid) const;
    /// Changes or adds a variable as the analyser's own keys would, without telling the host.
    void setVariable(vid_t vid, float value);
    /// Writes of the variable fail from now on.
    void refuseWrites(vid_t vid);
    /// The set requests so far, refused ones included.
    QVector<VariableWrite> variableWrites() const;

    std::optional<QByteArray> file(quint16 id) const;
    void setFile(quint16 id, const QByteArray &content);
    void removeFile(quint16 id);
    /// Answers all requests for the file with a MarviloxFileStatus::Code; Ok ends that.
    void setFileFailure(quint16 id, int status);

    void setSignal(Signal signal);
    /// 51 at first. SV::SweepFrequencyPoints wins where it is above 1.
    void setSweepPoints(int points);
    bool isLoggedIn() const;

protected:
    void process(QByteArray &input) override;

private:
    bool isLowFrequency() const { return m_family == MarviloxDeviceType::NF; }
    void createVariables();
    void createFiles(quint16 features);

    void handle(const QByteArray &request);
    void answerGet(vid_t vid);
    void answerSet(vid_t vid, float value);
    void answerRead(quint16 id, int offset);
    void answerWrite(quint16 id, const QByteArray &chunk);
    void answerDelete(quint16 id);
    /// Sends the status, or the failure set for the file, and tells whether that was Ok.
    bool sendFileStatus(quint16 id, int status);

    void linkFrequencies(vid_t changed);
    void scheduleSweep();
    QByteArray sweepFrames();

    const MarviloxDeviceType m_family;
    bool m_loggedIn = false;
    QMap<vid_t, float> m_variables;
    QSet<vid_t> m_readOnly;
    QVector<VariableWrite> m_writes;
    QMap<quint16, QByteArray> m_files;
    QMap<quint16, int> m_fileFailures;
    Signal m_signal;
    int m_sweepPoints = 51;
    /// Counts the restarts, so that the timer of an abandoned sweep does nothing.
    int m_sweepGeneration = 0;
    quint32 m_timestamp = 0;
};
