// The bundled 3D demo: a walk through an OpenArena level with collisions and gravity, fog, a
// torch light, an animated MD2 character, music and a HUD drawn with the 2D commands.
//
// With a display it runs in a window: the mouse looks around, W/S/A/D or the cursor keys walk,
// Space jumps, Escape quits. The environment changes that:
//   VEXIL_DEMO_DATA=DIR      the folder holding level.bsp, level.txt, its textures, the
//                            character and the music (default: demo3d/ beside the program)
//   VEXIL_DEMO_TOUR=1        walk a fixed tour from player start to player start (no input)
//   VEXIL_DEMO_FRAMES=N      stop after N frames (0 or unset: run until Escape)
//   VEXIL_DEMO_SHOTS=PREFIX  on the tour, save a frame early in each of the first three legs as
//                            PREFIX-1.bmp to PREFIX-3.bmp
//   VEXIL_DEMO_REPORT=FILE   write the frames drawn, the seconds and the frames per second
#include "vexil.h"

#define WIDTH 800
#define HEIGHT 600
#define MAX_STARTS 16
#define SHOTS 3

#define KEY_ESCAPE 1
#define KEY_W 17
#define KEY_A 30
#define KEY_S 31
#define KEY_D 32
#define KEY_SPACE 57
#define KEY_UP 200
#define KEY_LEFT 203
#define KEY_RIGHT 205
#define KEY_DOWN 208

// Collision types.
#define TYPE_PLAYER 1
#define TYPE_LEVEL 2
#define TYPE_CHARACTER 3

#define PLAYER_RADIUS 24.0f
#define EYE_HEIGHT 22.0f
#define GRAVITY 0.6f
#define JUMP_SPEED 9.0f
#define WALK_SPEED 5.0f
#define TOUR_DEFAULT_FRAMES 360

struct Start {
    float x, y, z, yaw;
};

static struct Start starts[MAX_STARTS];
static int startCount;
static vx_str dataDir, levelName;

static vx_str text(const char* chars) { return __vxStrConst((void*)chars); }
static vx_str number(int value) { return __vxStrFromInt(value); }
static vx_str join(vx_str a, vx_str b) { return __vxStrConcat(a, b); }
static vx_str copy(vx_str* variable) { return __vxStrLoad(variable); }
static vx_str dataFile(const char* name) { return join(copy(&dataDir), text(name)); }
static int isEmpty(vx_str* variable) { return __vxStrCompare(copy(variable), text("")) == 0; }

static vx_str environment(const char* name) { return _fgetenv(text(name)); }
static int environmentNumber(const char* name) { return __vxStrToInt(environment(name)); }

// A float with one decimal, for the HUD.
static vx_str decimal(float value) {
    int tenths = (int)(value * 10.0f + (value < 0 ? -0.5f : 0.5f));
    vx_str sign = text(tenths < 0 ? "-" : "");
    if (tenths < 0) tenths = -tenths;
    return join(join(join(sign, number(tenths / 10)), text(".")), number(tenths % 10));
}

// level.txt: the level's name, the number of player starts, then x, y, z and yaw of each.
static void readLevelInfo(void) {
    levelName = text("stand-in room");
    vx_str name = dataFile("level.txt");
    if (_ffiletype(copy(&name)) != 1) {
        __vxStrRelease(name);
        return;
    }
    int file = _freadfile(name);
    if (!file) return;
    __vxStrRelease(levelName);
    levelName = _freadline(file);
    int count = __vxStrToInt(_freadline(file));
    for (int i = 0; i < count && i < MAX_STARTS && !_feof(file); ++i) {
        starts[i].x = __vxStrToFloat(_freadline(file));
        starts[i].y = __vxStrToFloat(_freadline(file));
        starts[i].z = __vxStrToFloat(_freadline(file));
        starts[i].yaw = __vxStrToFloat(_freadline(file));
        startCount = i + 1;
    }
    _fclosefile(file);
}

