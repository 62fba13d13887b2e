#pragma once

#include "host/desktop/source.h"

#include <QDialog>

#include <memory>

class Ui_ServerLoginDialog;

/// Asks for a measurement server and an account on it. It remembers all but the password.
class ServerLoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ServerLoginDialog(QWidget *parent);
    ~ServerLoginDialog() override;

    Source::Login login() const;

    void accept() override;

private:
    const std::unique_ptr<Ui_ServerLoginDialog> m_ui;
};
