#include "platform/reboot.h"

#include <QProcess>
#include <QStringList>
#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex g_mutex;
RebootHook g_reboot;

// systemctl hands the restart to the service manager and returns; it only waits longer when polkit
// asks the user for a password.
constexpr int kRebootCommandWaitMs = 120000;

// The messages are for quellbay's crew, in its language; what systemctl says is shown as it said it.
RebootResult systemReboot()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("systemctl"), {QStringLiteral("reboot")});
    if (!process.waitForStarted())
        return {false, "无法启动 systemctl"};
    if (!process.waitForFinished(kRebootCommandWaitMs)) {
        process.kill();
        process.waitForFinished();
        return {false, "systemctl reboot 没有响应"};
    }
    const std::string said = QString::fromLocal8Bit(process.readAll()).trimmed().toStdString();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {true, {}};
    return {false, said.empty() ? "systemctl reboot 退出码 " + std::to_string(process.exitCode()) : said};
}

} // namespace

RebootResult rebootSystem()
{
    RebootHook hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_reboot;
    }
    return hook ? hook() : systemReboot();
}

RebootHook setRebootHook(RebootHook hook)
{
    std::lock_guard lock(g_mutex);
    return std::exchange(g_reboot, std::move(hook));
}

} // namespace platform
