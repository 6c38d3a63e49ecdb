// The start dialog drawn into a canvas, saved as a BMP file and looked at there: where the
// frame, the caption and the buttons' text are, never the exact shape of glyphs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/NetGameDialogView.h"
#include "platform/multiplay/StartGameDialog.h"

namespace vexil::graphics {
namespace {

using multiplay::DialogRect;
using namespace dialog_colors;

constexpr uint32_t kBackground = 0x336699;

// A 24-bit BMP file read back: RGB values by position.
struct BmpPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    // How many pixels of `r` (offset by dx, dy) have the colour, give or take a little (black
    // text comes out as near black).
    int count(const DialogRect& r, int dx, int dy, uint32_t color) const {
        int n = 0;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) n += near(at(x + dx, y + dy), color);
        return n;
    }
    static bool near(uint32_t rgb, uint32_t color) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(rgb >> shift & 0xFF) - int(color >> shift & 0xFF)) > 0x10) return false;
        return true;
    }
};

BmpPicture readBmp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto u32 = [&](size_t at) {
        return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
    };
    BmpPicture picture;
    picture.width = int(u32(18));
    picture.height = int(u32(22));
    const size_t offset = u32(10), stride = (size_t(picture.width) * 3 + 3) & ~size_t(3);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = b.data() + offset + size_t(picture.height - 1 - y) * stride;
        for (int x = 0; x < picture.width; ++x)
            picture.rgb.push_back(uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x]);
    }
    return picture;
}

DialogRect inset(const DialogRect& r, int by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

class NetGameDialogView : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::load("DejaVu Sans", -11, 0, PixelFormat::xrgb8888(), 640);
        ASSERT_TRUE(font);
        canvas = Canvas::create(640, 480, PixelFormat::xrgb8888());
        multiplay::DialogServices services{[](std::string_view, std::string_view) {}, [] { return true; }, 0};
        dialog = std::make_unique<multiplay::StartGameDialog>(dialogMetrics(*font), std::move(services));
        dialog->open();
        path =
            (std::filesystem::temp_directory_path() / ("vexil-dialog-" + std::to_string(getpid()) + ".bmp")).string();
    }
    void TearDown() override { std::filesystem::remove(path); }

    // Draws the dialog centred over a plain picture and reads the saved file back.
    BmpPicture render() {
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px) canvas->writePixelFast(px, py, kBackground);
        x = (640 - dialog->layout().width) / 2;
        y = (480 - dialog->layout().height) / 2;
        drawNetGameDialog(*canvas, *font, *dialog, x, y);
        EXPECT_TRUE(saveBmp(*canvas, path));
        return readBmp(path);
    }

    std::unique_ptr<Font> font;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<multiplay::StartGameDialog> dialog;
    std::string path;
    int x = 0, y = 0;
};

TEST_F(NetGameDialogView, FrameCaptionAndButtonsAreWhereLaidOut) {
    const multiplay::DialogLayout& layout = dialog->layout();
    canvas->setOrigin(7, 9);
    canvas->setViewport(10, 10, 100, 100);
    canvas->setColor(kBackground);
    BmpPicture picture = render();
    ASSERT_EQ(picture.width, 640);

    // The program's picture is untouched around the frame; the drawing state is as it was.
    DialogRect frame{x, y, layout.width, layout.height};
    EXPECT_EQ(picture.at(frame.x - 1, frame.y + 5), kBackground);
    EXPECT_EQ(picture.at(frame.right(), frame.bottom() - 1), kBackground);
    EXPECT_EQ(picture.at(frame.x + 1, frame.bottom() - 3), kFace & 0xFFFFFF);
    EXPECT_EQ(canvas->origin(), (Point{7, 9}));
    EXPECT_EQ(canvas->viewport(), (Rect{10, 10, 110, 110}));
    EXPECT_EQ(canvas->colorArgb() & 0xFFFFFF, kBackground);

    // Caption text on the caption bar; the labels' text inside their rectangles.
    EXPECT_GT(picture.count(layout.caption, x, y, kCaption), layout.caption.width * layout.caption.height / 2);
    EXPECT_GT(picture.count(layout.caption, x, y, kCaptionText), 20);
    for (const DialogRect& label : {layout.connectionLabel, layout.gamesLabel, layout.nameLabel})
        EXPECT_GT(picture.count(label, x, y, kText), 10);

    // Without a connection "Create new game" is greyed out; "Cancel" is black and centred.
    EXPECT_GT(picture.count(inset(layout.create, 3), x, y, kGrayText), 20);
    EXPECT_EQ(picture.count(inset(layout.create, 3), x, y, kText), 0);
    DialogRect cancel = inset(layout.cancel, 3);
    int inked = 0, sumX = 0;
    for (int py = cancel.y; py < cancel.bottom(); ++py)
        for (int px = cancel.x; px < cancel.right(); ++px)
            if (BmpPicture::near(picture.at(px + x, py + y), kText)) ++inked, sumX += px;
    ASSERT_GT(inked, 20);
    EXPECT_NEAR(double(sumX) / inked, cancel.x + cancel.width / 2.0, 4.0);
}

TEST_F(NetGameDialogView, AChosenConnectionShowsTheEmptyGameListAndEnablesCreate) {
    dialog->chooseConnection(1);
    dialog->key(multiplay::DialogKey::Tab);  // the focus goes to the name field
    dialog->text("Quay");
    BmpPicture picture = render();
    const multiplay::DialogLayout& layout = dialog->layout();

    EXPECT_GT(picture.count(inset(layout.create, 3), x, y, kText), 20);
    EXPECT_GT(picture.count(inset(layout.games, 2), x, y, kGrayText), 20) << "<no games found> is greyed";
    EXPECT_GT(picture.count(inset(layout.name, 2), x, y, kText), 10);
    EXPECT_GT(picture.count(inset(layout.name, 2), x, y, kWindow), 100);

    // The dropped list covers what lies below the drop-down and shows both connections.
    dialog->key(multiplay::DialogKey::Tab, true);
    dialog->key(multiplay::DialogKey::Space);
    ASSERT_TRUE(dialog->connectionDropped());
    picture = render();
    DialogRect list = layout.connectionList;
    list.height = 2 * layout.rowHeight;
    EXPECT_GT(picture.count(list, x, y, kSelection), list.width * layout.rowHeight / 2) << "the chosen row is lit";
    EXPECT_GT(picture.count(list, x, y, kText), 10);
}

}  // namespace
}  // namespace vexil::graphics
