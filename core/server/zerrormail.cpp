/*
 * Fills a mail template with the user data and the message, writes the result to a file in the
 * same folder and feeds that file to an external mail program. The receiver comes from one
 * settings file and the sender from another; without both, the work ends before the template is
 * opened. Slips in the keys and the template are collected as sentences and do not stop the mail,
 * while an unreadable template or an unwritable message file does.
 */
#include "core/server/zerrormail_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/server/zserverconfig.h"
#include "core/util/zfileutil.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr int ProgramTimeoutMs = 30'000;

const QString UserDataName = QStringLiteral("userData");
const QString MailSettingsName = QStringLiteral("ssmtp.conf");
const QString TemplateName = QStringLiteral("email-marvilox-error.tmpl");

/// Empty where \a program started, ended within its time and gave exit code 0; else what went wrong.
QString runMailProgram(const QString &program, const QString &receiver, const QString &messagePath)
{
    qCDebug(lcServer) << "void ZTcpServer::deviceError(int)" << program << receiver;
    QProcess process;
    // Has to be set before start(). The program meets the end of its input where the file ends, so
    // nothing has to be written to it or closed.
    process.setStandardInputFile(messagePath);
    process.start(program, {receiver});
    if (!process.waitForStarted()) {
        return QStringLiteral("The error mail was not sent: the mail program %1 could not be started (%2)")
            .arg(program, process.errorString());
    }
    if (!process.waitForFinished(ProgramTimeoutMs)) {
        process.kill();
        // kill() only asks for the end; this waits for it, so that the process is not still
        // running when its QProcess is destroyed.
        process.waitForFinished();
        return QStringLiteral("The mail program %1 did not end within %2 seconds and was stopped: the error mail may "
                              "not have gone out")
            .arg(program)
            .arg(ProgramTimeoutMs / 1000);
    }
    // Comes before the exit code, which means something only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("The mail program %1 crashed: the error mail may not have gone out").arg(program);
    if (process.exitCode() != 0) {
        return QStringLiteral("The mail program %1 ended with exit code %2: the error mail may not have gone out")
            .arg(program)
            .arg(process.exitCode());
    }
    return {};
}

/// Why a key that the mail needs is empty, naming its file.
QString missingKeyText(const QString &path, const char *key, const char *role)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("No error mail was sent: %1, which names the %2, does not exist").arg(path, role);
    // Reached for an absent key and for one with an empty value alike, as both read as empty text.
    return QStringLiteral("No error mail was sent: %1 names no %2 (its key \"%3\")").arg(path, role, key);
}

} // namespace

