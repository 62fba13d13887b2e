#pragma once

#include <QIODevice>

/**
 * A recording without the numbers in its "Values" elements, which are nearly all of its bytes. Counting the sweeps
 * does not need them, and leaving them out is many times faster than having the XML reader go through them.
 * Any other character in a list is passed on, so that damage still shows.
 */
class ZTdrSkimmer : public QIODevice
{
public:
    /// Reads @p source from its present position; it must outlive the skimmer.
    explicit ZTdrSkimmer(QIODevice *source);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    char *skim(const QByteArray &piece, char *out);

    QIODevice *m_source;
    bool m_inList = false;
};
