// ClearWorld frees what its flags name: entities with their children, brushes, textures.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int root = _fcreatepivot(0);
    int child = _fcreatepivot(root);
    _fcreatetexture(8, 8, 1, 1);
    int brush = _fcreatebrush(255, 255, 255);
    _fbrushtexture(brush, _fcreatetexture(8, 8, 1, 1), 0, 0);
    show(1, _factivetextures());
    _fclearworld(0, 0, 0);
    show(2, _fcountchildren(root));
    _fclearworld(0, 0, 1);
    show(3, _factivetextures());
    // The brush outlives the clearing of textures and is used once more; the next call frees it,
    // and the textures are counted again after that.
    _fbrushalpha(brush, 0.5f);
    _fclearworld(0, 1, 0);
    show(4, _factivetextures());
    _fclearworld(1, 0, 0);
    // Shown before the last query, because that one names a child freed along with its root.
    show(99, 0);
    _fcountchildren(child);
}
