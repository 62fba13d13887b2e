#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

/// Takes the place of the desktop's handler for one URL scheme while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QString &scheme);
    ~UrlCatcher() override;

    QList<QUrl> urls;

private slots:
    void open(const QUrl &url) { urls.append(url); }

private:
    const QString m_scheme;
};
