/*
 * Keeps the look of a surface in records that brushes may share, and turns it into the render
 * state used for drawing and sorting. Setters go through edit(), which first copies a record
 * another brush also holds, and those that can change how the surface blends mark it dirty.
 * renderState() settles the blending of a dirty record and then refreshes the layers from their
 * textures. combine() merges two brushes into a new record, and the ordering functions compare
 * finished render states.
 */
#include "graphics/texture/Brush.h"

#include <algorithm>
#include <bit>

namespace vexil::graphics::texture {
namespace {

uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
uint32_t bitsOf(int32_t value) { return uint32_t(value); }

// Compares two 32-bit fields as their little-endian byte sequences: -1, 0 or 1.
int compareField(uint32_t a, uint32_t b) {
    // Swapping makes the lowest byte weigh most, so 1 (0x01000000 after the swap) sorts after 256
    // (0x00010000). The order is consistent but not numeric, which is enough to bring equal states
    // together.
    a = __builtin_bswap32(a);
    b = __builtin_bswap32(b);
    return a < b ? -1 : a > b ? 1 : 0;
}

int compareRecords(const RenderRecord& a, const RenderRecord& b) {
    const uint32_t left[] = {bitsOf(a.red),   bitsOf(a.green), bitsOf(a.blue), bitsOf(a.shininess),
                             bitsOf(a.alpha), bitsOf(a.blend), bitsOf(a.fx)};
    const uint32_t right[] = {bitsOf(b.red),   bitsOf(b.green), bitsOf(b.blue), bitsOf(b.shininess),
                              bitsOf(b.alpha), bitsOf(b.blend), bitsOf(b.fx)};
    for (size_t i = 0; i < std::size(left); ++i)
        if (int order = compareField(left[i], right[i])) return order;
    for (int i = 0; i < kBrushLayers; ++i) {
        const BrushLayer& x = a.layers[size_t(i)];
        const BrushLayer& y = b.layers[size_t(i)];
        // Frames and matrices are compared by handle and owning texture, not by address or
        // content; a layer without one counts as 0.
        const uint32_t lx[] = {x.frame ? x.frame->handle() : 0, x.matrix ? x.matrixOwner : 0, bitsOf(x.blend),
                               bitsOf(x.coords)};
        const uint32_t ly[] = {y.frame ? y.frame->handle() : 0, y.matrix ? y.matrixOwner : 0, bitsOf(y.blend),
                               bitsOf(y.coords)};
        for (size_t f = 0; f < 4; ++f)
            if (int order = compareField(lx[f], ly[f])) return order;
    }
    return 0;
}

int highestFramedLayerPlusOne(const RenderRecord& render) {
    for (int i = kBrushLayers; i > 0; --i)
        if (render.layers[size_t(i - 1)].frame) return i;
    return 0;
}

}  // namespace

// Counts across gaps, unlike the loop in resolve(), which stops at the first unusable layer:
// usable layers 0 and 2 with an empty layer 1 give 2 here and 1 there.
int RenderRecord::usedLayers() const {
    return int(std::count_if(layers.begin(), layers.end(),
                             [](const BrushLayer& layer) { return layer.frame && layer.blend != kBlendNone; }));
}

Brush::Brush() : record_(std::make_shared<BrushRecord>()) {}

BrushRecord& Brush::edit() {
    // Without this copy, a setter on one brush would also change the others that share its record.
    if (record_.use_count() > 1) record_ = std::make_shared<BrushRecord>(*record_);
    return *record_;
}

void Brush::setColor(float red, float green, float blue) {
    RenderRecord& render = edit().render;
    render.red = red;
    render.green = green;
    render.blue = blue;
}

void Brush::setAlpha(float alpha) {
    BrushRecord& record = edit();
    // resolve() asks only whether alpha is below 1, so going from 0.5 to 0.7 needs no new pass
    // while going from 1 to 0.5 does.
    if ((record.render.alpha < 1) != (alpha < 1)) record.dirty = true;
    record.render.alpha = alpha;
}

void Brush::setShininess(float shininess) { edit().render.shininess = shininess; }

void Brush::setBlend(int32_t blend) {
    BrushRecord& record = edit();
    record.render.blend = blend;
    record.dirty = true;
}

void Brush::setFx(int32_t fx) { edit().render.fx = fx; }

void Brush::setTexture(int index, std::shared_ptr<Texture> texture, int frame) {
    if (index < 0 || index >= kBrushLayers) return;
    BrushRecord& record = edit();
    // The frame is fetched before the move below empties the texture pointer. A null texture
    // clears the layer.
    record.render.layers[size_t(index)].frame = texture ? texture->frame(frame) : nullptr;
    record.textures[size_t(index)] = std::move(texture);
    record.textureCount = highestFramedLayerPlusOne(record.render);
    record.dirty = true;
}

void Brush::resolve() {
    BrushRecord& record = *record_;
    RenderRecord& render = record.render;
    // The alpha test bit is a result of this method, so one left by an earlier pass is cleared
    // before the cases below decide again.
    render.fx &= ~fx::kAlphaTest;
    const Texture* first = record.textures[0].get();
    int used = 0;
    while (used < record.textureCount && render.layers[size_t(used)].frame &&
           render.layers[size_t(used)].blend != kBlendNone)
        ++used;
    if (used >= 2) {
        render.blend = 0;  // multi-layer surfaces are never blended
    } else if (render.alpha < 1) {
        // A translucent brush with a masked texture gets both the alpha test and blending; an
        // opaque one, further down, gets the test in place of alpha blending.
        if (first && first->masked()) render.fx |= fx::kAlphaTest;
        if (render.blend == 0) render.blend = kBlendAlpha;
    } else if (first && first->hasAlpha()) {
        if (first->masked()) {
            if (render.blend == kBlendAlpha) render.blend = 0;
            render.fx |= fx::kAlphaTest;  // alpha test in place of blending
        } else if (render.blend == 0) {
            render.blend = kBlendAlpha;
        }
    } else if (render.blend == kBlendAlpha) {
        render.blend = 0;
    }
    record.dirty = false;
}

const RenderRecord& Brush::renderState() {
    // Resolving and refreshing give every holder of a shared record the same result, so they
    // work on the record in place.
    BrushRecord& record = *record_;
    if (record.dirty) resolve();
    // Runs on each call, dirty or not, because a texture's blend, coordinate set and matrix can
    // change without any brush being marked.
    for (int i = 0; i < record.textureCount; ++i) {
        Texture* texture = record.textures[size_t(i)].get();
        if (!texture) continue;
        BrushLayer& layer = record.render.layers[size_t(i)];
        layer.matrix = texture->matrix();
        layer.matrixOwner = layer.matrix ? texture->id() : 0;
        layer.blend = texture->blend;
        layer.coords = texture->coords;
    }
    return record.render;
}

// Colours and alpha multiply (0.8 and 0.5 give 0.4), shininess adds and fx bits join. The entity's
// blend wins unless it is 0 or kBlendAlpha, and its framed layers replace the surface's, whose
// other layers stay. Neither input is changed.
Brush Brush::combine(const Brush& surface, const Brush& entity) {
    auto record = std::make_shared<BrushRecord>(*surface.record_);
    const BrushRecord& other = *entity.record_;
    RenderRecord& render = record->render;
    render.red *= other.render.red;
    render.green *= other.render.green;
    render.blue *= other.render.blue;
    render.alpha *= other.render.alpha;
    render.shininess += other.render.shininess;
    if (other.render.blend != 0 && other.render.blend != kBlendAlpha) render.blend = other.render.blend;
    render.fx |= other.render.fx;
    record->textureCount = std::max(record->textureCount, other.textureCount);
    for (int i = 0; i < record->textureCount; ++i) {
        const BrushLayer& layer = other.render.layers[size_t(i)];
        if (!layer.frame) continue;
        render.layers[size_t(i)].frame = layer.frame;
        record->textures[size_t(i)] = other.textures[size_t(i)];
    }
    // The copied blend was settled for the surface alone, so it has to be worked out again for the
    // merged alpha and textures.
    record->dirty = true;
    return Brush(std::move(record));
}

bool ordersBefore(Brush& a, Brush& b) {
    const RenderRecord& right = b.renderState();
    const RenderRecord& left = a.renderState();
    return compareRecords(left, right) < 0;
}

bool drawAlike(Brush& a, Brush& b) { return !ordersBefore(a, b) && !ordersBefore(b, a); }

}  // namespace vexil::graphics::texture
