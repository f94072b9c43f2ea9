// The three programs as real processes on one machine: ondrevar plays the sounder for fathomix over a
// pseudo-terminal line (this test carries the bytes across and keeps a copy), fathomix records the
// pulses and hands the depths to kestrova, and kestrova surveys a receiver log fed through a second
// line. Afterwards the record file holds the depths ondrevar sent, and the pulse file every pulse
// and the fix marks.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

#include "acquisition_support.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "project/survey_file_save.h"
#include "shell/program_settings.h"
#include "sounder/es_pulse.h"

// After the headers above: termios defines names (B0) that they use.
#include <poll.h>
#include <pty.h>

using namespace acqtest;
using sounder::CESPulse;

namespace {

constexpr int kSimulatorPort = 1; // ondrevar's end of the sounder line
constexpr int kSounderPort = 2;   // fathomix's end
constexpr int kReceiverPort = 41; // kestrova's GPS1

// One pseudo-terminal: the program opens the slave by its COM number, the test holds the master.
struct Pty {
    int master = -1, slave = -1;
    std::string path;
    Pty()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Pty()
    {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
};

// A child program; killed and reaped when the test ends, however it ends.
class Program {
public:
    Program(const QString& binary, const QStringList& arguments, const QProcessEnvironment& env, const char* name)
        : m_name(name)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(binary, arguments);
    }
    ~Program() { stop(); }
    bool started() { return m_process.waitForStarted(10000); }
    bool running() const { return m_process.state() == QProcess::Running; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    std::string output() { return m_process.readAll().toStdString(); }
    // True when the program has the device open.
    bool hasOpen(const std::string& device) const
    {
        std::error_code ec;
        const auto fds = std::filesystem::path("/proc") / std::to_string(m_process.processId()) / "fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds, ec))
            if (std::filesystem::read_symlink(fd.path(), ec) == device)
                return true;
        return false;
    }
    const char* name() const { return m_name; }

private:
    QProcess m_process;
    const char* m_name;
};

// The log's epochs, each starting with its RMC, lines ended CR LF as a receiver sends them.
std::vector<std::string> receiverEpochs()
{
    std::vector<std::string> epochs;
    for (const std::string& line : receiverLogLines()) {
        if (line.rfind("$GNRMC", 0) == 0)
            epochs.emplace_back();
        if (!epochs.empty())
            epochs.back() += line + "\r\n";
    }
    return epochs;
}

// The depths (centimetres) of the text pulse messages in what ondrevar wrote.
std::vector<int> sentDepths(const std::string& bytes)
{
    std::vector<int> out;
    for (std::size_t at = 0; (at = bytes.find("$ESPULS,", at)) != std::string::npos;) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            break; // the last message was cut off by the end of the run
        out.push_back(std::stoi(bytes.substr(at + 8, bytes.find(',', at + 8) - at - 8)));
        at = end;
    }
    return out;
}

// The records of a pulse file up to the first empty one (a recording killed in the middle leaves
// its reserved window zero-filled behind the last record).
std::vector<CESPulse> pulseFileRecords(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<CESPulse> out;
    char bytes[CESPulse::kSize];
    while (in.read(bytes, sizeof bytes)) {
        if (std::all_of(std::begin(bytes), std::end(bytes), [](char c) { return c == 0; }))
            break;
        CESPulse record;
        record.assign(bytes);
        out.push_back(record);
    }
    return out;
}

TEST(ThreePrograms, SimulatedSoundingsReachTheSurveyRecordsAndThePulseFile)
{
    useUtc();
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    const auto config = root / "config", data = root / "data", run = root / "run", tmp = root / "tmp";
    for (const auto& folder : {config / "fathomix", data, run, tmp})
        std::filesystem::create_directories(folder);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);

    Pty simulatorLine, sounderLine, receiverLine;
    ASSERT_FALSE(simulatorLine.path.empty() || sounderLine.path.empty() || receiverLine.path.empty());
    {
        std::ofstream ports(config / "serial-ports.ini");
        ports << "COM" << kSimulatorPort << "=" << simulatorLine.path << "\n"
              << "COM" << kSounderPort << "=" << sounderLine.path << "\n"
              << "COM" << kReceiverPort << "=" << receiverLine.path << "\n";
        std::ofstream sounderConfig(config / "fathomix" / "Config.ini", std::ios::binary);
        sounderConfig << "[COM_ES]\r\nPort=COM" << kSounderPort << "\r\n";
        // kestrova starts no sounder program of its own: the test starts it, with its recording.
        std::ofstream surveySettings(config / shell::kProgramSettingsFileName, std::ios::binary);
        surveySettings << "[szFathomixPath]/nonexistent/fathomix\r\n";
    }

