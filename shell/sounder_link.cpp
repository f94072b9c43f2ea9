/*
 * Finds and starts the echo-sounder program and runs the handshake with it on a thread of its own.
 * That thread broadcasts, then sleeps until SetVersionReply, Stop or the interval wakes it; a
 * reply of 0 means none yet. The mutex and condition variable carry the reply and the stop
 * request, and the running flag, cleared at each exit of run, lets Start begin again.
 */
#include "shell/sounder_link.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/paths.h"

namespace shell {

std::vector<std::filesystem::path> BuiltInSounderProgramPaths(const std::filesystem::path& programFolder)
{
    static constexpr const char* kInstallPaths[] = {
        "D:\\Program Files\\Braxe\\Fathomix\\Fathomix.exe",
        "D:\\Program Files\\Braxe\\TLQ_410\\Fathomix.exe",
        "D:\\Program Files\\Braxe\\TLQ-410\\Fathomix.exe",
        "D:\\Program Files\\Braxe\\TLQ-36S\\Fathomix.exe",
    };
    std::vector<std::filesystem::path> paths;
    paths.push_back(programFolder / "fathomix");
    for (const char* stored : kInstallPaths)
        paths.push_back(platform::paths::fromStoredPath(stored, programFolder));
    return paths;
}

std::string DefaultSounderProgramPath(const std::filesystem::path& programFolder)
{
    const auto paths = BuiltInSounderProgramPaths(programFolder);
    for (const auto& path : paths) {
        // With the error code an unreachable drive counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path.string();
    }
    // No candidate exists: the one in the program folder is named anyway, and the list is never
    // empty.
    return paths.front().string();
}

bool StartSounderProgram(const std::string& storedPath, const std::filesystem::path& programFolder)
{
    if (storedPath.empty())
        return false;
    const std::filesystem::path program = platform::paths::fromStoredPath(storedPath, programFolder);
    // The path is passed apart from the empty argument list, so spaces in it do not split it.
    return QProcess::startDetached(QString::fromStdString(program.string()), QStringList());
}

void SounderLinkThread::Start(Hooks hooks, std::chrono::milliseconds interval)
{
    // The exchange tests and sets in one step, so of two simultaneous calls only one starts a
    // thread.
    if (m_bLinkThreadRunning.exchange(true))
        return;
    // A run that ended by itself still leaves a joinable thread, and assigning over one would
    // terminate the program.
    if (m_thread.joinable())
        m_thread.join();
    {
        // A stop request or cancellation left from the last Stop would end the new run early.
        std::lock_guard lock(m_mutex);
        m_stop = false;
    }
    m_canceller.reset();
    m_thread = std::thread(&SounderLinkThread::run, this, std::move(hooks), interval);
}

void SounderLinkThread::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The notify wakes the wait for a reply, the cancel releases a prompt in progress. Both must
    // precede the join, which could otherwise wait forever if the caller's own thread has to show
    // that prompt.
    m_canceller.cancel();
    // A hook may call Stop from the link thread itself, which cannot join itself.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void SounderLinkThread::SetVersionReply(int reply)
{
    {
        std::lock_guard lock(m_mutex);
        m_nVersionReply = reply;
    }
    m_wake.notify_all();
}

bool SounderLinkThread::waitForReply(std::chrono::milliseconds interval)
{
    std::unique_lock lock(m_mutex);
    // Time-out and reply both return true; the loop in run tells them apart by the reply.
    m_wake.wait_for(lock, interval, [this] { return m_stop || m_nVersionReply != 0; });
    return !m_stop;
}

void SounderLinkThread::run(Hooks hooks, std::chrono::milliseconds interval)
{
    auto prompt = [&](const char* text, int level) {
        if (hooks.prompt)
            hooks.prompt(text, level, &m_canceller);
    };
    auto stopped = [this] {
        std::lock_guard lock(m_mutex);
        return m_stop;
    };
    m_nVersionReply = 0;
    m_nHandshakeTries = 0;
    prompt(kHandshakeStarted, 1);
    while (m_nVersionReply == 0) {
        if (stopped()) {
            m_bLinkThreadRunning = false;
            return;
        }
        if (hooks.broadcast)
            hooks.broadcast();
        if (++m_nHandshakeTries > kMaxTries) {
            prompt(kSounderNotFound, 2);
            prompt(kHandshakeFailed, 2);
            m_bLinkThreadRunning = false;
            return;
        }
        if (!waitForReply(interval)) {
            m_bLinkThreadRunning = false;
            return;
        }
    }
    // Any other non-zero reply counts as linked.
    if (m_nVersionReply == 2) {
        prompt(kVersionMismatch, 2);
        prompt(kHandshakeFailed, 2);
        m_bLinkThreadRunning = false;
        return;
    }
    prompt(kSounderLinked, 1);
    m_nHandshakeTries = 0;
    prompt(kHandshakeDone, 1);
    // Stop may have come during the prompts, so it is checked again before the hook.
    if (hooks.linked && !stopped())
        hooks.linked();
    m_bLinkThreadRunning = false;
}

} // namespace shell
