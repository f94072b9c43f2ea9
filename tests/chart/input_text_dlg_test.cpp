// The text-note dialog of the chart: the caller's font chosen in the sorted list, numbers read as
// atoi reads them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "chart/ui/input_text_dlg.h"
#include "screenshot.h"

using chart::ui::CGraphViewInputText;

TEST(InputTextDlg, FontAngleAndSizeAsTyped)
{
    CGraphViewInputText dlg;
    dlg.SetFontFamilies({"Serif", "Mono", "Sans"});
    dlg.m_strFont = "Sans";
    dlg.m_nAngle = 30;
    dlg.m_crColor = 0x00FF00;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_comboFont->currentText(), "Sans");
    EXPECT_EQ(dlg.m_comboFont->itemText(0), "Mono") << "the list is sorted";
    EXPECT_EQ(dlg.m_comboAngle->currentText(), "30");
    EXPECT_EQ(dlg.m_comboSize->currentText(), "12");
    dlg.m_editText->setText(QStringLiteral("水深注记"));
    EXPECT_FALSE(testsupport::saveScreenshot(dlg, "input_text_dlg").isEmpty());

    const struct {
        const char *angle, *size;
        int wantAngle, wantSize;
    } cases[] = {{"45.9", "12.5", 45, 12}, {"abc", "x", 0, 0}, {"-30", "14pt", -30, 14}};
    for (const auto& c : cases) {
        dlg.m_comboAngle->setEditText(c.angle);
        dlg.m_comboSize->setEditText(c.size);
        dlg.OnOK();
        EXPECT_EQ(dlg.m_nAngle, c.wantAngle) << c.angle;
        EXPECT_EQ(dlg.m_nSize, c.wantSize) << c.size;
    }
    EXPECT_EQ(dlg.m_strText, QStringLiteral("水深注记"));
    EXPECT_EQ(dlg.m_crColor, 0x00FF00u);

    CGraphViewInputText missing;
    missing.SetFontFamilies({"Zeta", "Alpha"});
    missing.m_strFont = "sans"; // not installed (and case counts)
    missing.OnInitDialog();
    EXPECT_EQ(missing.m_comboFont->currentText(), "Alpha");
    CGraphViewInputText none;
    none.SetFontFamilies({});
    none.OnInitDialog();
    none.OnOK();
    EXPECT_EQ(none.m_strFont, QStringLiteral("宋体"));
}
