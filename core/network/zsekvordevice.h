#pragma once

#include "core/zmarviloxglobal.h"

#include <QDate>
#include <QHostAddress>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QVariant>

class QNetworkAccessManager;
class QNetworkReply;

/// The names in the status document of an antenna array. All values are texts.
namespace SekVorStatus {
constexpr char Model[] = "model";
constexpr char Serial[] = "serial";
constexpr char Options[] = "options";
constexpr char FirmwareDate[] = "fwversion";
constexpr char Sectors[] = "sectors";
constexpr char Elements[] = "elements";
constexpr char ElementLabels[] = "element_labels"; ///< One for each element, separated by ';'.
constexpr char AntennaModels[] = "antenna_models"; ///< Likewise.
constexpr char DisabledPorts[] = "disabled_ports"; ///< "sector_element", either of them "*"; separated by ';'.
constexpr char CurrentSector[] = "current_sector";
constexpr char CurrentElement[] = "current_element";
constexpr char Amplifier[] = "amplifier";
constexpr char Chopper[] = "chopper";
} // namespace SekVorStatus

/// The HTTP client of one SekVor sector-antenna array.
///
/// The array connects one of its ports to the analyser. A port is a sector (a direction) and an antenna element, both
/// counted from 0; its number is element * sectors + sector.
///
/// The getters answer from a copy of the array's status, which the first read after any command fetches anew. If that
/// fails they answer the last known values, or those of an array of 16 by 4, and the next read tries again.
///
/// Every request runs the event loop until the array has answered, for up to 60 s. The client may be deleted meanwhile;
/// the call then fails.
class ZMARVILOX_EXPORT ZSekVorDevice : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DiscoveryPort = 30303;
    /// What getActivePort() gives when the array names a port that it does not have.
    static constexpr int NoPort = -1;

    /// Sends nothing yet.
    ZSekVorDevice(const QHostAddress &address, quint16 port, QObject *parent = nullptr);

    /// Broadcasts a request from \a bindAddress, or from any IPv4 address when that is null, loopback or not the
    /// host's. Returns the sender of each answer that is not the host itself. Blocks for the whole of \a timeoutMs
    /// without processing events, and may be called from any thread.
    static QList<QHostAddress> udpDiscovery(int timeoutMs, const QHostAddress &bindAddress = QHostAddress());

    /// Whether the array answers in time. The test switches its automatic rotation off.
    bool testConnection(int timeoutMs);

    /// The request for the page \a name. The status counts as outdated from here on.
    QNetworkRequest makeRequest(const QString &name, const QString &query = QString());
    /// Whether \a reply finishes in time and without an error. One that is late is aborted.
    bool waitForReply(QNetworkReply *reply, int timeoutMs);

    /// Fetches the status. Names that the document lacks keep their values.
    bool updateStatusXml();
    /// The value of a SekVorStatus name; invalid when the array has never told it and it has no default.
    QVariant getObjectState(const QString &name);
    /// Changes only the copy, until a status document carries \a name.
    void overwriteStatusValue(const QString &name, const QString &value);

    /// 0 when the status holds no sensible count.
    int getSectorCount();
    int getElementCount();

    int getCurrentSector();
    int getCurrentElement();
    /// NoPort when the current sector or element is no number or lies outside the counts. While the array has not
    /// told them, both read 0.
    int getActivePort();

    /// False, without a request, for a port that the array does not have.
    bool activatePort(int port, bool amplifier);
    bool activatePort(int sector, int element, bool amplifier);

    /// The label of \a element; the last label stands for all further elements. Unless \a sector is negative a number
    /// follows: the sector, counted on through neighbouring elements that share the label.
    QString getElementLabel(int element, int sector = -1);

    /// The automatic rotation through the sectors. It reads as on unless the array says that it is off.
    bool setChopperMode(bool on);
    bool getChopperMode();

    bool setAmplifierStatus(bool on);
    bool getAmplifierStatus();

    /// Each as "sector_element", ordered by sector, then element.
    QStringList getDisabledPorts();
    bool isPortDisabled(int sector, int element);

    /// Invalid when unknown.
    QDate firmwareVersion();

private:
    using Status = QMap<QString, QVariant>;

    Status currentStatus();
    bool sendCommand(const char *name, const QString &query, int timeoutMs);
    bool selectPort(int sector, int element, bool amplifier);

    QHostAddress m_address;
    quint16 m_port;
    QNetworkAccessManager *m_manager;
    Status m_status;
    bool m_statusValid = false;
    unsigned m_requestCount = 0;
};
