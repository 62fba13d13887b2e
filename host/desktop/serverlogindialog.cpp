/*
 * Fills a login form from the settings, hands its fields out through login(), and writes them back
 * only in accept(), so a cancelled dialog leaves the stored values alone.
 */
#include "host/desktop/serverlogindialog.h"
#include "ui_serverlogindialog.h"

#include "core/server/ztcpserver.h"
#include "core/types/zsettings.h"

namespace {

constexpr const char *HostKey = "ServerLogin/host";
constexpr const char *PortKey = "ServerLogin/port";
constexpr const char *UserKey = "ServerLogin/user";

} // namespace

ServerLoginDialog::ServerLoginDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ServerLoginDialog>())
{
    m_ui->setupUi(this);
    m_ui->editHost->setText(ZSettings::value(HostKey, QStringLiteral("localhost")).toString());
    m_ui->editPort->setValue(ZSettings::value(PortKey, ZTcpServer::DefaultPort).toInt());
    m_ui->editUser->setText(ZSettings::value(UserKey).toString());
}

// Defined here because the header only declares the form class, and unique_ptr needs the whole
// type to delete it.
ServerLoginDialog::~ServerLoginDialog() = default;

Source::Login ServerLoginDialog::login() const
{
    // Only the host is trimmed; spaces in the user name or password may belong to them.
    return {m_ui->editHost->text().trimmed(), quint16(m_ui->editPort->value()), m_ui->editUser->text(),
            m_ui->editPassword->text()};
}

void ServerLoginDialog::accept()
{
    ZSettings::setValue(HostKey, login().host);
    ZSettings::setValue(PortKey, int(login().port));
    ZSettings::setValue(UserKey, login().user);
    QDialog::accept();
}

#include "moc_serverlogindialog.cpp"
