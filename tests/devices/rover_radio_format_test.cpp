/*
 * Builds the dialog without showing it or running its event loop, and drives its two lists
 * directly. The constructor takes the two stored format indexes, the GPS2 use flag and the two
 * models: the models decide the texts in the lists, the indexes the selected rows. Choices reach
 * the two result members when accept() is called, so a caller reads them after that.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "devices/ui/rover_radio_format.h"
#include "screenshot.h"

TEST(RoverRadioFormat, ListsFollowTheModelAndGps2Use)
{
    struct Case {
        int model1, model2;
        bool gps2Used;
        QString first1, first2;
    };
    // Model 3 starts its list with CMR, model 0 with RTCA, and each list follows its own model.
    const Case cases[] = {
        {0, 0, true, "RTCA", "RTCA"},
        {3, 0, false, "CMR", "RTCA"},
        {0, 3, true, "RTCA", "CMR"},
    };
    for (const Case& c : cases) {
        CRoverRadioFormat dlg(2, 3, c.gps2Used, c.model1, c.model2);
        EXPECT_EQ(dlg.gps1List()->itemText(0), c.first1);
        EXPECT_EQ(dlg.gps2List()->itemText(0), c.first2);
        EXPECT_EQ(dlg.gps1List()->currentIndex(), 2);
        // Without GPS2 the list is disabled but still shows the stored format.
        EXPECT_EQ(dlg.gps2List()->currentIndex(), 3);
        EXPECT_EQ(dlg.gps2List()->isEnabled(), c.gps2Used);
    }
    CRoverRadioFormat sic(0, 0, true, 3, 3);
    EXPECT_EQ(sic.gps1List()->itemText(3), "SCMRX");
    EXPECT_EQ(sic.gps2List()->itemText(2), "RTCM30");
}

TEST(RoverRadioFormat, OkTakesTheChoicesCancelKeepsThem)
{
    CRoverRadioFormat ok(0, 1, true, 0, 0);
    ok.gps1List()->setCurrentIndex(3);
    ok.gps2List()->setCurrentIndex(2);
    testsupport::saveScreenshot(ok, "rover_radio_format");
    ok.accept();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_EQ(ok.m_nGps1DiffFormat, 3);
    EXPECT_EQ(ok.m_nGps2DiffFormat, 2);

    // Here row 3 is chosen and then rejected, so the member must still hold the index given at
    // construction.
    CRoverRadioFormat cancel(0, 1, true, 0, 0);
    cancel.gps1List()->setCurrentIndex(3);
    cancel.reject();
    EXPECT_EQ(cancel.m_nGps1DiffFormat, 0);
    EXPECT_EQ(cancel.m_nGps2DiffFormat, 1);
}
