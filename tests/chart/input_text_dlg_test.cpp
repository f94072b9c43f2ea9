// The text-note dialog of the chart: the caller's font chosen in the sorted list, an angle and a size
// taken only as whole numbers in their ranges.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "chart/ui/input_text_dlg.h"
#include "screenshot.h"

using chart::ui::CGraphViewInputText;

// One dialog serves all the cases, so its members carry over from one OnOK to the next.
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
    // No size was set above, so 12 is the dialog's own starting value.
    EXPECT_EQ(dlg.m_comboSize->currentText(), "12");
    dlg.m_editText->setText(QStringLiteral("水深注记"));
    EXPECT_FALSE(testsupport::saveScreenshot(dlg, "input_text_dlg").isEmpty());

    QStringList refusals;
    // Collects the refusal texts, so that each case can count them and see which field was
    // refused.
    dlg.m_refuse = [&](const QString& text) { refusals << text; };
    const struct {
        const char *angle, *size;
        int wantAngle, wantSize;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {"-30", " 16 ", -30, 16, nullptr}, {"45", "14", 45, 14, nullptr},
        {"45.9", "12", 45, 14, "角度"},    {"abc", "12", 45, 14, "角度"},   {"inf", "12", 45, 14, "角度"},
        {"1e400", "12", 45, 14, "角度"},   {"361", "12", 45, 14, "角度"},   {"４５", "12", 45, 14, "角度"},
        {"0", "12.5", 45, 14, "大小"},     {"0", "14pt", 45, 14, "大小"},   {"0", "nan", 45, 14, "大小"},
        {"0", "1,5", 45, 14, "大小"},      {"0", "0", 45, 14, "大小"},      {"0", "", 45, 14, "大小"},
    };
    // Order matters: the second row leaves 45 and 14, which every refused row after it must still
    // find. In "0" / "12.5" the angle alone would pass, yet it stays 45, so a refused size must
    // keep the angle from being stored too.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.angle) + " / " + c.size);
        // The full-width digits among the angles are not ASCII, hence the UTF-8 conversion.
        dlg.m_comboAngle->setEditText(QString::fromUtf8(c.angle));
        dlg.m_comboSize->setEditText(QString::fromUtf8(c.size));
        refusals.clear();
        dlg.OnOK();
        EXPECT_EQ(dlg.m_nAngle, c.wantAngle);
        EXPECT_EQ(dlg.m_nSize, c.wantSize);
        if (!c.refusal) {
            EXPECT_TRUE(refusals.isEmpty());
            continue;
        }
        // Stops the test here on a wrong count, because the next line indexes the first refusal.
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_TRUE(refusals[0].startsWith(QString::fromUtf8(c.refusal))) << refusals[0].toStdString();
    }
    EXPECT_EQ(dlg.m_strText, QStringLiteral("水深注记"));
    EXPECT_EQ(dlg.m_crColor, 0x00FF00u);

    CGraphViewInputText missing;
    missing.SetFontFamilies({"Zeta", "Alpha"});
    missing.m_strFont = "sans"; // not installed (and case counts)
    missing.OnInitDialog();
    // The fallback is the first family after sorting, not the first one handed over.
    EXPECT_EQ(missing.m_comboFont->currentText(), "Alpha");
    CGraphViewInputText none;
    none.SetFontFamilies({});
    none.OnInitDialog();
    // With no family to choose from, OnOK must still leave a font name.
    none.OnOK();
    EXPECT_EQ(none.m_strFont, QStringLiteral("宋体"));
}
