/* A real MD2 model (Debian's assimp-testmodels, linked beside the module as md2/): loading,
   the frame count, every animation mode and a transition as the world updates them, the skin
   found beside the file, a render that draws every triangle over the clear colour, copies, and
   the error for an entity of another kind. Times print in thousandths. */
#include "records.h"

static vx_str model(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }
static int milli(float value) { return (int)(value * 1000.0f + (value < 0 ? -0.5f : 0.5f)); }

static void update(int times) {
    for (int i = 0; i < times; ++i) _fupdateworld(1);
}

void __MAIN(void) {
    _fgraphics3d(160, 120, 0, 2);
    show(1, _floadmd2(model("md2/missing.md2"), 0));
    int md2 = _floadmd2(model("MD2\\Sydney.MD2"), 0);
    show(2, md2 != 0);
    show(3, _fmd2animlength(md2));
    show(4, _fmd2animating(md2));

    // Loop from 0 to 10: time wraps back by the length.
    _fanimatemd2(md2, 1, 0.5f, 0, 10, 0);
    update(3);
    show(5, milli(_fmd2animtime(md2)));
    update(18);
    show(6, milli(_fmd2animtime(md2)));
    // Ping-pong reflects the overshoot and turns back.
    _fanimatemd2(md2, 2, 4, 0, 10, 0);
    update(3);
    show(7, milli(_fmd2animtime(md2)));
    update(1);
    show(8, milli(_fmd2animtime(md2)));
    // One-shot with a negative speed starts at last and stops at first; the range is swapped
    // and held to the file's frames.
    _fanimatemd2(md2, 3, -3, 9999, 190, 0);
    show(9, milli(_fmd2animtime(md2)));
    update(3);
    show(10, milli(_fmd2animtime(md2)));
    show(11, _fmd2animating(md2));
    // Speed 0 shows one frame; a transition of 4 holds the time for four updates.
    _fanimatemd2(md2, 1, 0, 5, 20, 0);
    show(12, _fmd2animating(md2));
    _fanimatemd2(md2, 1, 1, 40, 45, 4);
    update(3);
    show(13, milli(_fmd2animtime(md2)) * 10 + _fmd2animating(md2));
    update(2);
    show(14, milli(_fmd2animtime(md2)));

    // Drawn in front of a blue camera: every triangle once, something over the centre.
    int camera = _fcreatecamera(0);
    _fcameraclscolor(camera, 0, 0, 255);
    _fpositionentity(camera, 0, 0, -90, 0);
    _fanimatemd2(md2, 0, 1, 0, 0, 0);
    _frenderworld(1);
    show(15, _ftrisrendered());
    show(16, (_freadpixel(80, 60, _fbackbuffer()) & 0xFFFFFF) != 0x0000FF);
    _fturnentity(camera, 0, 180, 0, 0);
    _frenderworld(1);
    show(17, _ftrisrendered());

    int copy = _fcopyentity(md2, 0);
    show(18, _fmd2animlength(copy));
    _ffreeentity(md2);
    show(19, _fmd2animating(copy));
    _fmd2animtime(_fcreatepivot(0));
}
