/*
 * Sets up a complete chain for tests of the spectrum controls: a scripted device feeds a sweep
 * processor, the processor feeds a scene, and the panel acts on that scene. Answers to modal
 * dialogs are queued before the click that opens them, because the click returns only once the
 * dialog is closed.
 */
#pragma once

#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/panels/spectrum/zspectrumcontrolwidget.h"
#include "gui/panels/trigger/ztriggereditordialog.h"
#include "tests/gui/panels/devicepanelfixture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"

#include <QDialogButtonBox>
#include <QPushButton>

inline void pressStandardButton(QDialog *dialog, QDialogButtonBox::StandardButton button)
{
    dialog->findChild<QDialogButtonBox *>()->button(button)->click();
}

/// The spectrum panel, bound to the view of a scripted device that sweeps from 900 to 1000 MHz.
class SpectrumPanelFixture : public DevicePanelFixture<ZSpectrumControlWidget>
{
protected:
    SpectrumPanelFixture()
    {
        processor.setDevice(&device);
        scene->setSceneRect(0, 0, 800, 500);
        scene->setProcessor(&processor);
        panel.setTarget(scene.get());
    }

    void press(const char *name) { control<QAbstractButton>(name)->click(); }
    ZGraphicsSpectrumWidget *graph() const { return scene->spectrumWidget(); }

    /// Answers the next trigger editor with Apply.
    void userAppliesTrigger(const std::function<void(ZTriggerEditorDialog *)> &edit = {})
    {
        // The edit is captured by value, as it runs when an editor opens, after this call has
        // returned.
        user.operates<ZTriggerEditorDialog>([edit](ZTriggerEditorDialog *editor) {
            if (edit)
                edit(editor);
            pressStandardButton(editor, QDialogButtonBox::Apply);
        });
    }

    // Destroyed in reverse order, so the scene goes before its processor and the processor before
    // its device.
    ScriptedDevice device;
    ZSweepProcessor processor;
    std::unique_ptr<ZGraphicsSpectrumScene> scene = std::make_unique<ZGraphicsSpectrumScene>();
    ModalResponder user;
};
