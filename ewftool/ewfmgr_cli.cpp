#include "ewftool/ewfmgr_cli.h"

#include <QProcess>
#include <unistd.h>

#include "ewftool/write_filter.h"

namespace ewftool {
namespace {

// pkexec's own exit codes: the user dismissed the request or was not allowed (126), or pkexec
// could not run the program (127).
constexpr int kPkexecRefused = 126;
constexpr int kPkexecFailed = 127;

constexpr const char* kUsage = "Usage: ewfmgr [--root DIR] c: [-all | -enable | -commitanddisable]\n";

enum class Command { All, Enable, CommitAndDisable };

struct Request {
    FilterPaths paths;
    Command command = Command::All;
};

bool parse(const QStringList& args, Request& request)
{
    bool volume = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString word = args[i].toLower();
        if (word == QLatin1String("--root") && i + 1 < args.size())
            request.paths.root = args[++i].toStdString();
        else if (word == QLatin1String("c:") && !volume)
            volume = true;
        else if (word == QLatin1String("-all"))
            request.command = Command::All;
        else if (word == QLatin1String("-enable"))
            request.command = Command::Enable;
        else if (word == QLatin1String("-commitanddisable"))
            request.command = Command::CommitAndDisable;
        else
            return false;
    }
    return volume;
}

int runElevated(const QStringList& args, const QString& selfPath, std::string& out)
{
    QProcess pkexec;
    pkexec.setProcessChannelMode(QProcess::MergedChannels);
    pkexec.setStandardInputFile(QProcess::nullDevice());
    pkexec.start(QStringLiteral("pkexec"), QStringList{selfPath} + args);
    if (!pkexec.waitForStarted()) {
        out = "Not changed: the change needs administrator rights, and pkexec cannot be started ("
              + pkexec.errorString().toStdString() + ").\n";
        return kEwfmgrFailed;
    }
    // No time limit: pkexec waits for the administrator's password.
    pkexec.waitForFinished(-1);
    out = pkexec.readAll().toStdString();
    const int code = pkexec.exitStatus() == QProcess::NormalExit ? pkexec.exitCode() : kEwfmgrFailed;
    if (code == kPkexecRefused || code == kPkexecFailed) {
        out += "Not changed: administrator rights were refused (pkexec).\n";
        return kEwfmgrFailed;
    }
    return code;
}

} // namespace

int runEwfmgr(const QStringList& args, const QString& selfPath, std::string& out)
{
    Request request;
    if (!parse(args, request)) {
        out = kUsage;
        return kEwfmgrUsage;
    }
    std::unique_ptr<WriteFilter> filter = makeWriteFilter(request.paths);
    if (request.command == Command::All) {
        out = formatStatus(filter->status());
        return kEwfmgrOk;
    }
    if (filter->changesNeedAdministrator() && ::geteuid() != 0)
        return runElevated(args, selfPath, out);
    const Outcome outcome = request.command == Command::Enable ? filter->enableOnNextBoot() : filter->commitAndDisable();
    out = outcome.message + "\n\n" + formatStatus(filter->status());
    return outcome.ok ? kEwfmgrOk : kEwfmgrFailed;
}

} // namespace ewftool
