// The serial port object over real pseudo-terminals: framing, written bytes, closing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "devices/communication.h"
#include "platform/diagnostics.h"
#include "platform/message_ids.h"
#include "pty_pair.h"
#include "test_support.h"

namespace {

using testsupport::PtyPair;
using testsupport::waitFor;

// The message number the tests give the port for its deliveries; Owner also uses it to tell
// deliveries from other messages.
constexpr platform::UINT kMsg = platform::msg::WM_PORT_GPS1;

// The owner window: records every delivery, and can run an action inside its handler.
class Owner : public platform::MessageReceiver {
public:
    // With a null port the owner takes each delivery as a line of text. With a port it asks for
    // the line mode at each delivery, so the port must outlive the owner's last message.
    explicit Owner(const CCommunication* port = nullptr) : m_port(port) {}
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override
    {
        // Here w carries the owner message of the port concerned and l its new state. The message
        // number differs from kMsg, so the next check ends the handling.
        if (msg == platform::msg::WM_PORT_STATE)
            states.emplace_back(static_cast<platform::UINT>(w), static_cast<int>(l));
        if (msg != kMsg)
            return 0;
        // The meaning of w depends on the mode: a pointer to zero-terminated text in line mode,
        // the byte's value itself in byte mode. The text is copied into a string at once, so the
        // record does not depend on the port's buffer after the handler returns.
        if (!m_port || m_port->IsLineMode())
            lines.emplace_back(reinterpret_cast<const char*>(w));
        else
            bytes.push_back(static_cast<int>(w));
        counts.push_back(static_cast<int>(l));
        // Runs after the delivery is recorded, so an action that closes the port still leaves the
        // current line in the list.
        if (onDelivery)
            onDelivery();
        return 0;
    }
    std::vector<std::string> lines;
    std::vector<int> bytes;
    std::vector<int> counts;
    // WM_PORT_STATE: the owner message it named, and the state.
    std::vector<std::pair<platform::UINT, int>> states;
    std::function<void()> onDelivery;

private:
    const CCommunication* m_port;
};

// The member order matters: members are destroyed in reverse, so the owner goes first, then the
// port it points to, and the pseudo-terminal last, while nothing uses it any more.
struct PortFixture : ::testing::Test {
    PtyPair pty{41};
    CCommunication port;
    Owner owner{&port};

    // Settings, line mode and owner are in place before OpenPort, because data may arrive as soon
    // as the port is open. A failed ASSERT in here ends this helper, not the test that called it.
    void open(bool lineMode = true, platform::UINT message = kMsg)
    {
        ASSERT_TRUE(pty.ok());
        // After the port number come baud rate, parity, data bits and a stop bit code, where 0 is
        // one stop bit, 1 is one and a half and 2 is two.
        port.SetPortSettings(pty.port(), 9600, 0, 8, 0, true, true);
        port.SetLineMode(lineMode);
        port.SetOwner(owner.hwnd(), message);
        ASSERT_TRUE(port.OpenPort()) << port.LastOpenError();
        ASSERT_TRUE(port.IsThreadAlive());
    }
};

TEST_F(PortFixture, LineFraming)
{
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
    };
    const std::string long600(600, 'x');
    // A CR ends a line and is not part of it. Of 600 characters without a CR, 501 are dropped and
    // the remaining 600 - 501 = 99 arrive as a line. After such a drop a '$' starts the line
    // afresh, and a later '$' does so again, so "x$y$GPGGA,1" comes out as "$GPGGA,1". In a line
    // that has dropped nothing, '$' is ordinary text.
    const std::vector<Case> cases = {
        {"CR LF endings: the LF starts the next line", "AB\r\nCD\r", {"AB", "\nCD"}},
        {"CR right after CR gives an empty line", "A\r\r", {"A", ""}},
        {"a line past 500 characters is dropped", long600 + "\r", {std::string(99, 'x')}},
        {"501 characters still arrive whole", std::string(501, 'y') + "\r", {std::string(501, 'y')}},
        {"a sentence after noise past the limit, with no CR between, arrives whole",
         std::string(1 << 20, 'z') + "x$y" + "$GPGGA,1\r", {"$GPGGA,1"}},
        {"a '$' within a line under the limit is text", "AB$CD\r", {"AB$CD"}},
        {"no CR, no delivery", "$GPGGA", {}},
    };
    open();
    // The cases share one open port, so each must leave no unfinished text behind for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.lines.clear();
        pty.send(c.input);
        if (c.lines.empty()) {
            // A condition that is never true makes waitFor run its full time with events being
            // handled, so an unwanted delivery would have the chance to arrive.
            waitFor([] { return false; }, 100);
            // Flush the unfinished text so the next case starts clean.
            pty.send("\r");
            ASSERT_TRUE(waitFor([&] { return owner.lines.size() == 1; }));
            // The flushing CR completes the held text, which also proves that it was kept and not
            // lost.
            EXPECT_EQ(owner.lines[0], c.input);
            continue;
        }
        // Waits for the expected number of lines, then a little longer, so that a surplus line
        // would show up in the exact comparison.
        ASSERT_TRUE(waitFor([&] { return owner.lines.size() >= c.lines.size(); }));
        waitFor([] { return false; }, 30);
        EXPECT_EQ(owner.lines, c.lines);
    }
}