// A room of boxes to walk in when the level's files are missing: a floor and walls seen from
// inside, pillars and a ramp.
static int buildStandIn(void) {
    int room = _fcreatecube(0);
    _fflipmesh(room);
    _fscalemesh(room, 600, 200, 600);
    _fpositionentity(room, 0, 150, 0, 0);
    _fentitycolor(room, 120, 110, 100);
    for (int i = 0; i < 4; ++i) {
        int pillar = _fcreatecube(room);
        _fscalemesh(pillar, 30, 200, 30);
        _fpositionentity(pillar, (i & 1) ? 250.0f : -250.0f, 150, (i & 2) ? 250.0f : -250.0f, 1);
        _fentitycolor(pillar, 90, 100, 160);
    }
    int ramp = _fcreatecube(room);
    _fscalemesh(ramp, 80, 10, 200);
    _fpositionentity(ramp, 0, -20, 300, 1);
    _frotateentity(ramp, -20, 0, 0, 1);
    _fentitycolor(ramp, 160, 90, 60);
    starts[0] = (struct Start){0, 0, -300, 0};
    starts[1] = (struct Start){-300, 0, 0, 270};
    starts[2] = (struct Start){300, 0, 200, 135};
    startCount = 3;
    return room;
}

static int loadLevel(void) {
    readLevelInfo();
    int level = 0;
    vx_str file = dataFile("level.bsp");
    if (startCount > 0 && _ffiletype(copy(&file)) == 1) level = _floadbsp(copy(&file), 0.3f, 0);
    __vxStrRelease(file);
    if (level) _fbspambientlight(level, 40, 40, 48);
    if (!level) {
        startCount = 0;
        __vxStrRelease(levelName);
        levelName = text("stand-in room");
        level = buildStandIn();
    }
    _fentitytype(level, TYPE_LEVEL, 1);
    return level;
}

// Sydney, running in a circle in front of the first player start.
static int loadCharacter(void) {
    vx_str file = dataFile("sydney.md2");
    int character = _ffiletype(copy(&file)) == 1 ? _floadmd2(copy(&file), 0) : 0;
    __vxStrRelease(file);
    if (!character) return 0;
    int skin = _floadtexture(dataFile("sydney.bmp"), 1);
    if (skin) _fentitytexture(character, skin, 0, 0);
    _fanimatemd2(character, 1, 0.25f, 40, 45, 0);
    _fentitytype(character, TYPE_CHARACTER, 0);
    _fentityradius(character, 24);
    return character;
}

struct Walker {
    int entity;
    float fall;
    int onGround;
};

// Gravity, then the world update sorts out where walkers stand.
static void fall(struct Walker* walker, float step) {
    walker->fall -= GRAVITY * step;
    if (walker->fall < -20) walker->fall = -20;
    _ftranslateentity(walker->entity, 0, walker->fall * step, 0, 0);
}

// After UpdateWorld: a walker touching ground (a contact whose normal points up) stops falling;
// one that hit a ceiling stops rising.
static void land(struct Walker* walker) {
    walker->onGround = 0;
    for (int i = 1; i <= _fcountcollisions(walker->entity); ++i) {
        float ny = _fcollisionny(walker->entity, i);
        if (ny > 0.5f) {
            walker->onGround = 1;
            if (walker->fall < 0) walker->fall = 0;
        } else if (ny < -0.5f && walker->fall > 0) {
            walker->fall = 0;
        }
    }
}

static void placeAt(int entity, const struct Start* start, float up) {
    _fpositionentity(entity, start->x, start->y + up, start->z, 0);
    _frotateentity(entity, 0, start->yaw, 0, 0);
    _fresetentity(entity);
}

