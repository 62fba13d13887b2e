#include "core/server/zerrormail_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/server/zserverconfig.h"
#include "core/util/zfileutil.h"

#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTextStream>

#include <utility>

namespace {

constexpr int ProgramTimeoutMs = 30'000;

void runMailProgram(const QString &program, const QString &receiver, const QString &messagePath)
{
    qCDebug(lcServer) << "void ZTcpServer::deviceError(int)" << program << receiver;
    QProcess process;
    process.setStandardInputFile(messagePath);
    process.start(program, {receiver});
    if (process.waitForFinished(ProgramTimeoutMs))
        return;
    process.kill();
    process.waitForFinished();
}

} // namespace

void ZErrorMail::send(const QString &program, const QString &folder, const QString &ownAddress, const QString &message)
{
    const auto path = [&folder](const char *name) { return folder + QDir::separator() + QLatin1String(name); };
    const QSettings userData(path("userData"), QSettings::IniFormat);
    const QString receiver = ZServerConfig::text(userData, "email");
    const QString sender = ZServerConfig::text(QSettings(path("ssmtp.conf"), QSettings::IniFormat), "root");
    QFile mailTemplate(path("email-marvilox-error.tmpl"));
    if (receiver.isEmpty() || sender.isEmpty() || !mailTemplate.open(QIODevice::ReadOnly | QIODevice::Text))
        return;

    const QString location = ZServerConfig::text(userData, "location");
    const std::pair<const char *, QString> placeholders[] = {
        {"###RECEIVER###", receiver},
        {"###SENDER###", sender},
        {"###SUBJECT###", QStringLiteral("%1 - Marvilox device error").arg(location)},
        {"###LOCATION###", location},
        {"###COMPANY###", ZServerConfig::text(userData, "company")},
        {"###DEPARTMENT###", ZServerConfig::text(userData, "department")},
        {"###CONTACT###", ZServerConfig::text(userData, "contact")},
        {"###PHONE###", ZServerConfig::text(userData, "phone")},
        {"###IP###", ownAddress},
        {"###MESSAGE###", message},
    };
    QString mail = QTextStream(&mailTemplate).readAll();
    for (const auto &[placeholder, value] : placeholders)
        mail.replace(QLatin1String(placeholder), value);

    const QString messagePath = path("email-error.tosend");
    if (ZFileUtil::saveAtomically(messagePath, mail.toLatin1()))
        runMailProgram(program, receiver, messagePath);
}
