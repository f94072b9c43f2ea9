// Kestrova as a crew starts it: the window main() builds, driven through its menus.
#include <gtest/gtest.h>

#include "composed_kestrova.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;

TEST(KestrovaWindow, ANewProjectOpensFromTheMenuAndTheProgramClosesAfterAsking)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("day1")));
    modals.answerBox(QString::fromUtf8("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
    EXPECT_TRUE(modals.sawBoxWith(QString::fromUtf8("确认退出系统?")));
}

} // namespace