QStringList ZErrorMail::send(const QString &program, const QString &folder, const QString &ownAddress,
                             const QString &message)
{
    const auto path = [&folder](const QString &name) { return folder + QDir::separator() + name; };
    QSettings userData(path(UserDataName), QSettings::IniFormat);
    // Comes before the first value is read, as the codec of a QSettings has to be set before its
    // data is accessed.
    ZServerConfig::readAsWritten(userData);
    // A key with a slip ("locaton") would leave its line of the mail empty, and "e-mail" the mail unsent.
    static const QStringList userDataKeys = {QStringLiteral("email"),   QStringLiteral("location"),
                                             QStringLiteral("company"), QStringLiteral("department"),
                                             QStringLiteral("contact"), QStringLiteral("phone")};
    const QString keySlip = ZServerConfig::keySlip(userData, userDataKeys);
    const QString receiver = ZServerConfig::text(userData, "email");
    QSettings mailSettings(path(MailSettingsName), QSettings::IniFormat);
    ZServerConfig::readAsWritten(mailSettings);
    const QString sender = ZServerConfig::text(mailSettings, "root");
    QFile mailTemplate(path(TemplateName));
    if (receiver.isEmpty() || sender.isEmpty()) {
        // A folder without any of the files asks for no mail.
        const bool asked =
            QFileInfo::exists(path(UserDataName)) || QFileInfo::exists(path(MailSettingsName)) || mailTemplate.exists();
        if (!asked)
            return {};
        // With both missing, only the receiver is told. The slip is added there alone, since it
        // was looked for in the user data and not in the sender's file.
        if (!receiver.isEmpty())
            return {missingKeyText(path(MailSettingsName), "root", "sender")};
        const QString missing = missingKeyText(path(UserDataName), "email", "receiver");
        return {keySlip.isEmpty() ? missing : QStringLiteral("%1: %2").arg(missing, keySlip)};
    }
    if (!mailTemplate.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {QStringLiteral("No error mail was sent: its template %1 cannot be read (%2)")
                    .arg(mailTemplate.fileName(), mailTemplate.errorString())};
    }

    // QSettings splits an unquoted value at its commas and text() joins it again, so "Hall
    // 2,North" becomes "Hall 2, North".
    const QString location = ZServerConfig::text(userData, "location");
    // Serves to recognise, blank out and fill the placeholders, so a new entry takes part in all
    // three. The message stands last: a "###PHONE###" within its text is not filled.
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

    // A slip in a placeholder (###RECIEVER###) would leave the receiver out of the mail's headers.
    QStringList told;
    if (!keySlip.isEmpty()) {
        told << QStringLiteral("The error mail's user data %1 is read other than written: %2, and the mail goes out "
                               "without it")
                    .arg(path(UserDataName), keySlip);
    }
    const auto isPlaceholder = [&placeholders](const QString &text) {
        return std::any_of(std::begin(placeholders), std::end(placeholders),
                           [&text](const auto &entry) { return text == QLatin1String(entry.first); });
    };
    const auto tellNone = [&](const QString &found) {
        const QString text = QStringLiteral("The error mail's template %1 holds %2, which is none of its "
                                            "placeholders, and it is sent as written")
                                 .arg(mailTemplate.fileName(), found);
        // A wrongly cased "###Phone###" is found by both searches below, and a slip may stand in
        // the template twice; each text is told once.
        if (!told.contains(text))
            told << text;
    };
    static const QRegularExpression placeholderPattern(QStringLiteral("###[A-Za-z_]+###"));
    for (auto match = placeholderPattern.globalMatch(mail); match.hasNext();) {
        if (const QString found = match.next().captured(); !isPlaceholder(found))
            tellNone(found);
    }
    // So would one that lost a "#" (##MESSAGE###), which leaves the mail without the analyser's fault.
    QString rest = mail;
    // Whole placeholders go first, so that a "#" left beside a known name marks a damaged one. The
    // space keeps the neighbours apart: "####IP###PHONE" becomes "# PHONE", where "#PHONE" would
    // be told as a slip.
    for (const auto &entry : placeholders)
        rest.replace(QLatin1String(entry.first), QLatin1String(" "));
    static const QRegularExpression hashedName(QStringLiteral("#*[A-Za-z_]+#*"));
    for (auto match = hashedName.globalMatch(rest); match.hasNext();) {
        const QString found = match.next().captured();
        // "##MESSAGE###" gives MESSAGE, and with three signs on both sides a known placeholder, so
        // it is told; a plain "Message" carries no "#" and is passed over.
        const QString name = QString(found).remove(QLatin1Char('#')).toUpper();
        if (found.contains(QLatin1Char('#')) && isPlaceholder(QLatin1String("###") + name + QLatin1String("###")))
            tellNone(found);
    }
    for (const auto &[placeholder, value] : placeholders)
        mail.replace(QLatin1String(placeholder), value);

    const QString messagePath = path(QStringLiteral("email-error.tosend"));
    // The program reads this file as its input, so after a failed save it is not run, and the
    // slips told so far are returned with the reason.
    if (!ZFileUtil::saveAtomically(messagePath, mail.toLatin1()))
        return told << QStringLiteral("No error mail was sent: %1 cannot be written").arg(messagePath);
    if (const QString failure = runMailProgram(program, receiver, messagePath); !failure.isEmpty())
        told << failure;
    return told;
}
