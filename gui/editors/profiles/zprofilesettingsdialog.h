#pragma once

#include "core/device/zmarviloxtypes.h"
#include "gui/zguiglobal.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMap>
#include <QPointer>

#include <memory>

class Ui_ZProfileSettingsDialog;
class ZMarviloxVariableDelegate;
class ZProfile;

/// Edits the device variables that a profile sets, as a table of names and values. It never changes the profile: read
/// getValues() once it has been accepted.
class ZGUI_EXPORT ZProfileSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZProfileSettingsDialog(QWidget *parent = nullptr);
    ~ZProfileSettingsDialog() override;

    /// The family whose variables the next setProfile() offers for a profile that names none. HF at first.
    void setDefaultFamily(MarviloxDeviceType family) { m_defaultFamily = family; }
    /// Shows the settings of \a profile, which is borrowed. With null the dialog can only be closed.
    void setProfile(const ZProfile *profile);

    /// The settings in the table. A value that was not edited keeps all its digits, and one that is no number is 0.
    /// Rows without a name are skipped; of two with the same name, the lower one holds.
    QMap<QString, float> getValues() const;

public slots:
    void accept() override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton *button);

private:
    void setButtons(QDialogButtonBox::StandardButtons buttons);

    const std::unique_ptr<Ui_ZProfileSettingsDialog> m_ui;
    ZMarviloxVariableDelegate *const m_nameDelegate;
    ZMarviloxVariableDelegate *const m_valueDelegate;
    MarviloxDeviceType m_defaultFamily = MarviloxDeviceType::HF;
    QPointer<const ZProfile> m_profile;
    QMap<QString, float> m_shownSettings;
};
