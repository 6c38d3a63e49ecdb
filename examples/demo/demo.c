// The bundled demo: balls bouncing over a scrolling tiled floor, spinning stars cut from an
// animation strip, a rotating bar, a starfield, a curve of lines and text. Balls that touch
// (pixel-exact) are ringed.
//
// It runs until Escape is pressed or the window is closed. Where there is no display, the
// environment says how many frames to draw and where to save the last one:
//   VEXIL_DEMO_FRAMES=N      stop after N frames (0 or unset: run until Escape)
//   VEXIL_DEMO_SAVE=FILE     save the last frame drawn as a BMP file
#include "vexil.h"

#define WIDTH 640
#define HEIGHT 480
#define BALLS 10
#define STARS 120
// Together with the ten-degree step in makeBars this covers a full turn, 36 * 10 = 360; change
// both together.
#define BAR_ANGLES 36
#define KEY_ESCAPE 1

struct Ball {
    int image;
    int x, y, dx, dy;
};

static struct Ball balls[BALLS];
static int starX[STARS], starY[STARS], starSpeed[STARS];
static int bars[BAR_ANGLES];

static vx_str text(const char* chars) { return __vxStrConst((void*)chars); }
static vx_str number(int value) { return __vxStrFromInt(value); }
static vx_str join(vx_str a, vx_str b) { return __vxStrConcat(a, b); }

// A shaded ball on black (the mask colour), with its handle at the centre.
static int makeBall(int red, int green, int blue) {
    // Four ovals, each smaller and shifted toward the upper left, give the shading: a component of
    // 255 is drawn as 85, then 170, then 255, under a white highlight. The centred handle matters
    // to moveBalls and drawBalls, which treat x and y as the ball's middle.
    int image = _fcreateimage(32, 32, 1);
    _fsetbuffer(_fimagebuffer(image, 0));
    _fcolor(red / 3, green / 3, blue / 3);
    _foval(0, 0, 32, 32, 1);
    _fcolor(red * 2 / 3, green * 2 / 3, blue * 2 / 3);
    _foval(3, 2, 26, 26, 1);
    _fcolor(red, green, blue);
    _foval(6, 5, 18, 18, 1);
    _fcolor(255, 255, 255);
    _foval(10, 8, 6, 6, 1);
    _fmidhandle(image);
    return image;
}

// A checked floor tile.
static int makeTile(void) {
    int image = _fcreateimage(64, 64, 1);
    _fsetbuffer(_fimagebuffer(image, 0));
    _fclscolor(24, 28, 48);
    _fcls();
    _fcolor(32, 38, 64);
    _frect(0, 0, 32, 32, 1);
    _frect(32, 32, 32, 32, 1);
    _fcolor(44, 52, 84);
    _frect(0, 0, 64, 64, 0);
    return image;
}

static vx_str stripFile(void) { return join(_fsystemproperty(text("tempdir")), text("vexil-demo-strip.bmp")); }

// An eight-frame strip of a turning star, saved as a file and cut up again by LoadAnimImage.
static int makeSpinner(void) {
    int strip = _fcreateimage(8 * 32, 32, 1);
    _fsetbuffer(_fimagebuffer(strip, 0));
    for (int frame = 0; frame < 8; ++frame) {
        int cx = frame * 32 + 16;
        for (int arm = 0; arm < 5; ++arm) {
            // Eight frames of 9 degrees make 72, the gap between two arms, so the star's outline
            // continues smoothly from the last frame to the first. Arms of 15 pixels around the
            // middle of a 32-pixel cell stay inside their own frame.
            float angle = (float)(frame * 9 + arm * 72);
            _fcolor(255, 200 - arm * 30, 40 + arm * 40);
            _fline(cx, 16, cx + (int)(15.0f * _fcos(angle)), 16 + (int)(15.0f * _fsin(angle)));
        }
    }
    int saved = _fsaveimage(strip, stripFile(), 0);
    _ffreeimage(strip);
    // If saving or loading fails the result is 0, and the main loop then leaves the stars out. The
    // file is deleted either way, as the frames are in the loaded image by then.
    int spinner = saved ? _floadanimimage(stripFile(), 32, 32, 0, 8) : 0;
    _fdeletefile(stripFile());
    if (spinner) _fmidhandle(spinner);
    return spinner;
}

