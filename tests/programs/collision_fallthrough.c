/* A ball of radius 1 (type 1) over a bumpy ground mesh of 5,000 triangles (type 2), with
   Collisions 1, 2, 2, 2 (sphere to polygons, slide). Before each UpdateWorld the ball is moved to
   where a game moved it (positions kept as float bits), falling 0.5 a step and rolling ahead; the
   sweep starts where the last step left it. Once it has landed the slide must keep its centre a
   radius above the ground: in a shallow crease a slide used to end a hair inside the next face,
   and from there the ball sank through the mesh. Shows, per step, 1 while the centre is at least
   0.99 above the ground, else its height in thousandths. */
#include "records.h"

#define STEPS 60
#define CELLS 50

static float groundSin(float v) {
    float r;
    __asm__("fsin" : "=t"(r) : "0"(v));
    return r;
}
static float groundHeight(float x, float z) { return 3.0f * groundSin(x * 0.1f) * groundSin(z * 0.08f + 1.5f); }

static const int start[3] = {1112041063, 1092616192, -1032952217};
static const int pre[STEPS][3] = {
    {1112181301, 1092091904, -1032971502},
    {1112320852, 1091567616, -1032995256},
    {1112459573, 1091043328, -1033023454},
    {1112597323, 1090519040, -1033056067},
    {1112733961, 1089470464, -1033093063},
    {1112869348, 1088421888, -1033134403},
    {1113003346, 1087373312, -1033180046},
    {1113135818, 1086324736, -1033229944},
    {1113266629, 1085276160, -1033284047},
    {1113395645, 1084227584, -1033342300},
    {1113522735, 1083179008, -1033404643},
    {1113647769, 1082130432, -1033471013},
    {1113770620, 1080033280, -1033541342},
    {1113891163, 1077936128, -1033615558},
    {1114009274, 1075838976, -1033693586},
    {1114124833, 1073741824, -1033775346},
    {1114237722, 1069547520, -1033860754},
    {1114347826, 1065353216, -1033949724},
    {1114457461, 1060625130, -1034033979},
    {1114567465, 1060985596, -1034110230},
    {1114674381, 1061384294, -1034189675},
    {1114786039, 1060299834, -1034284718},
    {1114886903, 1060362000, -1034381700},
    {1114984372, 1060446632, -1034481625},
    {1115078352, 1060553584, -1034584384},
    {1115168754, 1060682692, -1034689863},
    {1115264100, 1059265690, -1034809276},
    {1115356476, 1058217140, -1034931349},
    {1115445072, 1057196888, -1035055819},
    {1115531085, 1056627184, -1035182069},
    {1115613206, 1055912128, -1035301181},
    {1115690699, 1052644714, -1035431368},
    {1115730801, 1049969804, -1035563534},
    {1115769278, 1047687512, -1035697591},
    {1115801241, 1044633112, -1035833313},
    {1115831101, 1041708860, -1035970521},
    {1115861317, 1024757872, -1036116033},
    {1115890570, -1124997392, -1036263170},
    {1115917931, -1112818404, -1036403164},
    {1115943164, -1106627172, -1036544089},
    {1115966257, -1103414608, -1036685805},
    {1115987198, -1100421834, -1036828168},
    {1116006701, -1095887125, -1036975980},
    {1116025092, -1093255436, -1037124744},
    {1116041937, -1091338992, -1037273817},
    {1116057151, -1090286118, -1037416335},
    {1116070243, -1089712426, -1037558776},
    {1116082006, -1088846220, -1037703974},
    {1116091781, -1088100750, -1037848861},
    {1116099477, -1087431090, -1037993270},
    {1116105102, -1086837178, -1038137056},
    {1116108880, -1086414891, -1038280077},
    {1116111045, -1086265170, -1038417902},
    {1116111178, -1086189173, -1038554640},
    {1116111804, -1082824504, -1038709963},
    {1116077925, -1079098209, -1038844128},
    {1116043347, -1075283776, -1038976787},
    {1116014436, -1072158334, -1039063639},
    {1115985681, -1070061182, -1039192989},
    {1115954876, -1067964030, -1039320436}};

static float fl(int bits) {
    union {
        int i;
        float f;
    } u;
    u.i = bits;
    return u.f;
}

void __MAIN(void) {
    _fgraphics3d(320, 240, 32, 2);
    int ground = _fcreatemesh(0), surface = _fcreatesurface(ground, 0);
    for (int row = 0; row <= CELLS; ++row)
        for (int column = 0; column <= CELLS; ++column) {
            float x = (float)column * (200.0f / CELLS) - 100.0f, z = (float)row * (200.0f / CELLS) - 100.0f;
            _faddvertex(surface, x, groundHeight(x, z), z, 0, 0, 1);
        }
    for (int row = 0; row < CELLS; ++row)
        for (int column = 0; column < CELLS; ++column) {
            int p00 = row * (CELLS + 1) + column, p10 = p00 + 1, p01 = p00 + CELLS + 1, p11 = p01 + 1;
            _faddtriangle(surface, p01, p11, p10);
            _faddtriangle(surface, p01, p10, p00);
        }
    _fupdatenormals(ground);
    _fentitytype(ground, 2, 0);
    int ball = _fcreatesphere(8, 0);
    _fpositionentity(ball, fl(start[0]), fl(start[1]), fl(start[2]), 0);
    _fentityradius(ball, 1);
    _fentitytype(ball, 1, 0);
    _fcollisions(1, 2, 2, 2);
    for (int i = 0; i < STEPS; ++i) {
        _fpositionentity(ball, fl(pre[i][0]), fl(pre[i][1]), fl(pre[i][2]), 1);
        _fupdateworld(1);
        float x = _fentityx(ball, 1), y = _fentityy(ball, 1), z = _fentityz(ball, 1);
        int height = (int)((y - groundHeight(x, z)) * 1000.0f);
        show(i, height >= 990 ? 1 : height);
    }
}
