#pragma once
// The local link between the suite's programs of one user: what the Windows programs did with
// registered window messages, system-wide broadcasts and copy-data messages.
//
// Every program that takes part listens on a Unix-domain socket in the user's link folder (mode
// 0700, so other users cannot reach it). A message is a frame {code, length, bytes}: code and length
// are 32-bit little-endian numbers, the bytes follow. A listener accepts frames only from peers of
// its own user id (SO_PEERCRED); a sender checks the listener's user id the same way before it
// writes. A broadcast sends one frame to every listening peer but the sender. A peer's "window
// handle" is its link identity: the file name of its socket.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace platform::link {

// The folder of the link sockets (and of the single-instance sockets, whose names lack the link's
// ".sock"): $XDG_RUNTIME_DIR/survey-link, else /tmp/survey-link-<uid>; created with mode 0700 when
// missing. Empty when it cannot be made private to the user.
std::filesystem::path linkDir();

// The number of a registered message name, the same in every program (0xC000 to 0xFFFF).
std::uint32_t registerMessage(std::string_view name);

// Longest frame payload a listener accepts; a larger length ends the connection.
inline constexpr std::uint32_t kMaxFrameBytes = 1 << 20;

// One frame as it goes over the socket.
std::string encodeFrame(std::uint32_t code, std::string_view bytes);

// How long a send may wait for a peer that does not take the frame (a hung or busy program).
inline constexpr int kDefaultSendTimeoutMs = 1000;

// Sends one frame to every listening peer of the user, except the socket named `self`. Callable from
// any thread. Returns the number of peers that took the frame; peers that do not answer within the
// time-out are skipped.
int broadcast(std::uint32_t code, std::string_view bytes, const QString& self = QString(),
              int timeoutMs = kDefaultSendTimeoutMs);

// Sends one frame to the peer with that identity; false when it cannot be reached or does not take
// the frame within the time-out. The peer keeps its own copy of the bytes.
bool sendTo(const QString& peer, std::uint32_t code, std::string_view bytes, int timeoutMs = kDefaultSendTimeoutMs);

// The identities of the peers listening now: sockets in the link folder whose listener, of this
// user, takes a connection within the time-out. A socket left behind by a program that ended does
// not count.
QStringList listeningPeers(int timeoutMs = kDefaultSendTimeoutMs);

// The program an identity names ("fathomix-1234.sock" -> "fathomix"); empty when it is no identity.
QString identityProgram(const QString& identity);

// The process id an identity names ("fathomix-1234.sock" -> 1234); 0 when it is no identity.
qint64 identityProcess(const QString& identity);
// True when `identity` is a well-formed identity that belongs to the process `pid`: a peer can only
// announce itself, never another program's socket.
bool identityBelongsTo(const QString& identity, qint64 pid);

// Removes the sockets in dir whose program is gone: its process ended, or the id now belongs to a
// process that started after the socket was made. Every other file stays. The number removed; a
// program calls it when it starts listening.
int removeStaleSockets(const std::filesystem::path& dir);

// The listening side of a program. Frames are delivered on the thread that owns the object.
class LocalLink : public QObject {
    Q_OBJECT
public:
    // program: a short name that starts the socket's file name ("kestrova").
    explicit LocalLink(const QString& program, QObject* parent = nullptr);
    ~LocalLink() override;

    // Starts listening; false when the socket cannot be made.
    bool listen();
    // This program's link identity (empty before listen()).
    QString identity() const { return m_identity; }

signals:
    // A complete frame from a peer of the same user; senderPid is the sending process (from the
    // socket's peer credentials, not from anything the peer wrote).
    void frameReceived(quint32 code, const QByteArray& bytes, qint64 senderPid);

private:
    void accept();
    void readFrames(QLocalSocket* socket);

    QString m_program;
    QString m_identity;
    QLocalServer* m_server = nullptr;
};

} // namespace platform::link
