#pragma once

#include <QString>
#include <QStringList>

namespace ZErrorMail {

/// Fills the mail template in \a folder and hands it to \a program, blocking until that has ended or 30 s have passed.
/// Sends nothing unless the folder's files name a receiver and a sender. Returns what the error log is to say, a
/// sentence each: why no mail went out where the folder holds any of the mail's files, as an administrator who put
/// them there expects one; a placeholder of the template that is none of the mail's, sent as written; and a program
/// that could not be started, failed or did not end. Empty where the folder holds none of the files.
QStringList send(const QString &program, const QString &folder, const QString &ownAddress, const QString &message);

} // namespace ZErrorMail