TEST_F(PortFixture, ByteModeDeliversEveryByteWithTheCounter)
{
    open(false);
    // The explicit length keeps the zero byte in the string. The values show that 0xFF arrives as
    // 255 and not as -1, and that CR is handed on like other bytes in this mode.
    pty.send(std::string("\x01\x00\xFF\r", 4));
    ASSERT_TRUE(waitFor([&] { return owner.bytes.size() == 4; }));
    EXPECT_EQ(owner.bytes, (std::vector<int>{1, 0, 255, 13}));
    // In byte mode the second message parameter is the running number of bytes received.
    EXPECT_EQ(owner.counts, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(PortFixture, NoDeliveryOwnerMessageCountsButNeverCalls)
{
    open(true, platform::msg::kNoDelivery);
    pty.send("$GPGGA,1\r\n$GPGGA,2\r\n");
    // Each of the two sentences is 8 characters plus CR LF, so 20 bytes in total. The count proves
    // that the port read them although no line reaches the owner.
    ASSERT_TRUE(waitFor([&] { return port.GetReceivedCount() == 20; }));
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(owner.lines.empty());
}

TEST_F(PortFixture, WrittenBytes)
{
    struct Case {
        const char* name;
        std::function<bool(CCommunication&)> write;
        bool result;
        std::string bytes;
    };
    // Builds 256 two-digit groups, one more than the 255 bytes a HEX command may hold.
    const std::string hex256 = [] {
        std::string s = "HEX:";
        for (int i = 0; i < 256; ++i)
            s += " 41";
        return s;
    }();
    // The last byte of a binary command is the XOR of those before it, here 0xF4. For command 5
    // with "C1 I300" the frame is 24, the command, 0xFF minus the command (FA), the data length 3
    // with its low byte first, then 01 for C1 and 2C 01 for I300, as 300 is 0x012C.
    const unsigned char binXor = 0x24 ^ 0x05 ^ 0xFA ^ 0x03 ^ 0x00 ^ 0x01 ^ 0x2C ^ 0x01;
    const std::vector<Case> cases = {
        {"HEX command written directly", [](auto& p) { return p.SendCommand("HEX: 24 4D 0D"); }, true, "\x24\x4D\x0D"},
        {"text command queued with CR LF", [](auto& p) { return p.SendCommand("LOG"); }, true, "LOG\r\n"},
        {"two queued commands both go out", [](auto& p) { return p.SendCommand("A") && p.SendCommand("B"); }, true, "A\r\nB\r\n"},
        {"raw string", [](auto& p) { return p.WriteString("$PASHS,NME\r\n"); }, true, "$PASHS,NME\r\n"},
        {"buffer", [](auto& p) { return p.WriteBuffer("ab\0c", 4); }, true, std::string("ab\0c", 4)},
        {"frame command", [](auto& p) { return p.SendFrameCommand(1); }, true, "\xAA\xAA\x04\x02\x01\x07"},
        {"hex with checksum", [](auto& p) { return p.SendHexWithChecksum("01 02 04"); }, true, "\x01\x02\x04\x07"},
        {"binary command", [](auto& p) { return p.SendBinaryCommand(5, "C1 I300"); }, true,
         std::string("\x24\x05\xFA\x03\x00\x01\x2C\x01", 8) + static_cast<char>(binXor)},
        {"binary command: L order and A", [](auto& p) { return p.SendBinaryCommand(1, "L16909060 AZ q9"); }, true,
         [] {
             // 16909060 is 0x01020304. It is sent as two 16-bit halves, the low half first but
             // each half with its high byte first: 03 04, then 01 02. "AZ" adds the letter Z, and
             // "q9" adds nothing, so the data length is 5. The length argument 10 is needed
             // because the frame contains a zero byte.
             std::string f("\x24\x01\xFE\x05\x00\x03\x04\x01\x02Z", 10);
             unsigned char x = 0;
             for (unsigned char c : f) x ^= c;
             return f + static_cast<char>(x);
         }()},
        {"HEX over 255 bytes refused", [&](auto& p) { return p.SendCommand(hex256); }, false, ""},
        {"queued text beyond the buffer refused", [](auto& p) { return p.QueueWrite(std::string(512, 'a')); }, false, ""},
        {"binary piece over 11 characters refused", [](auto& p) { return p.SendBinaryCommand(1, "L123456789012"); }, false, ""},
        {"binary text over 255 characters refused", [](auto& p) { return p.SendBinaryCommand(1, std::string(256, 'C')); }, false, ""},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(port), c.result);
        // A refused write must put nothing on the line, so the test listens for a while instead of
        // waiting for bytes. The drain that follows catches bytes beyond the expected ones, which
        // would otherwise spoil the next case.
        EXPECT_EQ(c.bytes.empty() ? pty.drain(100) : pty.receive(c.bytes.size()), c.bytes);
        EXPECT_EQ(pty.drain(50), "");
    }
}

// Writes must fail both on a port that was never opened and on one that has been closed again.
TEST_F(PortFixture, ClosedPortWritesNothing)
{
    EXPECT_FALSE(port.WriteByte('a'));
    EXPECT_FALSE(port.WriteString("a"));
    EXPECT_FALSE(port.SendCommand("LOG"));
    port.ClosePort(); // nothing to close
    open();
    port.ClosePort();
    EXPECT_FALSE(port.IsThreadAlive());
    EXPECT_FALSE(port.WriteByte('a'));
    EXPECT_EQ(pty.drain(50), "");
}

// The command goes through the queue and the string is written directly, so their order on the
// line is not fixed; the test searches for each text instead of comparing the whole output.
TEST_F(PortFixture, OutputWrittenJustBeforeCloseStillGoesOut)
{
    open();
    ASSERT_TRUE(port.SendCommand("BRAXE,OEM"));
    ASSERT_TRUE(port.WriteString("$JSAVE\r\n"));
    port.ClosePort();
    const std::string out = pty.drain(200);
    EXPECT_NE(out.find("BRAXE,OEM\r\n"), std::string::npos);
    EXPECT_NE(out.find("$JSAVE\r\n"), std::string::npos);
}

// The text is 4 MiB, far more than a terminal buffers, so the write must come back with false and
// not block for good.
TEST_F(PortFixture, DirectWriteThatTimesOutIsReported)
{
    open();
    // Nobody reads the other end: the terminal's buffer fills and the write cannot finish.
    EXPECT_FALSE(port.WriteString(std::string(4 << 20, 'z')));
}

TEST_F(PortFixture, CloseFromInsideADeliveryOfTheSamePort)
{
    open();
    // ClosePort runs inside the handler while the watcher thread is still waiting for that handler
    // to return. A close that merely waited for the thread to end would block forever here.
    owner.onDelivery = [&] { port.ClosePort(); };
    pty.send("first\rsecond\r");
    ASSERT_TRUE(waitFor([&] { return !owner.lines.empty(); }));
    waitFor([] { return false; }, 100);
    // "second" was already on its way when the port closed, and it must not be delivered
    // afterwards.
    EXPECT_EQ(owner.lines, std::vector<std::string>{"first"});
    EXPECT_FALSE(port.IsThreadAlive());

    // The port reopens with new settings and delivers again.
    owner.onDelivery = nullptr;
    owner.lines.clear();
    port.SetPortSettings(pty.port(), 230400, 3, 7, 2, false, false);
    ASSERT_TRUE(port.OpenPort());
    platform::DCB dcb;
    port.GetDCB(&dcb);
    // A pseudo-terminal keeps rate and stop bits; it forces 8 data bits without parity.
    EXPECT_EQ(dcb.BaudRate, 230400u);
    EXPECT_EQ(dcb.StopBits, 2);
    pty.send("third\r");
    ASSERT_TRUE(waitFor([&] { return owner.lines.size() == 1; }));
    EXPECT_EQ(owner.lines[0], "third");
}

TEST_F(PortFixture, CloseReleasesAWatcherWaitingForTheOwner)
{
    open();
    pty.send("waiting\r");
    // The watcher now waits for this thread, which does not run its event loop: closing must
    // release it, and the queued delivery must never run.
    ASSERT_TRUE(testsupport::waitWithoutEvents([&] { return port.GetReceivedCount() >= 8; }));
    // "waiting" and its CR make 8 bytes. The wait above must not handle events, as that would
    // deliver the line and end the situation under test.
    ASSERT_EQ(port.GetReceivedCount(), 8);
    port.ClosePort();
    EXPECT_FALSE(port.IsThreadAlive());
    // Now the event loop runs, so a delivery left in the queue would be seen here.
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(owner.lines.empty());
}

TEST_F(PortFixture, CloseWhileDataStreams)
{
    open();
    // Shared between the test and the sending thread, hence atomic.
    std::atomic<bool> stop{false};
    std::thread device([&] {
        // The loop ends when stop is set or when a send fails.
        while (!stop && pty.send("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n", 200)) {
        }
    });
    ASSERT_TRUE(waitFor([&] { return owner.lines.size() > 20; }));
    port.ClosePort();
    // Taken right after the close with no events handled in between, so a later delivery would
    // raise the number above it.
    const size_t seen = owner.lines.size();
    waitFor([] { return false; }, 100);
    EXPECT_EQ(owner.lines.size(), seen);
    // Must come before join, which otherwise waits on a thread that may still be sending. The join
    // itself is needed because destroying a joinable std::thread terminates the program.
    stop = true;
    device.join();
}

TEST_F(PortFixture, DestroyingTheOwnerStopsDeliveriesSafely)
{
    // Held by pointer so that the owner can be destroyed while the port is still open.
    auto transient = std::make_unique<Owner>(&port);
    ASSERT_TRUE(pty.ok());
    port.SetPortSettings(pty.port(), 9600, 0, 8, 0, true, true);
    port.SetOwner(transient->hwnd(), kMsg);
    ASSERT_TRUE(port.OpenPort());
    pty.send("a\r");
    ASSERT_TRUE(waitFor([&] { return transient->lines.size() == 1; }));
    transient.reset();
    pty.send("b\r");
    // "a" and "b" with their CRs make 4 bytes: the port goes on reading after its owner is gone,
    // with nobody left to receive the second line.
    ASSERT_TRUE(waitFor([&] { return port.GetReceivedCount() == 4; }));
    port.ClosePort();
}

TEST(Communication, MissingDeviceFailsToOpenWithAReason)
{
    platform::SerialPortMap::instance().setPath(49, "/dev/does-not-exist");
    CCommunication port;
    port.SetPortSettings(49, 9600, 0, 8, 0, true, true);
    EXPECT_FALSE(port.OpenPort());
    EXPECT_FALSE(port.IsThreadAlive());
    EXPECT_NE(port.LastOpenError().find("/dev/does-not-exist"), std::string::npos);
    // The port map is one instance for the whole process, so the entry is removed to keep it from
    // affecting other tests.
    platform::SerialPortMap::instance().clear(49);
}

} // namespace

