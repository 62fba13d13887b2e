#pragma once

#include "core/zmarviloxglobal.h"

#include <QStringList>

/// The header that the command, sweep and GPS packages of the measurement server share.
///
/// The readers take a line without its line feed and never fail: a missing field reads as empty, and a field that is
/// no decimal number as 0.
class ZMARVILOX_EXPORT ZTcpData
{
public:
    /// The type word; see ZTcpPackage.
    QString packageType() const { return m_packageType; }
    int deviceId() const { return m_deviceId; }
    QString protocolVersion() const { return m_protocolVersion; }

protected:
    /// Takes the header of \a line and returns the fields that follow it.
    QStringList parseHeader(const QString &line);

private:
    QString m_packageType;
    int m_deviceId = 0;
    QString m_protocolVersion;
};

/// A received command package; see ZTcpProtocols::commandPackage().
class ZMARVILOX_EXPORT ZTcpCmd : public ZTcpData
{
public:
    ZTcpCmd() = default;
    explicit ZTcpCmd(const QString &line);

    void parseString(const QString &line);

    int command = 0; ///< A ZTcpPackage::CommandNumber.
    int id = 0;      ///< The key; 0 when that is a name.
    QString text;    ///< The value, up to its first ':'.
};