static void drawHud(int font, float fps, int player, int frame) {
    if (font) _fsetfont(font);
    _fcolor(0, 0, 0);
    _frect(0, 0, WIDTH, 26, 1);
    _fcolor(255, 220, 120);
    _ftext(8, 5, join(text("Vexil runtime 3D - "), copy(&levelName)), 0, 0);
    _fcolor(200, 255, 200);
    vx_str position = join(
        join(join(join(join(text("x "), decimal(_fentityx(player, 1))), text("  y ")), decimal(_fentityy(player, 1))),
             text("  z ")),
        decimal(_fentityz(player, 1)));
    _ftext(WIDTH - 8 - _fstringwidth(copy(&position)), 5, position, 0, 0);
    _fcolor(255, 255, 255);
    _ftext(8, HEIGHT - 22, join(join(text("FPS "), decimal(fps)), join(text("   frame "), number(frame))), 0, 0);
    _ftext(WIDTH - 8 - _fstringwidth(text("mouse, WASD, Space, Escape")), HEIGHT - 22,
           text("mouse, WASD, Space, Escape"), 0, 0);
}

static void saveShot(vx_str* prefix, int index) {
    if (isEmpty(prefix)) return;
    vx_str file = join(join(copy(prefix), text("-")), join(number(index), text(".bmp")));
    _fsavebuffer(_fbackbuffer(), file);
}

static void writeReport(int frames, int milliseconds) {
    vx_str name = environment("VEXIL_DEMO_REPORT");
    if (isEmpty(&name)) {
        __vxStrRelease(name);
        return;
    }
    int file = _fwritefile(name);
    if (!file) return;
    float seconds = (float)milliseconds / 1000.0f;
    _fwriteline(file, join(text("level "), copy(&levelName)));
    _fwriteline(file, join(text("frames "), number(frames)));
    _fwriteline(file, join(text("seconds "), decimal(seconds)));
    _fwriteline(file, join(text("fps "), decimal(seconds > 0 ? (float)frames / seconds : 0)));
    _fclosefile(file);
}

static int playMusic(void) {
    int channel = _fplaymusic(dataFile("music.mp3"));
    if (channel) _fchannelvolume(channel, 0.5f);
    return channel;
}

