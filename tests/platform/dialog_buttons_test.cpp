// The confirm and cancel row that small dialogs end with: its texts, its default button, and what
// each button does to the dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dialog_buttons.h"
#include "test_support.h"

namespace {

using platform::ui::OkCancelButtons;

// The box gives null for a standard button it does not hold, so the first test asserts both
// lookups before it reads their texts.
QPushButton* okOf(QDialogButtonBox* box) { return box->button(QDialogButtonBox::Ok); }
QPushButton* cancelOf(QDialogButtonBox* box) { return box->button(QDialogButtonBox::Cancel); }

TEST(DialogButtons, TextsAreTheDialogsOwnAndConfirmIsTheDefault)
{
    struct Case {
        const char* what;
        // Taking the dialog as an argument lets each case pass its own argument list to
        // OkCancelButtons while one loop builds a fresh dialog for every case and makes the same
        // checks.
        std::function<QDialogButtonBox*(QDialog&)> make;
        QString ok, cancel;
    };
    const Case cases[] = {
        {"plain", [](QDialog& d) { return OkCancelButtons(&d); }, QStringLiteral("确定"), QStringLiteral("取消")},
        {"own confirm text", [](QDialog& d) { return OkCancelButtons(&d, QStringLiteral("设置")); },
         QStringLiteral("设置"), QStringLiteral("取消")},
        {"both texts", [](QDialog& d) { return OkCancelButtons(&d, QStringLiteral("发送"), QStringLiteral("关闭")); },
         QStringLiteral("发送"), QStringLiteral("关闭")},
        {"own confirm step", [](QDialog& d) { return OkCancelButtons(&d, [] {}, QStringLiteral("修改")); },
         QStringLiteral("修改"), QStringLiteral("取消")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        // A button before the row, as many dialogs have: Enter must still confirm.
        layout->addWidget(new QPushButton(QStringLiteral("默认颜色"), &dialog));
        QDialogButtonBox* box = c.make(dialog);
        layout->addWidget(box);
        ASSERT_TRUE(okOf(box) && cancelOf(box));
        EXPECT_EQ(box->parent(), &dialog);
        EXPECT_EQ(okOf(box)->text(), c.ok);
        EXPECT_EQ(cancelOf(box)->text(), c.cancel);
        // The default is read only once the dialog is visible, because Qt settles it on showing: a
        // dialog without a default button then picks an auto-default one, and the plain button
        // added first would be a candidate.
        dialog.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return dialog.isVisible(); }));
        EXPECT_TRUE(okOf(box)->isDefault());
        dialog.hide();
    }
}

TEST(DialogButtons, ConfirmAcceptsOrRunsTheDialogsStepAndCancelRejects)
{
    {
        QDialog dialog;
        QDialogButtonBox* box = OkCancelButtons(&dialog);
        okOf(box)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // A new result must come from the next click: -1 is neither Accepted (1) nor Rejected (0).
        dialog.setResult(-1);
        cancelOf(box)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // A dialog whose confirm checks first stays open until its step accepts.
    QDialog dialog;
    bool sound = false;
    int steps = 0;
    // The step holds both locals by reference, so the test can change its answer between clicks
    // and count its runs.
    QDialogButtonBox* box = OkCancelButtons(&dialog, [&] {
        ++steps;
        if (sound)
            dialog.accept();
    });
    // An untouched dialog already reports Rejected, so without this mark a refused confirm would
    // look the same as a cancelled one.
    dialog.setResult(-1);
    okOf(box)->click();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(dialog.result(), -1) << "a refused input leaves the dialog open";
    sound = true;
    okOf(box)->click();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.setResult(-1);
    // Cancel must bypass the confirm step, so the count stays at 2 although the step would accept
    // now.
    cancelOf(box)->click();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