// A bar with its handle at the centre, turned in steps of ten degrees.
static void makeBars(void) {
    int bar = _fcreateimage(120, 14, 1);
    _fsetbuffer(_fimagebuffer(bar, 0));
    _fcolor(60, 160, 255);
    _frect(0, 0, 120, 14, 1);
    _fcolor(200, 240, 255);
    _frect(0, 0, 120, 14, 0);
    _fmidhandle(bar);
    for (int i = 0; i < BAR_ANGLES; ++i) {
        // Each angle is turned from a fresh copy of the upright bar, so the losses of one rotation
        // don't build up in the next.
        bars[i] = _fcopyimage(bar);
        _frotateimage(bars[i], (float)(i * 10));
    }
    _ffreeimage(bar);
}

static void setUp(void) {
    static const int colours[BALLS][3] = {
        {255, 80, 80}, {80, 255, 80},  {80, 120, 255}, {255, 220, 60},  {255, 100, 255},
        {60, 230, 230}, {255, 160, 60}, {180, 120, 255}, {160, 255, 160}, {240, 240, 240},
    };
    // A fixed seed gives the same layout on each run; adding or reordering the random calls below
    // changes it.
    _fseedrnd(2026);
    for (int i = 0; i < BALLS; ++i) {
        balls[i].image = makeBall(colours[i][0], colours[i][1], colours[i][2]);
        balls[i].x = _frand(40, WIDTH - 40);
        balls[i].y = _frand(90, HEIGHT - 40);
        balls[i].dx = _frand(1, 4) * (i % 2 ? 1 : -1);
        balls[i].dy = _frand(1, 4) * (i % 3 ? 1 : -1);
    }
    for (int i = 0; i < STARS; ++i) {
        starX[i] = _frand(0, WIDTH - 1);
        starY[i] = _frand(0, HEIGHT - 1);
        starSpeed[i] = _frand(1, 3);
    }
    makeBars();
}

static void moveBalls(void) {
    for (int i = 0; i < BALLS; ++i) {
        struct Ball* ball = &balls[i];
        ball->x += ball->dx;
        ball->y += ball->dy;
        // The limits keep a ball of radius 16 inside the window and below the 64-pixel panel. A
        // ball may pass a limit by one step, but the reversed step takes it back: from 622 with dx
        // 4 it reaches 626, turns, and is at 622 in the next frame, so it doesn't flip again at
        // once.
        if (ball->x < 16 || ball->x > WIDTH - 16) ball->dx = -ball->dx;
        if (ball->y < 80 || ball->y > HEIGHT - 16) ball->dy = -ball->dy;
    }
}

static void drawStars(void) {
    for (int i = 0; i < STARS; ++i) {
        starX[i] -= starSpeed[i];
        // One addition of the width is enough, since a star moves at most 3 pixels: -3 becomes
        // 637. Faster stars are also brighter, from shade 145 at speed 1 to 255 at speed 3.
        if (starX[i] < 0) starX[i] += WIDTH;
        int shade = 90 + starSpeed[i] * 55;
        _fcolor(shade, shade, shade);
        _fplot(starX[i], starY[i]);
    }
}

static void drawCurve(int frame) {
    _fcolor(120, 255, 140);
    int lastX = 0, lastY = 0;
    for (int step = 0; step <= 72; ++step) {
        // The 72 steps cover 720 degrees, which is one full turn for the halved sine and two for
        // the cosine, so the last point meets the first and the curve closes. Step 0 only records
        // the starting point.
        float t = (float)(step * 10);
        int x = WIDTH / 2 + (int)(220.0f * _fsin(t * 0.5f + (float)frame));
        int y = HEIGHT / 2 + 40 + (int)(150.0f * _fcos(t + (float)(frame * 2)));
        if (step > 0) _fline(lastX, lastY, x, y);
        lastX = x;
        lastY = y;
    }
}