void __MAIN(void) {
    int frames = environmentNumber("VEXIL_DEMO_FRAMES");
    int tour = environmentNumber("VEXIL_DEMO_TOUR") != 0;
    vx_str shots = environment("VEXIL_DEMO_SHOTS");
    dataDir = environment("VEXIL_DEMO_DATA");
    if (isEmpty(&dataDir)) {
        __vxStrRelease(dataDir);
        dataDir = join(_fsystemproperty(text("appdir")), text("demo3d/"));
    } else {
        dataDir = join(dataDir, text("/"));
    }

    _fgraphics3d(WIDTH, HEIGHT, 32, 2);
    _fapptitle(text("Vexil runtime 3D demo"), text(""));
    int font = _floadfont(text("courier"), 16, 1, 0, 0);
    loadLevel();

    struct Walker player = {_fcreatepivot(0), 0, 0};
    _fentitytype(player.entity, TYPE_PLAYER, 0);
    _fentityradius(player.entity, PLAYER_RADIUS);
    placeAt(player.entity, &starts[0], 0);
    int camera = _fcreatecamera(player.entity);
    _fpositionentity(camera, 0, EYE_HEIGHT, 0, 0);
    _fcamerarange(camera, 2, 6000);
    _fcameraclscolor(camera, 40, 44, 60);
    _fcamerafogmode(camera, 1);
    _fcamerafogrange(camera, 250, 2000);
    _fcamerafogcolor(camera, 40, 44, 60);

    _fambientlight(70, 70, 80);
    int sun = _fcreatelight(1, 0);
    _frotateentity(sun, 50, 30, 0, 0);
    _flightcolor(sun, 200, 190, 170);
    int torch = _fcreatelight(2, camera);
    _flightcolor(torch, 255, 200, 140);
    _flightrange(torch, 300);

    struct Walker character = {loadCharacter(), 0, 0};
    if (character.entity) {
        placeAt(character.entity, &starts[0], 0);
        _fmoveentity(character.entity, 0, 0, 140);
        _fturnentity(character.entity, 0, 180, 0, 0);
        _fresetentity(character.entity);
    }

    _fcollisions(TYPE_PLAYER, TYPE_LEVEL, 2, 3);
    _fcollisions(TYPE_PLAYER, TYPE_CHARACTER, 1, 2);
    _fcollisions(TYPE_CHARACTER, TYPE_LEVEL, 2, 3);
    int music = playMusic();

    if (!tour) {
        _fhidepointer();
        _fmovemouse(WIDTH / 2, HEIGHT / 2);
        _fmousexspeed();
        _fmouseyspeed();
    }
    int tourFrames = frames > 0 ? frames : TOUR_DEFAULT_FRAMES;
    int legs = startCount < 4 ? startCount : 4;
    int legLength = tourFrames / legs > 0 ? tourFrames / legs : 1;
    int shotsTaken = 0;

    int begin = _fmillisecs(), last = begin, fpsFrames = 0, fpsStart = begin, frame = 0;
    float fps = 0, pitch = 0;
    while (frames <= 0 || frame < frames) {
        ++frame;
        int now = _fmillisecs();
        float step = tour ? 1.0f : (float)(now - last) / 16.7f;
        if (step < 0.25f) step = 0.25f;
        if (step > 4) step = 4;
        last = now;

        if (tour) {
            // Each leg starts at the next player start and walks ahead, turning slowly.
            int leg = (frame - 1) / legLength;
            if ((frame - 1) % legLength == 0) {
                placeAt(player.entity, &starts[leg % startCount], 0);
                player.fall = 0;
            }
            _fturnentity(player.entity, 0, 0.4f, 0, 0);
            _fmoveentity(player.entity, 0, 0, WALK_SPEED);
        } else {
            float turn = (float)_fmousexspeed() * 0.25f, look = (float)_fmouseyspeed() * 0.25f;
            _fmovemouse(WIDTH / 2, HEIGHT / 2);
            if (_fkeydown(KEY_LEFT)) turn -= 3 * step;
            if (_fkeydown(KEY_RIGHT)) turn += 3 * step;
            _fturnentity(player.entity, 0, -turn, 0, 0);
            pitch += look;
            if (pitch > 80) pitch = 80;
            if (pitch < -80) pitch = -80;
            _frotateentity(camera, pitch, 0, 0, 0);
            float ahead =
                (float)(_fkeydown(KEY_W) || _fkeydown(KEY_UP)) - (float)(_fkeydown(KEY_S) || _fkeydown(KEY_DOWN));
            float side = (float)_fkeydown(KEY_D) - (float)_fkeydown(KEY_A);
            _fmoveentity(player.entity, side * WALK_SPEED * step, 0, ahead * WALK_SPEED * step);
            if (player.onGround && _fkeyhit(KEY_SPACE)) player.fall = JUMP_SPEED;
        }
        fall(&player, step);
        if (character.entity) {
            _fturnentity(character.entity, 0, 1.5f * step, 0, 0);
            _fmoveentity(character.entity, 0, 0, 3 * step);
            fall(&character, step);
        }

        _fupdateworld(step);
        land(&player);
        if (character.entity) land(&character);
        _frenderworld(1);

        ++fpsFrames;
        if (now - fpsStart >= 500) {
            fps = (float)fpsFrames * 1000.0f / (float)(now - fpsStart);
            fpsFrames = 0;
            fpsStart = now;
        }
        drawHud(font, fps, player.entity, frame);

        if (tour && shotsTaken < SHOTS && (frame - 1) % legLength == legLength / 8) saveShot(&shots, ++shotsTaken);
        if (music && !_fchannelplaying(music)) music = playMusic();
        _fflip(0);
        if (_fkeyhit(KEY_ESCAPE)) break;
    }
    writeReport(frame, _fmillisecs() - begin);
    __vxStrRelease(shots);
}
