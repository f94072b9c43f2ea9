#include "ewftool/ewfmgr_cli.h"

#include <QProcess>
#include <cstdlib>
#include <unistd.h>

#include "ewftool/write_filter.h"

namespace ewftool {
namespace {

// pkexec's own exit codes: the user dismissed the request or was not allowed (126), or pkexec
// could not run the program (127).
constexpr int kPkexecRefused = 126;
constexpr int kPkexecFailed = 127;

constexpr const char* kUsage = "用法：ewfmgr [--root 目录] c: [-all | -enable | -commitanddisable]\n";

enum class Command { All, Enable, CommitAndDisable };

struct Request {
    FilterPaths paths;
    bool rootGiven = false; // --root: a scratch tree of the caller's, never the system
    Command command = Command::All;
};

// Started by pkexec: running as root on behalf of a caller who is not.
bool startedByPkexec()
{
    return ::geteuid() == 0 && std::getenv("PKEXEC_UID") != nullptr;
}

// The command line the administrator's run gets: the volume and the command, rebuilt from what was
// understood, so nothing else the caller typed reaches a process with root's rights.
QStringList elevatedArguments(Command command)
{
    const char* word = command == Command::Enable ? "-enable" : command == Command::CommitAndDisable ? "-commitanddisable" : "-all";
    return {QStringLiteral("c:"), QString::fromLatin1(word)};
}

bool parse(const QStringList& args, Request& request)
{
    bool volume = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString word = args[i].toLower();
        if (word == QLatin1String("--root") && i + 1 < args.size()) {
            request.paths.root = args[++i].toStdString();
            request.rootGiven = true;
        }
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

int runElevated(Command command, const QString& selfPath, std::string& out)
{
    QProcess pkexec;
    pkexec.setProcessChannelMode(QProcess::MergedChannels);
    pkexec.setStandardInputFile(QProcess::nullDevice());
    pkexec.start(QStringLiteral("pkexec"), QStringList{selfPath} + elevatedArguments(command));
    if (!pkexec.waitForStarted()) {
        out = "未更改：此操作需要管理员权限，但无法启动 pkexec（" + pkexec.errorString().toStdString() + "）。\n";
        return kEwfmgrFailed;
    }
    // No time limit: pkexec waits for the administrator's password.
    pkexec.waitForFinished(-1);
    out = pkexec.readAll().toStdString();
    const int code = pkexec.exitStatus() == QProcess::NormalExit ? pkexec.exitCode() : kEwfmgrFailed;
    if (code == kPkexecRefused || code == kPkexecFailed) {
        out += "未更改：管理员权限被拒绝（pkexec）。\n";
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
    if (request.rootGiven && startedByPkexec()) {
        out = "未更改：通过 pkexec 取得管理员权限时不接受 --root。\n";
        return kEwfmgrFailed;
    }
    std::unique_ptr<WriteFilter> filter = makeWriteFilter(request.paths);
    if (request.command == Command::All) {
        out = formatStatus(filter->status());
        return kEwfmgrOk;
    }
    if (filter->changesNeedAdministrator() && ::geteuid() != 0) {
        // Elevating would change the system's root, not the tree the caller named.
        if (request.rootGiven) {
            out = "未更改：--root 下的更改需要管理员权限，而 --root 从不交给管理员权限的运行。\n";
            return kEwfmgrFailed;
        }
        return runElevated(request.command, selfPath, out);
    }
    const Outcome outcome = request.command == Command::Enable ? filter->enableOnNextBoot() : filter->commitAndDisable();
    out = outcome.message + "\n\n" + formatStatus(filter->status());
    return outcome.ok ? kEwfmgrOk : kEwfmgrFailed;
}

} // namespace ewftool
