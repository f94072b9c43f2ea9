#pragma once
// One running copy of a program per user and runtime folder. The first copy listens on a local
// socket named after the program's main title and the user id; a second copy connects, asks the
// first to show itself maximised and ends. The socket lives in the user's private runtime folder
// (the folder of the link sockets, under $XDG_RUNTIME_DIR), so other users neither see nor reach
// it, and a run with a runtime folder of its own has a single copy of its own.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // title: the program's main title ("Fathomix").
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running copy to show itself. True when one answered: this copy should end then.
    // Otherwise this copy becomes the running one and listens; false.
    bool raiseRunningCopy(int timeoutMs = 2000);

    // The socket: the title and the user id, in the runtime folder.
    QString serverName() const { return m_name; }

signals:
    // A second copy asked the running one to show itself maximised.
    void showRequested();

private:
    void listen();
    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace platform
