#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

/**
 * What the XML reader of a recording reads: the source up to its first byte that is not UTF-8, and, to count the
 * sweeps, without the numbers in its "Values" elements.
 *
 * The numbers are nearly all of a recording's bytes. Counting the sweeps does not need them, and leaving them out
 * is many times faster than having the XML reader go through them. Any other character in a list is passed on, so
 * that damage still shows.
 *
 * The XML reader notices a byte that is not UTF-8 only for a whole piece of input at a time, and then drops the
 * piece, so a damaged recording would lose the sweeps before the byte in that piece and be said to be damaged
 * where the piece begins. Ending the input at the byte keeps them, and the reader stops right there.
 */
class ZTdrSkimmer : public QIODevice
{
public:
    enum Mode {
        SkimLists, ///< Leaves out the numbers of "Values".
        KeepLists, ///< Passes on every byte up to the first that is not UTF-8.
    };

    /// Reads @p source from its present position; it must outlive the skimmer.
    explicit ZTdrSkimmer(QIODevice *source, Mode mode = SkimLists);

    bool isSequential() const override { return true; }
    /// Whether the input ended early, at a byte that is not UTF-8.
    bool endedAtBadEncoding() const { return m_badEncoding; }
    /// Whether the input ended early, where zero bytes stand in place of the rest of the source.
    bool endedAtZeroBytes() const { return m_zeroBytes; }
    /// The character that XML cannot hold at which the input ended early, as a control character garbled into the
    /// file; none where it did not. The XML reader would stop there with a message that names nothing.
    std::optional<char32_t> endedAtForbiddenCharacter() const { return m_forbidden; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    /// Reads about @p size bytes more; false if there is nothing more to pass on.
    bool readAndCheck(int size);
    void endAtZeroBytes();
    char *skim(const char *from, const char *to, char *out);

    QIODevice *m_source;
    QByteArray m_held; ///< Read from the source, not passed on yet.
    int m_checked = 0; ///< The bytes at the start of m_held that can be passed on.
    Mode m_mode;
    bool m_inList = false;
    bool m_checkEncoding = true;
    bool m_started = false;
    bool m_badEncoding = false;
    bool m_zeroBytes = false;
    std::optional<char32_t> m_forbidden;
};
