#include <QApplication>
#include <gtest/gtest.h>

#include "test_support.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test forgets to set up, nothing in this process and nothing it starts meets the
    // user's settings, data or running programs.
    testsupport::PrivateFolders world;
    world.enter();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
