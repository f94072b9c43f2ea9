// The three programs as real processes on one machine, wired as the README's example: ondrevar
// plays the sounder on COM1, fathomix takes it on its default sounder port COM3 (this test carries
// the bytes across and keeps a copy), records the pulses and hands the depths to kestrova, and
// kestrova surveys a receiver log fed through COM2. Afterwards the record file holds the depths
// ondrevar sent, and the pulse file every pulse and one mark per survey point.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

#include "acquisition_support.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "project/survey_file_save.h"
#include "shell/program_settings.h"
#include "sounder/es_pulse.h"
#include "test_support.h"

// After the headers above: termios defines names (B0) that they use.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>

using namespace acqtest;
using sounder::CESPulse;

namespace {

constexpr int kSimulatorPort = 1; // ondrevar's end of the sounder line
constexpr int kReceiverPort = 2;  // kestrova's GPS1
constexpr int kSounderPort = 3;   // fathomix's end: its sounder port when nothing else is set
// What kestrova writes when the handshake with fathomix is done.
constexpr const char* kLinkedLine = "Kestrova: linked with the echo-sounder program";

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
    // Everything the program wrote so far.
    const std::string& output()
    {
        m_output += m_process.readAll().toStdString();
        return m_output;
    }
    bool said(const std::string& text) { return output().find(text) != std::string::npos; }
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
    std::string m_output;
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

// The records of a pulse file while fathomix writes it, in order, up to the first empty one (a
// recording reserves its file ahead in zero-filled windows). Only what was not read yet is read
// again, and the last record read: fathomix writes into a mapping of the file, so that record may
// have been caught half written (its kind not yet there).
class PulseFileReader {
public:
    explicit PulseFileReader(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::vector<CESPulse>& records()
    {
        if (!m_records.empty())
            m_records.pop_back();
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(std::streamoff(m_records.size() * CESPulse::kSize));
        char bytes[CESPulse::kSize];
        while (in.read(bytes, sizeof bytes)) {
            if (std::all_of(std::begin(bytes), std::end(bytes), [](char c) { return c == 0; }))
                break;
            CESPulse record;
            record.assign(bytes);
            m_records.push_back(record);
        }
        return m_records;
    }
    int count(std::uint32_t kind)
    {
        const auto& all = records();
        return int(std::count_if(all.begin(), all.end(), [kind](const CESPulse& r) { return r.kind() == kind; }));
    }
    // The pulses filed after the last mark: the depths fathomix has sent since that mark.
    int pulsesAfterLastMark()
    {
        const auto& all = records();
        int pulses = 0;
        for (auto r = all.rbegin(); r != all.rend() && r->kind() != CESPulse::kMark; ++r)
            pulses += r->kind() == CESPulse::kPulse;
        return pulses;
    }

private:
    std::filesystem::path m_file;
    std::vector<CESPulse> m_records;
};

// The text of a mark record.
std::string markText(const CESPulse& mark) { return reinterpret_cast<const char*>(mark.data() + 4); }

// Bytes the other side wrote that wait to be read.
int unread(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

void writeAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
}

TEST(ThreePrograms, SimulatedSoundingsReachTheSurveyRecordsAndThePulseFile)
{
    useUtc();
    testsupport::PrivateFolders folders;
    const std::filesystem::path config = folders.config(), data = folders.data();

    Pty simulatorLine, sounderLine, receiverLine;
    ASSERT_FALSE(simulatorLine.path.empty() || sounderLine.path.empty() || receiverLine.path.empty());
    {
        // The serial-port map is all the set-up fathomix gets: a fresh one, without settings files.
        std::ofstream ports(config / "serial-ports.ini");
        ports << "COM" << kSimulatorPort << "=" << simulatorLine.path << "\n"
              << "COM" << kReceiverPort << "=" << receiverLine.path << "\n"
              << "COM" << kSounderPort << "=" << sounderLine.path << "\n";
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
        // Its coordinate system too: a project without one would wait for a person to accept the
        // default grid.
        CoordPar par;
        InitCoordParDefaults(par);
        ASSERT_TRUE(save.WriteCoordParFile(projectFolder / "survey.apr", &par));
    }

    QProcessEnvironment env = folders.environment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // The programs are stopped by a signal at the end: no leak report could be complete.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // The receiver log is from 2019: kestrova must not set the machine's clock to it.
    env.insert(QStringLiteral("SURVEY_NO_CLOCK_SET"), QStringLiteral("1"));

    // The sounder line: ondrevar's bytes go across to fathomix and are kept; fathomix's commands go
    // back to ondrevar. Told to stop, it first carries what ondrevar has written.
    std::atomic<bool> carrying{true};
    std::string simulated; // read by the test once the carrier has ended
    std::thread carrier([&] {
        char buf[4096];
        while (carrying || unread(simulatorLine.master) > 0) {
            pollfd fds[2] = {{simulatorLine.master, POLLIN, 0}, {sounderLine.master, POLLIN, 0}};
            if (::poll(fds, 2, 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(simulatorLine.master, buf, sizeof buf);
                if (n > 0) {
                    simulated.append(buf, std::size_t(n));
                    writeAll(sounderLine.master, std::string(buf, std::size_t(n)));
                }
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::read(sounderLine.master, buf, sizeof buf);
                if (n > 0)
                    writeAll(simulatorLine.master, std::string(buf, std::size_t(n)));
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
    const auto pulseFile = folders.root() / "run.pl1";
    PulseFileReader pulses(pulseFile);
    Program fathomix(QStringLiteral(FATHOMIX_BINARY), {QStringLiteral("--record"), QString::fromStdString(pulseFile.string())},
                     env, "fathomix");
    ASSERT_TRUE(fathomix.started());
    // fathomix listens on the link before kestrova looks for it.
    ASSERT_TRUE(pumpUntil(
        [&] {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folders.run() / "survey-link", ec)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("fathomix-", 0) == 0 && entry.path().extension() == ".sock")
                    return true;
            }
            return false;
        },
        20000));
    env.insert(QStringLiteral("KESTROVA_AUTO_SURVEY"), QString::fromStdString((projectFolder / "survey.tak").string()));
    Program kestrova(QStringLiteral(KESTROVA_BINARY), {}, env, "kestrova");
    ASSERT_TRUE(kestrova.started());
    // fathomix drops what came in before it opened its sounder port: ondrevar's first pulse must
    // find it open, or that pulse is sent and never filed.
    ASSERT_TRUE(pumpUntil([&] { return fathomix.hasOpen(sounderLine.path) || !fathomix.running(); }));
    ASSERT_TRUE(fathomix.running()) << fathomix.output();
    Program ondrevar(QStringLiteral(ONDREVAR_BINARY), {}, env, "ondrevar");
    ASSERT_TRUE(ondrevar.started());

    // Single-frequency depths go to the high-frequency record file.
    const auto recordFile = projectFolder / "Data" / "T1-H.org";
    auto surveyPoints = [&] { return std::filesystem::exists(recordFile) ? readRecords(recordFile).size() : 0u; };
    // Kestrova opens the receiver's port when the project is open and the survey started, and sends
    // a survey point's mark only to a sounder program whose answer to the handshake it has taken.
    ASSERT_TRUE(pumpUntil([&] { return kestrova.hasOpen(receiverLine.path) || !kestrova.running(); }, 40000));
    ASSERT_TRUE(kestrova.running()) << kestrova.output();
    ASSERT_TRUE(pumpUntil([&] { return kestrova.said(kLinkedLine) || !kestrova.running(); }, 40000))
        << kestrova.output();
    ASSERT_TRUE(pumpUntil([&] { return pulses.count(CESPulse::kPulse) > 0; })) << fathomix.output();

    // The receiver's epochs one after the other, each once the last one's survey point is filed
    // with its mark and two soundings have followed it. fathomix takes at most four marks between
    // two depths; this way no point's mark meets that limit, however slowly the programs run. The
    // first of the two depths went over the link to kestrova a whole ping before the second was
    // filed, so it is kestrova's before the next epoch comes, and every point carries a depth.
    const std::vector<std::string> epochs = receiverEpochs();
    ASSERT_GE(epochs.size(), 20u);
    const int pulsesBeforeSurvey = pulses.count(CESPulse::kPulse);
    ASSERT_TRUE(pumpUntil([&] { return pulses.count(CESPulse::kPulse) >= pulsesBeforeSurvey + 2; }));
    for (std::size_t n = 1; n <= epochs.size(); ++n) {
        writeAll(receiverLine.master, epochs[n - 1]);
        ASSERT_TRUE(pumpUntil([&] { return surveyPoints() >= n; })) << "epoch " << n << kestrova.output();
        ASSERT_TRUE(pumpUntil([&] { return pulses.count(CESPulse::kMark) >= int(n) && pulses.pulsesAfterLastMark() >= 2; }))
            << "epoch " << n << fathomix.output();
    }

    // ondrevar stops first; everything it wrote crosses the line and is filed before the others stop.
    ondrevar.stop();
    carrying = false;
    carrier.join();
    // The pulses that crossed, without one cut off by the end of the run.
    const std::vector<int> sent = sentDepths(simulated);
    ASSERT_GE(sent.size(), 20u) << "about seven pulses a second for several seconds";
    // On a loaded machine fathomix may file them well behind ondrevar: waited for while it files.
    EXPECT_TRUE(pumpWhileGrowing([&] { return pulses.count(CESPulse::kPulse); }, int(sent.size())))
        << pulses.count(CESPulse::kPulse) << " of " << sent.size() << " pulses filed";
    EXPECT_TRUE(fathomix.running()) << fathomix.output();
    EXPECT_TRUE(kestrova.running()) << kestrova.output();
    kestrova.stop();
    fathomix.stop();

    // The pulse file: every pulse ondrevar sent, in order, and the marks of the survey points.
    std::vector<int> filed;
    std::vector<std::string> marks;
    PulseFileReader finished(pulseFile);
    for (const CESPulse& r : finished.records()) {
        if (r.kind() == CESPulse::kPulse)
            filed.push_back(r.first(0));
        else if (r.kind() == CESPulse::kMark)
            marks.push_back(markText(r));
    }
    EXPECT_EQ(filed, sent) << "no pulse lost or changed";

    // The record file: the depths of the records, one after the other, are the depths ondrevar sent
    // while the survey ran, none lost, none changed; the current depth is one of them.
    const auto survey = readRecords(recordFile);
    ASSERT_EQ(survey.size(), epochs.size()) << "a survey point every epoch";
    std::vector<int> recorded;
    for (std::size_t i = 0; i < survey.size(); ++i) {
        const auto& r = survey[i];
        ASSERT_EQ(r.size(), 35u);
        const std::string& list = r[20];
        const std::string depths = list.substr(0, list.find('#'));
        // A fix that came before the next ping would carry no depth of its own; the epochs wait
        // for soundings, so none does.
        EXPECT_FALSE(depths.empty()) << "survey point " << i << " has no depth";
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

    // One mark per survey point, in order: each carries its point's date and time.
    ASSERT_EQ(marks.size(), survey.size()) << "one mark per survey point";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::string when = survey[i][1] + "  " + survey[i][2].substr(0, 8);
        EXPECT_NE(marks[i].find("," + when + ","), std::string::npos) << marks[i] << " for " << when;
    }
}

} // namespace