static int drawBalls(void) {
    int touching = 0;
    for (int i = 0; i < BALLS; ++i) {
        _fdrawimage(balls[i].image, balls[i].x, balls[i].y, 0);
    }
    _fcolor(255, 255, 255);
    for (int i = 0; i < BALLS; ++i) {
        for (int j = i + 1; j < BALLS; ++j) {
            if (!_fimagescollide(balls[i].image, balls[i].x, balls[i].y, 0, balls[j].image, balls[j].x, balls[j].y, 0))
                continue;
            // This counts pairs, not balls: three balls that all touch one another add 3. The
            // rings come after all the balls are drawn, so no ball covers them.
            ++touching;
            _foval(balls[i].x - 20, balls[i].y - 20, 40, 40, 0);
            _foval(balls[j].x - 20, balls[j].y - 20, 40, 40, 0);
        }
    }
    return touching;
}

static void drawPanel(int titleFont, int smallFont, int frame, int touching) {
    _fcolor(0, 0, 0);
    _frect(0, 0, WIDTH, 64, 1);
    _fcolor(90, 110, 200);
    _fline(0, 64, WIDTH - 1, 64);
    if (titleFont) _fsetfont(titleFont);
    _fcolor(255, 230, 120);
    _ftext(WIDTH / 2, 22, text("Vexil runtime"), 1, 1);
    if (smallFont) _fsetfont(smallFont);
    _fcolor(200, 200, 200);
    _ftext(WIDTH / 2, 48, text("images, text and primitives - Escape quits"), 1, 1);
    _ftext(8, HEIGHT - 16, join(text("frame "), number(frame)), 0, 0);
    // Measuring a fixed two-digit sample keeps the text from shifting as the number changes; ten
    // balls make at most 45 pairs. The small font has to be set before measuring.
    _ftext(WIDTH - 8 - _fstringwidth(text("touching 00")), HEIGHT - 16, join(text("touching "), number(touching)), 0,
           0);
}

void __MAIN(void) {
    int frames = __vxStrToInt(_fgetenv(text("VEXIL_DEMO_FRAMES")));
    _fgraphics(WIDTH, HEIGHT, 32, 2);
    int titleFont = _floadfont(text("arial"), 32, 1, 0, 0);
    int smallFont = _floadfont(text("courier"), 14, 0, 0, 0);
    int tile = makeTile();
    int spinner = makeSpinner();
    setUp();
    // The image builders above each left drawing directed at their own image, so the back buffer
    // has to be selected after them.
    _fsetbuffer(_fbackbuffer());
    // A run with a set number of frames gets no timer and so isn't held to a pace.
    int timer = frames > 0 ? 0 : _fcreatetimer(60);

    for (int frame = 1; frames <= 0 || frame <= frames; ++frame) {
        _ftileblock(tile, -frame, frame / 2, 0);
        drawStars();
        drawCurve(frame);
        _fdrawimage(bars[frame % BAR_ANGLES], WIDTH / 2, HEIGHT / 2 + 40, 0);
        if (spinner) {
            // The picture advances every 3 loop frames, a full cycle in 24, and each star is two
            // pictures ahead of the one to its left: at frame 30 the last shows (10 + 6) % 8 = 0.
            for (int i = 0; i < 4; ++i) _fdrawimage(spinner, 80 + i * 160, 100, (frame / 3 + i * 2) % 8);
        }
        moveBalls();
        int touching = drawBalls();
        drawPanel(titleFont, smallFont, frame, touching);

        if (frames > 0 && frame == frames) {
            vx_str file = _fgetenv(text("VEXIL_DEMO_SAVE"));
            // The comparison gets a loaded copy so that file itself is still there to be passed to
            // the save or released. Saving comes before the flip, while the back buffer holds the
            // finished frame.
            if (__vxStrCompare(__vxStrLoad(&file), text("")) != 0) _fsavebuffer(_fbackbuffer(), file);
            else __vxStrRelease(file);
        }
        if (_fkeyhit(KEY_ESCAPE)) break;
        if (timer) _fwaittimer(timer);
        _fflip(0);
    }
}
