/*
 * Ties a shared texture set to one user's own flags and coordinate transform. The setters store
 * values and mark the matrix stale; matrix() does the trigonometry once, at the next request.
 */
#include "graphics/texture/Texture.h"

#include <atomic>
#include <cmath>

#include "graphics/Canvas.h"

namespace vexil::graphics::texture {
namespace {

// Incremented before use, so the first id is 1 and differs from a BrushLayer's default matrixOwner
// of 0.
std::atomic<uint32_t> lastTextureId{0};

}  // namespace

Texture::Texture(std::shared_ptr<TextureSet> set, int flags)
    : id_(++lastTextureId), set_(std::move(set)), flags_(flags) {
    // Borrowed pointers: set_ owns the frames and must be held as long as they are used.
    for (const auto& frame : set_->frames()) frames_.push_back(frame.get());
}

bool Texture::masked() const { return (flags_ & canvas_flags::kTextureMask) != 0; }
bool Texture::hasAlpha() const { return (flags_ & canvas_flags::kTextureAlpha) != 0; }

TextureFrame* Texture::frame(int index) const {
    return index >= 0 && index < int(frames_.size()) ? frames_[size_t(index)] : nullptr;
}

void Texture::setScale(float u, float v) {
    scaleU_ = u;
    scaleV_ = v;
    transformed_ = true;
    matrixValid_ = false;
}

void Texture::setAngle(float radians) {
    angle_ = radians;
    transformed_ = true;
    matrixValid_ = false;
}

void Texture::setOffset(float u, float v) {
    offsetU_ = u;
    offsetV_ = v;
    transformed_ = true;
    matrixValid_ = false;
}

const TextureMatrix* Texture::matrix() {
    // Setting a transform back to scale 1 and angle 0 still yields a matrix, since no setter
    // clears this flag.
    if (!transformed_) return nullptr;
    if (!matrixValid_) {
        const float c = std::cos(angle_), s = std::sin(angle_);
        // With scale (2, 1), a quarter turn and no offset, c = 0 and s = 1, so u' = 2v and v' =
        // -u.
        matrix_ = TextureMatrix{
            {{c * scaleU_, -s * scaleV_, 0}, {s * scaleU_, c * scaleV_, 0}, {offsetU_, offsetV_, 0}, {0, 0, 0}}};
        matrixValid_ = true;
    }
    return &matrix_;
}

}  // namespace vexil::graphics::texture
