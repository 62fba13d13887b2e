/*
 * Joins a line edit and a browse button into one path field, and supplies a delegate that uses it
 * as a cell editor. The line edit holds the only copy of the text, so typing, setText() and the
 * dialog all announce a change through its textChanged() signal.
 */
#include "gui/widgets/pickers/zlineeditfilebrowser.h"

#include "data/zdesktopservices.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

ZLineEditFileBrowser::ZLineEditFileBrowser(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new QLineEdit(this))
{
    auto *button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setToolTip(tr("Open dialog to select filename"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_lineEdit);
    layout->addWidget(button);
    setFocusProxy(m_lineEdit);

    connect(button, &QToolButton::clicked, this, &ZLineEditFileBrowser::showFileDialog);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &ZLineEditFileBrowser::textChanged);
}

QString ZLineEditFileBrowser::text() const
{
    return m_lineEdit->text();
}

void ZLineEditFileBrowser::setText(const QString &text)
{
    m_lineEdit->setText(text);
}

void ZLineEditFileBrowser::showFileDialog()
{
    // This widget may be destroyed while the dialog is open, so the guard is checked before the
    // text is set.
    const QPointer<ZLineEditFileBrowser> self(this);
    const QString path = ZDesktopServices::getFilename(true, this, QString(), text(), QString(), nullptr);
    if (self && !path.isEmpty())
        setText(path);
}

QWidget *ZLineEditFileBrowserDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                    const QModelIndex &index) const
{
    auto *editor = new ZLineEditFileBrowser(parent);
    editor->setFocusPolicy(Qt::WheelFocus);
    // The base delegate later exchanges the value with the model through the editor's USER
    // property, which is the text.
    editor->setText(index.data().toString());
    return editor;
}

#include "moc_zlineeditfilebrowser.cpp"
