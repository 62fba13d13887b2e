#include "core/device/engine/zmarviloxevents.h"
#include "core/device/engine/zmarviloxlink_p.h"
#include "tests/core/device/engine/enginerig.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using namespace MarviloxProtocol;

namespace {

/// Stands in for the device: notes each event that the link posts to it, as "UST_IDACK 0142..." for a reply frame
/// and as "error 13 7f" for bytes that start none.
class EventLog : public QObject
{
public:
    /// Takes the events posted so far.
    QStringList take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(m_events, {});
    }

    /// Waits until \a count events have come, and takes them.
    QStringList await(int count)
    {
        EXPECT_TRUE(eventually([&] {
            QCoreApplication::sendPostedEvents(this);
            return m_events.size() >= count;
        })) << m_events.join(", ").toStdString();
        return take();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == ZMarviloxReplyEvent::EventType) {
            const auto *reply = static_cast<ZMarviloxReplyEvent *>(event);
            m_events += QStringLiteral("%1 %2").arg(QLatin1String(reply->replyType()->name),
                                                    QLatin1String(reply->frame().toHex()));
            return true;
        }
        if (event->type() == ZMarviloxErrorEvent::EventType) {
            const auto *error = static_cast<ZMarviloxErrorEvent *>(event);
            m_events += QStringLiteral("error %1 %2").arg(error->code()).arg(QLatin1String(error->bytes().toHex()));
            return true;
        }
        return QObject::event(event);
    }

private:
    QStringList m_events;
};

QByteArray amplitude(quint32 time, float level)
{
    return frame(UST_AMPFREQDAT, time, quint32(5), 0.0F, level);
}

QString reply(const char *name, const QByteArray &frame)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(frame.toHex()));
}

