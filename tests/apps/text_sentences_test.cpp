// Both receivers' text sentences in the window a crew starts: one consumer takes them, each into
// its own receiver's fix and live rows.
#include <gtest/gtest.h>

#include <string>

#include "composed_kestrova.h"
#include "shell/command_ids.h"
#include "survey_receiver.h"

namespace {

using apptest::SurveyingKestrova;

constexpr int kGps1Port = 75, kGps2Port = 76;
using shell::cmd::ID_CONNECT;

std::string live(const CMainFrame& frame, const std::string& key)
{
    const auto it = frame.m_mapLiveValues.find(key);
    return it == frame.m_mapLiveValues.end() ? std::string() : it->second;
}

std::string sentence(const std::string& body) { return acqtest::withChecksum(body) + "\r\n"; }

} // namespace

TEST(TextSentences, EachReceiverTakesItsSentencesIntoItsOwnFixAndRows)
{
    SurveyingKestrova window(QStringLiteral("two receivers"), kGps1Port);
    ASSERT_TRUE(window.ok());
    testsupport::PtyPair gps2(kGps2Port);
    ASSERT_TRUE(gps2.ok());
    CMainFrame& frame = window.frame();
    project::ProjectSettings& s = frame.m_ProjectSettings;
    s.nGPS2Use = 1;
    s.nGPS2Type = 1;
    s.nGPS2Format = 0; // GGA, as GPS1
    s.nGps2Port = gps2.port();
    s.nGps2Bandrate = 115200;
    s.nGps2Bytesize = 8;
    ASSERT_TRUE(window.kestrova.run(ID_CONNECT));
    ASSERT_TRUE(frame.m_bConnected);
    const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();

    // GPS1's multi-system GSA: its dilutions on GPS1's rows, and the receiver now counts as one
    // that reports its used satellites per system.
    ASSERT_TRUE(window.pty.send(sentence("GNGSA,A,3,04,05,,09,12,,,24,,,,,1.80,0.90,1.50")));
    ASSERT_TRUE(testsupport::waitFor([&] { return live(frame, "Pdop值") == "1.80"; }, 10000));
    EXPECT_EQ(live(frame, "Hdop值"), "0.90");
    EXPECT_TRUE(survey.m_bMultiGsa);

    // GPS2's GSA goes to GPS2's rows; GPS1's stay as they were.
    ASSERT_TRUE(gps2.send(sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.50,1.30,2.10")));
    ASSERT_TRUE(testsupport::waitFor([&] { return live(frame, "Pdop值2") == "2.50"; }, 10000));
    EXPECT_EQ(live(frame, "Hdop值2"), "1.30");
    EXPECT_EQ(live(frame, "Pdop值"), "1.80");

    // A GPS2 GGA makes a GPS2 position, not a GPS1 one.
    ASSERT_TRUE(gps2.send(apptest::ggaAt(5, 30.5, 114.25, 10.0)));
    ASSERT_TRUE(testsupport::waitFor([&] { return survey.HasGps2Position(); }, 10000));
    EXPECT_NEAR(survey.m_Gps2Fix.dLatitude, 30.5, 1e-9);
    EXPECT_EQ(survey.m_CurrentFix.dLatitude, 0.0);
    EXPECT_TRUE(window.close());
}
