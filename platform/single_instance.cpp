#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

#include "platform/diagnostics.h"
#include "platform/local_link.h"

namespace platform {
namespace {
constexpr char kShowRequest[] = "show\n";

// The socket's full path in the runtime folder; a bare name (in the temporary folder, where Qt
// puts such names) only when that folder cannot be made private.
QString instanceSocket(const QString& title)
{
    const QString name = title + QStringLiteral("-") + QString::number(::getuid());
    const std::filesystem::path dir = link::linkDir();
    if (dir.empty())
        return name;
    return QString::fromStdString(dir.string()) + QLatin1Char('/') + name;
}
} // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent) : QObject(parent), m_name(instanceSocket(title))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::raiseRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(timeoutMs)) {
        bool delivered = socket.write(kShowRequest) == qint64(sizeof kShowRequest - 1);
        while (delivered && socket.bytesToWrite() > 0)
            delivered = socket.waitForBytesWritten(timeoutMs);
        // The running copy closes the connection once it has the request.
        if (delivered && socket.state() == QLocalSocket::ConnectedState)
            socket.waitForDisconnected(timeoutMs);
        if (delivered)
            return true;
    }
    listen();
    return false;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket left behind by a copy that crashed: nobody answered on it, so take it over.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            warn("单实例检查无法监听 " + m_name.toStdString() + ": " + m_server->errorString().toStdString());
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains('\n')) {
                    emit showRequested();
                    peer->disconnectFromServer();
                }
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

} // namespace platform