namespace {

TEST(Communication, OneAndAHalfStopBitsOpenAsTwoWithAWarning)
{
    testsupport::PtyPair pty(42);
    ASSERT_TRUE(pty.ok());
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so the previous one is put back once the port is open;
    // a sink left in place would refer to a vector that no longer exists.
    auto previous = platform::setWarningSink([&](const std::string& w) { warnings.push_back(w); });
    CCommunication port;
    port.SetPortSettings(pty.port(), 4800, 0, 8, 1, true, true);
    ASSERT_TRUE(port.OpenPort());
    platform::setWarningSink(previous);
    platform::DCB dcb;
    port.GetDCB(&dcb);
    EXPECT_EQ(dcb.StopBits, 2);
    EXPECT_EQ(dcb.BaudRate, 4800u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(pty.slavePath()), std::string::npos);
}

} // namespace

namespace {

using State = std::pair<platform::UINT, int>;

// A USB adapter pulled out mid-survey and plugged in again: its node comes back at the same path.
TEST(Communication, ADeviceThatGoesAwayIsReportedAndReadAgainWhenItComesBackAtItsPath)
{
    QTemporaryDir dir;
    // The port is opened through a link in the temporary folder. The device behind the link can
    // change while the path stays the same, which is what the port relies on to find it again.
    testsupport::ReplugPty device(44, std::filesystem::path(dir.path().toStdString()) / "gps-by-id");
    ASSERT_TRUE(device.plug());
    CCommunication port;
    Owner owner(&port);
    port.SetPortSettings(44, 9600, 0, 8, 0, true, true);
    port.SetOwner(owner.hwnd(), kMsg);
    ASSERT_TRUE(port.OpenPort()) << port.LastOpenError();
    EXPECT_EQ(port.DevicePath(), device.link().string());

    // The second part has no CR and is still unfinished when the device goes. It must be thrown
    // away, or it would stand in front of "after" later on.
    device.pty().send("before\rcut off by the pull");
    ASSERT_TRUE(waitFor([&] { return owner.lines.size() == 1; }));
    device.unplug();
    ASSERT_TRUE(waitFor([&] { return !owner.states.empty(); }));
    EXPECT_EQ(owner.states, (std::vector<State>{{kMsg, CCommunication::kPortLost}}));
    EXPECT_TRUE(port.IsThreadAlive()) << "the port stays open, waiting for its device";
    EXPECT_FALSE(port.WriteString("nowhere")) << "a write while the device is away reports failure";
    // Its result is not checked; what matters is that this text does not reach the device that
    // comes back.
    port.SendCommand("queued while away");

    ASSERT_TRUE(device.plug());
    // Gets a longer limit because the port looks for its device at intervals and does not notice
    // the return at once.
    ASSERT_TRUE(waitFor([&] { return owner.states.size() == 2; }, 10000));
    EXPECT_EQ(owner.states[1], State(kMsg, CCommunication::kPortBack));
    device.pty().send("after\r");
    ASSERT_TRUE(waitFor([&] { return owner.lines.size() == 2; }));
    EXPECT_EQ(owner.lines, (std::vector<std::string>{"before", "after"})) << "no piece of the cut line joins the next";
    // Writes reach the device that came back; what was queued for the old one does not.
    ASSERT_TRUE(port.WriteString("hello"));
    EXPECT_EQ(device.pty().receive(5), "hello");
    // Nothing may follow "hello"; together with the exact match before it this shows that the
    // queued command was dropped.
    EXPECT_EQ(device.pty().drain(), "");

    // Pulled again and closed while away: the close ends the search, and nothing more is said.
    device.unplug();
    ASSERT_TRUE(waitFor([&] { return owner.states.size() == 3; }));
    port.ClosePort();
    EXPECT_FALSE(port.IsThreadAlive());
    ASSERT_TRUE(device.plug());
    // Three search intervals with the device present again: a search that survived the close would
    // have found it by now and reported a fourth state.
    waitFor([] { return false; }, 3 * CCommunication::kReopenIntervalMs);
    EXPECT_EQ(owner.states.size(), 3u);
}

} // namespace
