#pragma once
// The link with the echo-sounder control program (fathomix): where that program lives, how it is
// started, and the thread that looks for it over the local link after the frame comes up.
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/survey_link.h"

namespace shell {

inline constexpr double kDefaultScreenRate = 0.8868;

// Name of the link message both programs register.
inline constexpr const char* kSounderLinkMessageName = platform::survey_link::kMessageName;

// Where the echo-sounder program is looked for when no path is configured, in this order: the
// program beside kestrova, then the install folders of the Windows suite (stored "D:\" paths, which
// stand for the data root here).
std::vector<std::filesystem::path> BuiltInSounderProgramPaths(const std::filesystem::path& programFolder);
// The first of them that exists; the first when none does.
std::string DefaultSounderProgramPath(const std::filesystem::path& programFolder);

// Starts the program at the configured path (a local path, or one stored by the Windows programs),
// detached, without parameters and without a shell. False when it could not be started.
bool StartSounderProgram(const std::string& storedPath, const std::filesystem::path& programFolder);

// The state of the link, a member of the frame.
struct SounderOtherSetting {
    explicit SounderOtherSetting(const std::filesystem::path& programFolder = {})
        : szFathomixPath(DefaultSounderProgramPath(programFolder))
    {
    }
    std::string m_hSounderWnd; // the peer's link identity; empty while unknown
    double dFathomixScrRate = kDefaultScreenRate;
    int m_bProjectDialogPending = 1;
    std::string szChannel[6] = {"1", "2", "3", "4", "5", "6"};
    std::string szFathomixPath;
};

// The thread that broadcasts the link message until the echo-sounder program answers or the tries
// run out. It reports through the prompt function and never touches widgets. Stop() releases it
// from any wait (also a message-log send to the user-interface thread) and joins it, so the frame
// can go away safely afterwards.
class SounderLinkThread {
public:
    static constexpr int kMaxTries = 60;
    static constexpr std::chrono::milliseconds kInterval{500};

    struct Hooks {
        // Sends the link broadcast once; the frame gives its own link identity as the payload.
        std::function<void()> broadcast;
        // Shows a line in the message log; the canceller releases it at shut-down.
        std::function<void(const std::string& text, int level, platform::SendCanceller* canceller)> prompt;
        // Runs after a successful handshake (on this thread; it must only post to the frame).
        std::function<void()> linked;
    };

    SounderLinkThread() = default;
    ~SounderLinkThread() { Stop(); }
    SounderLinkThread(const SounderLinkThread&) = delete;
    SounderLinkThread& operator=(const SounderLinkThread&) = delete;

    // Starts the thread; nothing when one runs already.
    void Start(Hooks hooks, std::chrono::milliseconds interval = kInterval);
    // Ends the thread and waits for it. Safe to call more than once.
    void Stop();
    bool IsRunning() const { return m_bLinkThreadRunning; }

    // The peer's version answer: 0 none yet, 1 the right version, 2 a mismatch. Set by the link's
    // receiver on the user-interface thread.
    void SetVersionReply(int reply);
    int HandshakeTries() const { return m_nHandshakeTries; }

private:
    void run(Hooks hooks, std::chrono::milliseconds interval);
    bool waitForReply(std::chrono::milliseconds interval);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_bLinkThreadRunning{false};
    std::atomic<int> m_nVersionReply{0};
    std::atomic<int> m_nHandshakeTries{0};
    platform::SendCanceller m_canceller;
};

// Texts of the handshake.
inline constexpr const char* kHandshakeStarted = "正在握手...";
inline constexpr const char* kSounderNotFound = "测深仪软件未打开，或者版本太旧，连接测深仪软件失败！";
inline constexpr const char* kHandshakeFailed = "握手失败！";
inline constexpr const char* kVersionMismatch = "测深仪软件与Kestrova版本不匹配！";
inline constexpr const char* kSounderLinked = "连接BraxeTLQ测深仪软件成功！";
inline constexpr const char* kHandshakeDone = "握手成功！";

} // namespace shell
