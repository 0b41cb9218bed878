// The console's and the viewer's own pictures are drawn as pictures, not as
// the letter that stands in for a picture nobody drew.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "framework/view.h"

namespace vuk::ui::test {
namespace {

void ensureApp() {
    static int argc = 1;
    static char name[] = "screen_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own exit routines run after static destructors.
    if (!qApp) new QApplication(argc, argv);
}

TEST(OwnPictures, AreDrawnNotLettered) {
    ensureApp();
    for (const char* picture : {"Verlinea", "Venci", "Entregas", "Historia", "OBSERVAS"}) {
        const QString name = QString::fromUtf8(picture);
        // The letter a picture without a drawing gets: its first, on a tile.
        const QImage letter = drawnPicture(name.left(1) + "~", 32).toImage();
        const QImage drawn = drawnPicture(name + ".bmp", 32).toImage();
        EXPECT_NE(drawn, letter) << picture;
        int painted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) painted += qAlpha(drawn.pixel(x, y)) > 0;
        EXPECT_GT(painted, 60) << picture;
        EXPECT_FALSE(pictureIcon(name).isNull()) << picture;
    }
}

}  // namespace
}  // namespace vuk::ui::test
