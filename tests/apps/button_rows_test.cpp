// The confirm and cancel rows of the program's small dialogs, as a crew meets them in the program
// main() builds: their texts, Enter confirming, Cancel leaving everything as it was. Pictures of a few
// dialogs with the row are saved to look at.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "acquisition/ui/input_const_depth.h"
#include "acquisition/ui/line_lock_set_dlg.h"
#include "acquisition/ui/multichn_config_dlg.h"
#include "composed_kestrova.h"
#include "postprocess/ui/edit_area_graph.h"
#include "project/multichn_config.h"
#include "project/ui/survey_track_select.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/ui/data_view_set_dlg.h"
#include "shell/ui/map_rotate.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;

// findChild searches every level below the dialog, so the row is found even inside a nested
// widget. It gives null for a dialog without a button box, which textsOf turns into an empty list.
QDialogButtonBox* rowOf(QDialog& dialog) { return dialog.findChild<QDialogButtonBox*>(); }

// The row's two texts, as a crew reads them.
QStringList textsOf(QDialog& dialog)
{
    QDialogButtonBox* row = rowOf(dialog);
    if (!row)
        return {};
    // OK comes first and Cancel second, whatever order the platform's style lays the buttons out
    // in, so the expected lists can be written in one fixed order.
    return {row->button(QDialogButtonBox::Ok)->text(), row->button(QDialogButtonBox::Cancel)->text()};
}

TEST(ButtonRows, MapRotationConfirmsWithEnterAndCancelChangesNothing)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("rows")));

    QStringList texts;
    // The handler is registered before the command runs because it works on the dialog that
    // command opens. The texts are copied out here and compared after the run, when the dialog may
    // be gone.
    modals.answerDialog<CMapRotate>([&](CMapRotate& dialog) {
        texts = textsOf(dialog);
        QLineEdit* angle = dialog.findChild<QLineEdit*>();
        angle->setText(QStringLiteral("12.5"));
        testsupport::saveScreenshot(dialog, QStringLiteral("button_row_map_rotate"));
        // The key goes to the line edit, not to the OK button. QDialog answers an unhandled Enter
        // by clicking its default button, so this step depends on OK being the default.
        QTest::keyClick(angle, Qt::Key_Return);
    });
    ASSERT_TRUE(k.run(ID_MAP_ROTATE));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
    // The setting holds the typed angle with its sign turned: 12.5 entered gives -12.5 stored.
    EXPECT_DOUBLE_EQ(k.frame().m_ProjectSettings.dMapRotate, -12.5);

    // The second round types a different angle before cancelling. Had Cancel stored it, the
    // setting would no longer be the -12.5 left by the first round.
    modals.answerDialog<CMapRotate>([](CMapRotate& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("40"));
        rowOf(dialog)->button(QDialogButtonBox::Cancel)->click();
    });
    ASSERT_TRUE(k.run(ID_MAP_ROTATE));
    EXPECT_DOUBLE_EQ(k.frame().m_ProjectSettings.dMapRotate, -12.5);

    // The line lock: a choice, then the row; Cancel keeps the automatic lock as it was.
    const int autoLock = k.frame().bAutoSelLine;
    modals.answerDialog<acquisition::ui::CLineLockSetDlg>([&](acquisition::ui::CLineLockSetDlg& dialog) {
        texts = textsOf(dialog);
        testsupport::saveScreenshot(dialog, QStringLiteral("button_row_line_lock"));
        for (QRadioButton* choice : dialog.findChildren<QRadioButton*>())
            if (!choice->isChecked())
                choice->setChecked(true);
        rowOf(dialog)->button(QDialogButtonBox::Cancel)->click();
    });
    ASSERT_TRUE(k.run(ID_LINE_LOCK));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
    EXPECT_EQ(k.frame().bAutoSelLine, autoLock);
    EXPECT_TRUE(modals.boxTexts().isEmpty()) << modals.boxTexts().join('\n').toStdString();
}

// Dialogs whose row sits beside other buttons, in a column or in a grid: each keeps its texts and
// confirms by default.
TEST(ButtonRows, RowsBesideOtherButtonsKeepTheirTextsAndConfirmByDefault)
{
    // The dialogs are described by factories, so each one is built only when its turn comes in the
    // loop and is destroyed before the next is made.
    struct Case {
        const char* picture;
        std::function<std::unique_ptr<QDialog>()> make;
        QString ok;
    };
    // The channels and the folder are captured by reference in the factories below, so they are
    // declared first and outlive every dialog made from them.
    project::MultiChnConfig channels;
    const QTemporaryDir folder;
    const Case cases[] = {
        {"button_row_const_depth", [] { return std::make_unique<acquisition::ui::CInputConstDepth>(); },
         QStringLiteral("确认")},
        {"button_row_multichn",
         [&] { return std::make_unique<acquisition::ui::CMultiChnConFigDlg>(channels); }, QStringLiteral("确定")},
        {"button_row_data_view_set",
         [] { return std::make_unique<CDataViewSetDlg>(std::vector<std::string>{"水深", "HRMS"}); },
         QStringLiteral("确定")},
        {"button_row_track_select",
         [&] {
             return std::make_unique<project::ui::CSurveyTrackSelect>(std::vector<std::filesystem::path>{},
                                                                      folder.path().toStdString());
         },
         QStringLiteral("确定")},
        {"button_row_tide_zones",
         [&] {
             return std::make_unique<postprocess::ui::CEditAreaGraph>(
                 nullptr, folder.path().toStdString(),
                 std::array<QString, 3>{QStringLiteral("A站"), QStringLiteral("B站"), QStringLiteral("C站")});
         },
         QStringLiteral("确定")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::unique_ptr<QDialog> dialog = c.make();
        // show() returns at once where exec() would block, so the checks can run here in the test
        // body without a registered handler.
        dialog->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return dialog->isVisible(); }));
        EXPECT_EQ(textsOf(*dialog), (QStringList{c.ok, QStringLiteral("取消")}));
        // Push buttons in a QDialog are auto-default unless told otherwise, so a neighbouring
        // button could take Enter. This checks that the row's OK holds that role once the dialog
        // is shown.
        EXPECT_TRUE(rowOf(*dialog)->button(QDialogButtonBox::Ok)->isDefault());
        EXPECT_FALSE(testsupport::saveScreenshot(*dialog, QString::fromLatin1(c.picture)).isEmpty());
        rowOf(*dialog)->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

} // namespace
