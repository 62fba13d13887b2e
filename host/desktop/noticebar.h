#pragma once

#include <QFrame>
#include <QMap>

class QAction;
class QHBoxLayout;
class QLabel;

/// A line over the graphs that says why they do not move, with the command that goes on.
///
/// Each subject has its notice, and the bar shows the most pressing one: a lost connection before a range that the
/// analyser cannot sweep, before a silent analyser, before a measurement that a trigger has stopped. It hides when
/// there is none.
class NoticeBar : public QFrame
{
    Q_OBJECT

public:
    /// In the order in which they go first.
    enum class Subject { Connection, EmptyRange, Silence, Stopped };

    explicit NoticeBar(QWidget *parent = nullptr);

    /// Replaces the notice of \a subject. \a commands become buttons beside the text.
    void post(Subject subject, const QString &text, const QList<QAction *> &commands = {});
    void withdraw(Subject subject);
    bool has(Subject subject) const { return m_notices.contains(subject); }
    /// The text that it shows; empty when it is hidden.
    QString text() const;

private:
    struct Notice
    {
        QString text;
        QList<QAction *> commands;
    };

    void showFirst();

    QMap<Subject, Notice> m_notices;
    QLabel *const m_label;
    QHBoxLayout *const m_buttons;
};
