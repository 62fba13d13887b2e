#pragma once

#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>
#include <optional>

class Ui_ZCopyrightDialog;

/// The about dialog. Its texts describe the running application until they are set.
class ZGUI_EXPORT ZCopyrightDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZCopyrightDialog(QWidget *parent = nullptr);
    ~ZCopyrightDialog() override;

    /// Also the window title.
    void setTitle(const QString &title);
    void setRelease(const QString &text);
    void setBasedOn(const QString &text);
    void setCopyright(const QString &text);

    /// Shows a UTF-8 file of plain or rich text. One that cannot be read changes nothing.
    void loadLicenseText(const QString &fileName);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTexts();

    const std::unique_ptr<Ui_ZCopyrightDialog> m_ui;
    std::optional<QString> m_title;
    std::optional<QString> m_release;
    std::optional<QString> m_basedOn;
    std::optional<QString> m_copyright;
};
