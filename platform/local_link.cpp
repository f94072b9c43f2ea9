/*
 * Carries small framed messages between programs of one user over Unix-domain sockets. A sender
 * opens a fresh connection for each frame, checks who listens, writes the frame and closes; the
 * listener checks the sender in accept and cuts the byte stream back into frames in readFrames.
 * The socket's file name holds program and process id, and the identity functions, the peer list
 * and the stale-socket cleanup work from that name. The free functions keep no state; a listener's
 * unfinished bytes and sender id live as properties on each accepted socket.
 */
#include "platform/local_link.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/diagnostics.h"
#include "platform/file_error.h"
#include "platform/temporary_files.h"

namespace platform::link {
namespace {

constexpr const char* kSocketSuffix = ".sock";

// Appends the lowest byte first whatever the host's byte order: 0x0102 goes out as 02 01 00 00.
void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(const char* p)
{
    std::uint32_t v = 0;
    // The cast to unsigned char matters: a negative char would be sign-extended and set all the
    // higher bytes of v.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// The peer's process when it runs as this user; 0 otherwise.
pid_t sameUserPeer(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies these credentials, so nothing the peer writes can change them. A failed
    // query counts as a foreign user.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid())
        return 0;
    return cred.pid;
}

bool peerIsSameUser(int fd) { return sameUserPeer(fd) != 0; }

// Connects to one socket file and checks that the listener runs as this user; the descriptor, or -1.
int connectPeer(const std::filesystem::path& socketPath, int timeoutMs)
{
    const std::string path = socketPath.string();
    sockaddr_un addr{};
    // The path and its closing zero must both fit in sun_path, so a path that fills the array
    // exactly is refused too.
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // On a local socket the send time-out bounds the connect as well: a peer whose queue is full
    // (hung) costs at most this long.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // The user check comes before anything is written. On success the caller owns the descriptor
    // and must close it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !peerIsSameUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Connects to one socket file, checks who listens there and writes the frame whole.
bool sendFrameTo(const std::filesystem::path& socketPath, const std::string& frame, int timeoutMs)
{
    const int fd = connectPeer(socketPath, timeoutMs);
    bool ok = fd >= 0;
    size_t done = 0;
    // One send may take only part of the frame, so done marks where the next one starts. An
    // interrupted call is repeated; a time-out or a closed peer ends the loop with false.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // program. The time-out bounds each send call, not the whole frame.
    while (ok && done < frame.size()) {
        ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

int removeStaleSockets(const std::filesystem::path& dir)
{
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const qint64 pid = identityProcess(QString::fromStdString(it->path().filename().string()));
        struct stat st{};
        // A name that is no identity gives pid 0 and stays. lstat looks at the entry itself, so a
        // symbolic link to a socket is not taken for one.
        if (pid <= 0 || ::lstat(it->path().c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        // The socket is made when its program starts listening: a process that did not run then
        // under that id did not make it.
        if (!processRanSince(static_cast<pid_t>(pid), st.st_mtim.tv_sec) && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

std::filesystem::path linkDir()
{
    std::filesystem::path dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = std::filesystem::path(runtime) / "survey-link";
    else
        dir = std::filesystem::path("/tmp") / ("survey-link-" + std::to_string(::getuid()));
    // An existing folder is the normal case. After any other failure the check below finds no
    // usable folder and the result is empty.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        warn("无法建立通信目录 " + dir.string() + "：" + fileErrorText(errno));
    struct stat st{};
    // A folder that someone else owns or others can enter is not used.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // Wider permissions on the user's own folder are narrowed rather than refused: 0755 & 077 is
    // 055, so the mode is set to 0700.
    if ((st.st_mode & 077) != 0)
        ::chmod(dir.c_str(), 0700);
    return dir;
}

std::uint32_t registerMessage(std::string_view name)
{
    // FNV-1a, folded into the range Windows gives registered messages.
    std::uint32_t h = 2166136261u;
    // Taking the bytes as unsigned gives the same number whether char is signed or not; the
    // multiplication wraps modulo 2^32.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The remainder is at most 0x3FFF, so the result ends at 0xFFFF. An empty name keeps the start
    // value 0x811C9DC5, whose remainder 0x1DC5 gives 0xDDC5. Different names can share a number.
    return 0xC000u + (h % 0x4000u);
}

// Code 0xC001 with the bytes "hi" gives ten bytes: 01 C0 00 00, 02 00 00 00, 68 69. readFrames
// relies on this 8-byte header.
std::string encodeFrame(std::uint32_t code, std::string_view bytes)
{
    std::string out;
    out.reserve(8 + bytes.size());
    putU32(out, code);
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
    return out;
}

int broadcast(std::uint32_t code, std::string_view bytes, const QString& self, int timeoutMs)
{
    const std::filesystem::path dir = linkDir();
    if (dir.empty())
        return 0;
    // The frame is built once and written to the peers one after another, so the delays of hung
    // peers add up.
    const std::string frame = encodeFrame(code, bytes);
    const std::string selfName = self.toStdString();
    int reached = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == selfName || entry.path().extension() != kSocketSuffix)
            continue;
        if (sendFrameTo(entry.path(), frame, timeoutMs))
            ++reached;
    }
    return reached;
}

bool sendTo(const QString& peer, std::uint32_t code, std::string_view bytes, int timeoutMs)
{
    const std::filesystem::path dir = linkDir();
    const std::string name = peer.toStdString();
    // An identity is a plain file name in the link folder, never a path elsewhere.
    if (dir.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    return sendFrameTo(dir / name, encodeFrame(code, bytes), timeoutMs);
}

QStringList listeningPeers(int timeoutMs)
{
    QStringList peers;
    const std::filesystem::path dir = linkDir();
    if (dir.empty())
        return peers;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != kSocketSuffix)
            continue;
        // The probe closes without writing, so the peer sees a connection that carries no frame.
        if (const int fd = connectPeer(entry.path(), timeoutMs); fd >= 0) {
            ::close(fd);
            peers << QString::fromStdString(entry.path().filename().string());
        }
    }
    return peers;
}

QString identityProgram(const QString& identity)
{
    // A valid identity has a dash after at least one character, so the cut below cannot miss.
    // Cutting at the last dash keeps dashes in the program name: "a-b-12.sock" gives "a-b".
    if (identityProcess(identity) == 0)
        return {};
    return identity.left(identity.lastIndexOf(QLatin1Char('-')));
}

qint64 identityProcess(const QString& identity)
{
    if (!identity.endsWith(QLatin1String(kSocketSuffix)) || identity.contains(QLatin1Char('/')))
        return 0;
    const qsizetype dash = identity.lastIndexOf(QLatin1Char('-'));
    // Refuses a name without a dash (-1) and one with nothing before it (0).
    if (dash <= 0)
        return 0;
    bool ok = false;
    // Takes what lies between the dash and the suffix: for "fathomix-1234.sock" the size is 18 and
    // the dash at 8, so 18 - 8 - 1 - 5 = 4 characters. Empty or non-numeric text clears ok.
    const qint64 pid = identity.mid(dash + 1, identity.size() - dash - 1 - qsizetype(std::strlen(kSocketSuffix))).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool identityBelongsTo(const QString& identity, qint64 pid)
{
    // Without the test for pid > 0, a pid of 0 would match every malformed identity.
    return pid > 0 && identityProcess(identity) == pid;
}

LocalLink::LocalLink(const QString& program, QObject* parent) : QObject(parent), m_program(program) {}

LocalLink::~LocalLink()
{
    if (m_server)
        m_server->close();
}

bool LocalLink::listen()
{
    const std::filesystem::path dir = linkDir();
    if (dir.empty())
        return false;
    m_identity = m_program + QLatin1Char('-') + QString::number(::getpid()) + QLatin1String(kSocketSuffix);
    const QString path = QString::fromStdString((dir / m_identity.toStdString()).string());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        // A socket left by a crashed copy with the same process id.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            warn("无法监听本地通信 " + path.toStdString() + ": " + m_server->errorString().toStdString());
            m_identity.clear();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &LocalLink::accept);
    // Programs killed earlier left their sockets behind; a broadcast would try each of them.
    removeStaleSockets(dir);
    return true;
}

void LocalLink::accept()
{
    // Takes all the connections queued so far, not just one per signal.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const pid_t sender = sameUserPeer(static_cast<int>(socket->socketDescriptor()));
        if (sender == 0) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // readFrames reads the sender from this property, so it must be set before the first read.
        socket->setProperty("linkSender", qint64(sender));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came in before readyRead was connected raise no new signal of their own, so
        // they are read here.
        readFrames(socket);
    }
}

void LocalLink::readFrames(QLocalSocket* socket)
{
    // A frame may arrive in pieces: what the last read left over goes in front of the new bytes.
    QByteArray buffer = socket->property("linkBuffer").toByteArray() + socket->readAll();
    while (buffer.size() >= 8) {
        const std::uint32_t code = getU32(buffer.constData());
        const std::uint32_t length = getU32(buffer.constData() + 4);
        // Tested before waiting for the payload, so a huge length cannot make the buffer grow
        // towards it, and 8 + length cannot overflow.
        if (length > kMaxFrameBytes) {
            socket->abort();
            return;
        }
        // With a length of 10 the frame needs 18 bytes; until they are there, header and partial
        // payload stay buffered for the next readyRead.
        if (buffer.size() < qsizetype(8 + length))
            break;
        const QByteArray bytes = buffer.mid(8, length);
        buffer.remove(0, 8 + length);
        emit frameReceived(code, bytes, socket->property("linkSender").toLongLong());
    }
    socket->setProperty("linkBuffer", buffer);
}

} // namespace platform::link
