// Placing a window by its outer rectangle: the title bar and borders land inside the rectangle.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "platform/ui/window_placement.h"
#include "test_support.h"

namespace {

TEST(WindowPlacement, TheFrameCoversTheRectangle)
{
    const QRect wanted(40, 30, 800, 600);
    for (const bool frameless : {false, true}) {
        QMainWindow window;
        window.setWindowFlag(Qt::FramelessWindowHint, frameless);
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return window.isVisible(); }, 10000));
        const QMargins margins(window.geometry().left() - window.frameGeometry().left(),
                               window.geometry().top() - window.frameGeometry().top(), 0, 0);
        // The test needs a frame to tell the outer rectangle from the client area.
        ASSERT_EQ(margins.top() > 0, !frameless);
        platform::ui::PlaceWindowFrame(window, wanted);
        EXPECT_EQ(window.frameGeometry(), wanted) << frameless;
        EXPECT_EQ(window.geometry().topLeft(), wanted.topLeft() + QPoint(margins.left(), margins.top())) << frameless;
    }
}

} // namespace
