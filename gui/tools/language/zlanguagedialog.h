#pragma once

#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class Ui_ZLanguageDialog;

/// Offers the translation files of ZStorageLocation::localesPath(), each with its language, country and flag. A file
/// counts when its name holds a locale name, as "trq_de_DE.qm" does. The folder is read whenever the dialog is shown.
///
/// Installing the translation is left to the receiver of translationFileSelected().
class ZGUI_EXPORT ZLanguageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZLanguageDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZLanguageDialog() override;

public slots:
    void accept() override;

signals:
    /// Emitted before the dialog closes. \a filename is absolute, or empty when there was nothing to choose from.
    void translationFileSelected(const QString &filename);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const std::unique_ptr<Ui_ZLanguageDialog> m_ui;
};
