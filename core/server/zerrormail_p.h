#pragma once

#include <QString>

namespace ZErrorMail {

/// Fills the mail template in \a folder and hands it to \a program, blocking until that has ended or 30 s have passed.
/// Does nothing unless the folder's files name a receiver and a sender. No failure is reported.
void send(const QString &program, const QString &folder, const QString &ownAddress, const QString &message);

} // namespace ZErrorMail
