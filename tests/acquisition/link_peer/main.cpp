// The sounder program's end of the link in a process of its own, for the link tests: it listens,
// answers and takes marks with the program's own link code, and follows commands from its standard
// input, one per line. What happens is written to standard output, one line each:
//   ready <identity>      listening
//   peer <identity>       the survey program's identity was taken
//   mark <text>           a mark record was taken
// Commands: "announce", "depth <metres>", "raw <code> <text>" (to the peer, NUL included),
// "garbage" (a frame whose length is impossible, to the peer), "quit".
// Options: "--wrong-version" answers an announcement with another link version.
#include <QCoreApplication>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/local_link.h"
#include "platform/survey_link.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/mark_ctrl.h"
#include "sounder/survey_app_link.h"

namespace sl = platform::survey_link;

namespace {

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bool wrongVersion = app.arguments().contains(QStringLiteral("--wrong-version"));

    sounder::CEchoDeviceCtrl echo;
    sounder::CMarkCtrl pipe(true);
    sounder::CSurveyAppLink::Hooks hooks;
    hooks.marksWanted = [] { return true; };
    hooks.takeRecord = [](const sounder::CESPulse* record) { say("mark " + record->text(4, 508)); };
    sounder::CSurveyAppLink link(pipe, std::move(hooks));
    platform::link::LocalLink listener(QStringLiteral("fathomix"));
    if (!listener.listen())
        return 2;
    link.SetSelf(listener.identity());
    QString peer;
    QObject::connect(&listener, &platform::link::LocalLink::frameReceived, &app,
                     [&](quint32 code, const QByteArray& bytes, qint64 sender) {
                         if (wrongVersion && code == sounder::CSurveyAppLink::AnnounceCode()) {
                             pipe.PeerWindow = QString::fromUtf8(sl::PayloadText(bytes));
                             const QByteArray self = listener.identity().toUtf8();
                             platform::link::sendTo(pipe.PeerWindow, sl::LINK_CD_HWND, self.toStdString());
                             platform::link::sendTo(pipe.PeerWindow, sl::LINK_CD_VERSION,
                                                    sl::U32Payload(sl::LINK_VERSION - 1));
                         } else {
                             link.OnFrame(code, bytes, sender);
                         }
                         if (pipe.PeerWindow != peer) {
                             peer = pipe.PeerWindow;
                             say("peer " + peer.toStdString());
                         }
                     });
    say("ready " + listener.identity().toStdString());

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            app.quit();
            return;
        }
        if (line == "announce") {
            link.Announce();
        } else if (line.rfind("depth ", 0) == 0) {
            pipe.OutputDepth(std::stof(line.substr(6)), echo);
        } else if (line.rfind("raw ", 0) == 0) {
            const std::size_t space = line.find(' ', 4);
            const std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);
            platform::link::sendTo(pipe.PeerWindow, std::uint32_t(std::stoul(line.substr(4))),
                                   std::string_view(text.c_str(), text.size() + 1));
        } else if (line == "garbage") {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString((platform::link::linkDir() / pipe.PeerWindow.toStdString()).string()));
            if (socket.waitForConnected(1000)) {
                socket.write(QByteArray::fromStdString(platform::link::encodeFrame(sl::LINK_CD_DEPTH, "x")).left(4) +
                             QByteArray("\xff\xff\xff\x7f", 4) + QByteArray(64, 'x'));
                socket.waitForBytesWritten(1000);
                socket.disconnectFromServer();
            }
        }
        say("done " + line);
    });
    return app.exec();
}