/// A connected pair of sockets on loopback.
struct SocketPair
{
    SocketPair()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        host.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(host.waitForConnected());
        EXPECT_TRUE(server.waitForNewConnection(20'000));
        analyser.reset(server.nextPendingConnection());
    }

    /// Sends \a bytes from the analyser's end and waits until the host's end has them.
    void send(const QByteArray &bytes)
    {
        const qint64 before = host.bytesAvailable();
        analyser->write(bytes);
        analyser->flush();
        EXPECT_TRUE(host.waitForReadyRead(20'000) || host.bytesAvailable() > before);
    }

    /// What the analyser's end has received, once that is at least \a size bytes. Only that end waits, so the host's
    /// end has to have sent by itself.
    QByteArray awaitReceived(int size)
    {
        while (analyser->bytesAvailable() < size && analyser->waitForReadyRead(20'000)) { }
        return analyser->readAll();
    }

    QTcpServer server;
    QTcpSocket host;
    std::unique_ptr<QTcpSocket> analyser;
};

} // namespace

TEST(MarviloxLink, OnASocketDeliversTheAcknowledgementAndEveryFrameBehindItHoweverTheBytesArrive)
{
    SocketPair sockets;
    EventLog device;
    ZMarviloxLink link(&sockets.host, &device);

    // What comes before the first acknowledgement is left over from before, and a cut frame behind it is completed.
    const QByteArray value = amplitude(1, -3);
    sockets.analyser->write(bytes("7f") + value + identificationReply() + value.left(9));
    sockets.analyser->flush();
    ASSERT_TRUE(eventually([&] { return sockets.host.bytesAvailable() == 1 + 17 + 5 + 9; }));
    EXPECT_EQ(device.take(), QStringList());

    ASSERT_TRUE(link.identify());
    EXPECT_EQ(sockets.awaitReceived(5).toHex(' '), (identificationCommand() + bytes("00")).toHex(' '));
    EXPECT_EQ(device.take(), QStringList(reply("UST_IDACK", identificationReply())));

    sockets.send(value.mid(9, 4));
    sockets.send(value.mid(13) + bytes("ff") + identificationReply());
    EXPECT_EQ(device.await(3),
              QStringList({reply("UST_AMPFREQDAT", value), "error 13 ff", reply("UST_IDACK", identificationReply())}));

    // A wait for input after a request returns with the answer taken, even where the event loop does not run.
    ASSERT_TRUE(link.write(bytes("0400")));
    EXPECT_EQ(sockets.awaitReceived(2), bytes("0400"));
    const QByteArray answer = amplitude(2, -4);
    sockets.analyser->write(answer);
    sockets.analyser->flush();
    link.waitForInput(20'000);
    EXPECT_EQ(device.take(), QStringList(reply("UST_AMPFREQDAT", answer)));

    sockets.analyser->disconnectFromHost();
    ASSERT_TRUE(eventually([&] { return sockets.host.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(link.write(bytes("00")));
}

TEST(MarviloxLink, OnAChipSilencesAStaleStreamAndReadsInAThreadOfItsOwn)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<ScriptedAnalyser>();
    FakeUsbChip *hardware = nullptr;
    const std::unique_ptr<ZFtdiChip> chip(plugIn(bus, analyser, &hardware));
    ASSERT_TRUE(chip->open(QIODevice::ReadWrite));
    EventLog device;
    ZMarviloxLink link(chip.get(), &device);

    analyser->send(bytes("22 33 44"));
    ASSERT_TRUE(eventually([&] { return chip->bytesAvailable() == 3; }));
    link.discardRunningStream();
    EXPECT_EQ(chip->bytesAvailable(), 0);
    const QByteArray silencing = stopMeasuringRequest() + logoutRequest();
    ASSERT_TRUE(eventually([&] { return analyser->received().size() >= silencing.size(); }));
    EXPECT_EQ(analyser->received().toHex(' '), silencing.toHex(' '));

    // The handshake waits briefly for each answer, and the rest of the time longer.
    ASSERT_TRUE(link.identify());
    EXPECT_EQ(hardware->settings(), (QStringList{"setTimeouts 200 500", "setTimeouts 1000 500"}));
    EXPECT_EQ(device.await(1), QStringList(reply("UST_IDACK", identificationReply())));

    // What the reader thread takes is posted to the device's thread, and a wait returns once it is there.
    const QByteArray value = amplitude(1, -3);
    ASSERT_TRUE(link.write(bytes("0400")));
    analyser->send(value.left(5));
    link.waitForInput(20'000);
    analyser->send(value.mid(5));
    EXPECT_EQ(device.await(1), QStringList(reply("UST_AMPFREQDAT", value)));

    chip->close();
    EXPECT_FALSE(link.write(bytes("00")));
}

TEST(MarviloxLink, APurgeOfWhatCameInForgetsTheHeadOfACutFrame)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<ScriptedAnalyser>();
    const std::unique_ptr<ZFtdiChip> chip(plugIn(bus, analyser));
    ASSERT_TRUE(chip->open(QIODevice::ReadWrite));
    EventLog device;
    ZMarviloxLink link(chip.get(), &device);
    ASSERT_TRUE(link.identify());
    EXPECT_EQ(device.await(1).size(), 1);

    // Joined to its tail, the head of a value would make one that was never measured. The tail alone, a floor of 0
    // and a level of -3, reads as six empty frames and two bytes that start none.
    const QByteArray value = amplitude(1, -3);
    ASSERT_TRUE(link.write(bytes("0400")));
    analyser->send(value.left(9));
    link.waitForInput(20'000);
    link.purge(true, false);
    const QByteArray next = amplitude(2, -4);
    analyser->send(value.mid(9) + next);

    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << reply("UST_NOP", bytes("00"));
    expected << "error 13 40"
             << "error 13 c0" << reply("UST_AMPFREQDAT", next);
    EXPECT_EQ(device.await(9), expected);
}

TEST(MarviloxLink, SaysWhenARequestWasNotWritten)
{
    QBuffer closed;
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QBuffer open;
    open.open(QIODevice::WriteOnly);

    const struct
    {
        const char *io;
        QIODevice *device;
        bool written;
    } cases[] = {
        {"none", nullptr, false},
        {"closed", &closed, false},
        {"read only", &readOnly, false},
        {"open", &open, true},
    };
    for (const auto &c : cases) {
        EventLog device;
        ZMarviloxLink link(c.device, &device);
        EXPECT_EQ(link.write(bytes("0400 21")), c.written) << c.io;
    }
    EXPECT_EQ(open.data(), bytes("0400 21"));

    // Without a device there is nothing to identify or to wait for.
    EventLog device;
    ZMarviloxLink link(nullptr, &device);
    EXPECT_FALSE(link.identify());
    link.waitForInput(20'000);
    link.discardRunningStream();
    EXPECT_EQ(device.take(), QStringList());
}
