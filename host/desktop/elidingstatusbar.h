#pragma once

#include <QStatusBar>

/// A status bar whose message, where it is longer than the bar, ends in an ellipsis and is whole in its tool tip.
///
/// QStatusBar cuts a long message wherever the space ends, as in the middle of a frequency, which then reads as another
/// one beside the permanent widgets. currentMessage() stays the whole message.
class ElidingStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit ElidingStatusBar(QWidget *parent = nullptr);

    /// The message as it is drawn: elided to the space left of the permanent widgets.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Where the message is drawn, as QStatusBar places it.
    QRect messageRect() const;
    /// The widgets that the message leaves visible, by their place from the left.
    QList<QWidget *> visibleItems() const;
    void updateToolTip();
};
