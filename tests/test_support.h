#pragma once
// Small helpers shared by the test suites.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// Where ../shared lies for this build.
inline std::filesystem::path sharedDir() { return SURVEY_SHARED_DIR; }

// A program text (UTF-8) as the window shows it.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// How long a test waits for what it expects to happen: long enough for a machine loaded on every
// core, with the sanitizers. A wait returns as soon as its condition holds, so a passing test never
// waits this long.
constexpr int kLongestWaitMs = 20000;

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
template <class Pred>
bool waitFor(Pred pred, int timeoutMs = kLongestWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The same for a test that must not run the event loop while it waits (what it checks happens on
// other threads).
template <class Pred>
bool waitWithoutEvents(Pred pred, int timeoutMs = kLongestWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Folders of their own for the programs and servers a test starts: settings (SURVEY_CONFIG_DIR),
// data (SURVEY_DATA_ROOT) and runtime (XDG_RUNTIME_DIR: the link and single-instance sockets,
// mode 0700). A program started with environment(), and a server made in this process after
// enter(), meets neither the user's running programs nor another test's.
class PrivateFolders {
public:
    static constexpr const char* kVariables[] = {"SURVEY_CONFIG_DIR", "SURVEY_DATA_ROOT", "XDG_RUNTIME_DIR"};

    PrivateFolders() : m_root(m_dir.path().toStdString())
    {
        for (const auto& folder : {config(), data(), run()})
            std::filesystem::create_directories(folder);
        std::filesystem::permissions(run(), std::filesystem::perms::owner_all);
    }
    ~PrivateFolders()
    {
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path config() const { return m_root / "config"; }
    std::filesystem::path data() const { return m_root / "data"; }
    std::filesystem::path run() const { return m_root / "run"; }

    // The system's environment with these folders, for a program the test starts.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const std::filesystem::path folders[] = {config(), data(), run()};
        for (std::size_t i = 0; i < std::size(kVariables); ++i)
            env.insert(QString::fromLatin1(kVariables[i]), QString::fromStdString(folders[i].string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // This process uses the folders too, until the object goes.
    void enter()
    {
        const QProcessEnvironment env = environment();
        const bool first = m_saved.empty();
        for (const char* name : kVariables) {
            if (first)
                m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, env.value(QString::fromLatin1(name)).toUtf8());
        }
    }

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_root;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace testsupport
