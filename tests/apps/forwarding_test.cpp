// The forwarding settings of the program a crew starts, opened from its menu.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "acquisition/ui/forwarding_dlg.h"
#include "composed_kestrova.h"
#include "screenshot.h"
#include "shell/command_ids.h"

namespace {

using namespace shell::cmd;

using acquisition::ui::CGpsUseDefStrSend;
using apptest::ComposedKestrova;
using apptest::ModalWindows;

const QString kEmptySeparator = QStringLiteral("分隔符为空,确定吗?");

// Items sent without a separator run together: the dialog asks first, No keeps it open for the
// separator, Yes stores the empty one.
TEST(Forwarding, AnEmptySeparatorIsTakenOnlyWhenTheCrewSaysSo)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("forward")));
    CMainFrame& frame = kestrova.frame();

    // With a separator there is nothing to ask.
    modals.answerDialog<CGpsUseDefStrSend>([](CGpsUseDefStrSend& dialog) {
        dialog.separatorEdit()->setText(QStringLiteral(";"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(kestrova.run(ID_USER_STRING));
    EXPECT_TRUE(modals.boxTexts().isEmpty());
    EXPECT_EQ(frame.m_ProjectSettings.szUseDefStrInter, ";");

    bool openAfterNo = false;
    modals.answerBox(kEmptySeparator, QMessageBox::No);
    modals.answerBox(kEmptySeparator, QMessageBox::Yes);
    modals.answerDialog<CGpsUseDefStrSend>([&openAfterNo](CGpsUseDefStrSend& dialog) {
        // The question is answered while the dialog runs, so its OK is pressed after this returns.
        QTimer::singleShot(0, &dialog, [&openAfterNo, &dialog] {
            EXPECT_EQ(dialog.separatorEdit()->text(), QStringLiteral(";"));
            dialog.separatorEdit()->clear();
            testsupport::saveScreenshot(dialog, QStringLiteral("user_string_empty_separator"));
            QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ok->click();
            openAfterNo = dialog.isVisible();
            ok->click();
        });
    });
    ASSERT_TRUE(kestrova.run(ID_USER_STRING));
    EXPECT_TRUE(openAfterNo) << "No keeps the dialog open";
    EXPECT_EQ(modals.boxTexts(), (QStringList{kEmptySeparator, kEmptySeparator}));
    EXPECT_EQ(frame.m_ProjectSettings.szUseDefStrInter, "") << "Yes takes the empty separator";

    modals.answerBox(QStringLiteral("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
}

} // namespace