    // ondrevar's settings in the registry stand-in: its port (the first of its list, COM1), rate and
    // text form.
    platform::paths::setConfigDir(config);
    using platform::registry::Root;
    platform::registry::writeString(Root::CurrentUser, "Software\\Ondrevar\\Ondrevar", "COM Port", "0");
    platform::registry::writeString(Root::CurrentUser, "Software\\Ondrevar\\Ondrevar", "Frequency", "7");
    platform::registry::writeString(Root::CurrentUser, "Software\\Ondrevar\\Ondrevar", "Binary Msg", "0");
    platform::paths::setConfigDir({});

    // A project whose GPS1 is the receiver line, with the sounder in use and a record every fix.
    const auto projectFolder = data / "survey";
    for (const char* sub : {"Data", "Adjust", "Graph"})
        std::filesystem::create_directories(projectFolder / sub);
    {
        project::ProjectFrameData frameData;
        project::CSurveyFileSave save(frameData);
        project::ProjectSettings s;
        save.InitProjectSettingsDefaults(s);
        s.szSoftVersion = "2014.08.08";
        useNmeaReceiver(s);
        s.nGps1Port = kReceiverPort;
        s.nSounderUse = 1;
        s.nSounderType = 0;
        s.SaveConfig.GPS1Time = 1000;
        ASSERT_TRUE(save.WriteProjectSettings(projectFolder, "survey.tak", s));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SURVEY_CONFIG_DIR"), QString::fromStdString(config.string()));
    env.insert(QStringLiteral("SURVEY_DATA_ROOT"), QString::fromStdString(data.string()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(run.string()));
    env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(tmp.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // The programs are stopped by a signal at the end: no leak report could be complete.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // The receiver log is from 2019: kestrova must not set the machine's clock to it.
    env.insert(QStringLiteral("SURVEY_NO_CLOCK_SET"), QStringLiteral("1"));

    // The sounder line: ondrevar's bytes go across to fathomix and are kept; fathomix's commands go
    // back to ondrevar.
    std::atomic<bool> carrying{true};
    std::string simulated;
    std::mutex simulatedMutex;
    std::thread carrier([&] {
        char buf[4096];
        while (carrying) {
            pollfd fds[2] = {{simulatorLine.master, POLLIN, 0}, {sounderLine.master, POLLIN, 0}};
            if (::poll(fds, 2, 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(simulatorLine.master, buf, sizeof buf);
                if (n > 0) {
                    {
                        std::lock_guard lock(simulatedMutex);
                        simulated.append(buf, std::size_t(n));
                    }
                    for (ssize_t done = 0; done < n;) {
                        const ssize_t w = ::write(sounderLine.master, buf + done, std::size_t(n - done));
                        if (w <= 0)
                            break;
                        done += w;
                    }
                }
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::read(sounderLine.master, buf, sizeof buf);
                if (n > 0)
                    (void)!::write(simulatorLine.master, buf, std::size_t(n));
            }
        }
    });
    struct Join {
        std::atomic<bool>& flag;
        std::thread& thread;
        ~Join()
        {
            flag = false;
            if (thread.joinable())
                thread.join();
        }
    } joinCarrier{carrying, carrier};

    const auto pulseFile = root / "run.pl1";
    Program fathomix(QStringLiteral(FATHOMIX_BINARY), {QStringLiteral("--record"), QString::fromStdString(pulseFile.string())},
                     env, "fathomix");
    ASSERT_TRUE(fathomix.started());
    // fathomix listens on the link before kestrova looks for it.
    ASSERT_TRUE(pumpUntil(
        [&] {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(run / "survey-link", ec))
                if (entry.path().filename().string().rfind("fathomix-", 0) == 0)
                    return true;
            return false;
        },
        20000));
    env.insert(QStringLiteral("KESTROVA_AUTO_SURVEY"), QString::fromStdString((projectFolder / "survey.tak").string()));
    Program kestrova(QStringLiteral(KESTROVA_BINARY), {}, env, "kestrova");
    ASSERT_TRUE(kestrova.started());
    Program ondrevar(QStringLiteral(ONDREVAR_BINARY), {}, env, "ondrevar");
    ASSERT_TRUE(ondrevar.started());

    // The receiver: the log's 29 epochs, four a second.
    const std::vector<std::string> epochs = receiverEpochs();
    ASSERT_GE(epochs.size(), 20u);
    // Single-frequency depths go to the high-frequency record file.
    const auto recordFile = projectFolder / "Data" / "T1-H.org";
    // Kestrova opens the receiver's port when the project is open and the survey started.
    ASSERT_TRUE(pumpUntil([&] { return kestrova.hasOpen(receiverLine.path) || !kestrova.running(); }, 20000));
    ASSERT_TRUE(kestrova.running()) << kestrova.output();
    // The soundings flow (and the link has long been made) before the receiver speaks, so every
    // survey point's mark has a sounder program to go to.
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto filed = pulseFileRecords(pulseFile);
            return std::count_if(filed.begin(), filed.end(), [](const CESPulse& r) { return r.kind() == CESPulse::kPulse; }) >= 5;
        },
        20000));
    for (const std::string& epoch : epochs) {
        for (std::size_t done = 0; done < epoch.size();) {
            const ssize_t n = ::write(receiverLine.master, epoch.data() + done, epoch.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        pumpUntil([] { return false; }, 250);
    }
    pumpUntil([] { return false; }, 500);

    // ondrevar stops first; what it sent has then all reached fathomix before the others stop.
    ondrevar.stop();
    pumpUntil([] { return false; }, 1000);
    EXPECT_TRUE(fathomix.running()) << fathomix.output();
    EXPECT_TRUE(kestrova.running()) << kestrova.output();
    kestrova.stop();
    fathomix.stop();
    carrying = false;
    carrier.join();

    const std::vector<int> sent = sentDepths(simulated);
    ASSERT_GE(sent.size(), 20u) << "about seven pulses a second for several seconds";

    // The pulse file: every pulse ondrevar sent, in order, and the marks of the survey points.
    const std::vector<CESPulse> records = pulseFileRecords(pulseFile);
    std::vector<int> filed;
    int marks = 0;
    for (const CESPulse& r : records) {
        if (r.kind() == CESPulse::kPulse)
            filed.push_back(r.first(0));
        else if (r.kind() == CESPulse::kMark)
            ++marks;
    }
    EXPECT_EQ(filed, sent) << "no pulse lost or changed";
    EXPECT_GT(marks, 0) << "the survey points' marks came back to the pulse file";

    // The record file: the depths of the records, one after the other, are the depths ondrevar sent
    // while the survey ran, none lost, none changed; the current depth is one of them.
    ASSERT_TRUE(std::filesystem::exists(recordFile)) << kestrova.output();
    const auto survey = readRecords(recordFile);
    ASSERT_GE(survey.size(), 10u);
    std::vector<int> recorded;
    for (const auto& r : survey) {
        ASSERT_EQ(r.size(), 35u);
        const std::string& list = r[20];
        const std::string depths = list.substr(0, list.find('#'));
        // A fix that came before the next ping carries no depth of its own.
        for (std::size_t at = 0; at < depths.size();) {
            const std::size_t star = depths.find('*', at);
            recorded.push_back(int(std::lround(std::stod(depths.substr(at, star - at)) * 100)));
            at = star == std::string::npos ? depths.size() : star + 1;
        }
        if (!recorded.empty()) {
            EXPECT_EQ(int(std::lround(std::stod(r[21]) * 100)), recorded.back()) << "the latest depth";
        }
    }
    bool contiguous = false;
    for (std::size_t k = 0; !contiguous && k + recorded.size() <= sent.size(); ++k)
        contiguous = std::equal(recorded.begin(), recorded.end(), sent.begin() + std::ptrdiff_t(k));
    EXPECT_GE(recorded.size(), survey.size());
    EXPECT_TRUE(contiguous) << recorded.size() << " depths recorded of " << sent.size() << " sent";
    EXPECT_EQ(marks, int(survey.size())) << "one mark per survey point";
}

} // namespace
