/*
 * Draws one frame of a world: models are gathered and sorted once, then each enabled camera draws
 * a view per mirror followed by its own. Within a view a model goes through visible, fill and draw
 * in that order; opaque batches are drawn at once, while blended ones wait in a heap by distance
 * unless the model's order is negative. The steps share driver_ and cameraPosition_, which must be
 * set before any model is handled. Queues are refilled for each view because culling and fading
 * depend on the eye.
 */
#include "engine3d/render/RenderPass.h"

#include <algorithm>

#include "engine3d/kinds/Mirror.h"

namespace vexil::engine3d {

using graphics::scene::Matrix4;

// The basis vectors and the translation become rows, so the last column is 0, 0, 0, 1.
Matrix4 deviceMatrix(const Transform& t) {
    Matrix4 m;
    const Vector* rows[4] = {&t.m.i, &t.m.j, &t.m.k, &t.v};
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = rows[r]->x;
        m.m[r][1] = rows[r]->y;
        m.m[r][2] = rows[r]->z;
        m.m[r][3] = r == 3 ? 1 : 0;
    }
    return m;
}

void RenderPass::renderWorld(World& world, graphics::scene::SceneDriver& driver, graphics::Canvas& target,
                             float tween) {
    driver_ = &driver;
    ordered_.clear();
    unordered_.clear();
    transparent_.clear();
    for (Object* object : world.objects()) {
        // Called before the model test, so objects without a model are prepared too.
        const bool drawn = object->beginRender(tween);
        Model* model = object->getModel();
        if (!model || !drawn) continue;
        (model->renderOrder ? ordered_ : unordered_).push_back(model);
    }
    // Stable, so models of equal order keep the world's object order; descending, so renderView
    // can walk the list once with a single iterator.
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](const Model* a, const Model* b) { return a->renderOrder > b->renderOrder; });

    driver.beginScene(target);
    for (Camera* camera : world.cameras()) {
        if (!setUpCamera(*camera)) continue;
        // The clear happens once per camera, in setUpCamera, so the camera's own view is drawn
        // over the reflected ones.
        for (Mirror* mirror : world.mirrors()) renderView(*camera, mirror);
        renderView(*camera, nullptr);
    }
    driver.endScene();
}

bool RenderPass::setUpCamera(Camera& camera) {
    if (camera.projection == Camera::kDisabled) return false;
    graphics::scene::SceneDriver& d = *driver_;
    d.setViewport(camera.viewportX(), camera.viewportY(), camera.viewportWidth(), camera.viewportHeight());
    d.clear(camera.clearColorOn, camera.clearColor[0], camera.clearColor[1], camera.clearColor[2], camera.clearDepthOn);
    d.setProjection(camera.projection == Camera::kOrthographic, camera.nearRange(), camera.farRange(),
                    camera.viewWidth(), camera.viewHeight());
    d.setFog(camera.fogMode, camera.fogColor[0], camera.fogColor[1], camera.fogColor[2], camera.fogNear, camera.fogFar);
    return true;
}

void RenderPass::renderView(Camera& camera, Mirror* mirror) {
    graphics::scene::SceneDriver& d = *driver_;
    Transform eye = camera.worldTransform();
    if (mirror) {
        const Transform& m = mirror->worldTransform();
        const Transform flipY{Matrix{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {}};
        // Read from the right: the eye goes into the mirror's space, has its y negated there and
        // returns to the world. With a mirror at the identity transform, an eye at y = 3 lands at
        // y = -3.
        eye = m * flipY * m.inverse() * eye;
    }
    d.setViewMatrix(deviceMatrix(eye.inverse()));
    // A reflection turns triangle winding over, so the culled side has to turn with it.
    d.setCullReversed(mirror != nullptr);
    // Fading and the transparent order measure from here, which in a mirror view is the reflected
    // eye.
    cameraPosition_ = eye.v;
    Frustum frustum = camera.frustum().transformed(eye);
    frustum.eye = eye;
    frustum.mirrored = mirror != nullptr;

    // Positive orders first, with no depth test, their transparent parts after them.
    d.setZMode(1);
    auto next = ordered_.begin();
    for (; next != ordered_.end() && (*next)->renderOrder > 0; ++next) {
        Model& model = **next;
        if (!visible(model)) continue;
        fill(model, frustum);
        draw(model, model.opaqueQueue);
        pushTransparent(model);
    }
    // Emptied before the unordered models start, or these blended parts would be sorted in among
    // theirs.
    drainTransparent();

    d.setZMode(0);
    for (Model* model : unordered_) {
        if (!visible(*model)) continue;
        fill(*model, frustum);
        draw(*model, model->opaqueQueue);
        pushTransparent(*model);
    }
    d.setZMode(2);
    drainTransparent();

    // Negative orders last, on top of everything, each whole at once.
    d.setZMode(1);
    // The iterator goes on from where the positive orders ended; zero orders are in the other
    // list, so only negative ones remain.
    for (; next != ordered_.end(); ++next) {
        Model& model = **next;
        if (!visible(model)) continue;
        fill(model, frustum);
        draw(model, model.opaqueQueue);
        draw(model, model.blendedQueue);
    }
}

bool RenderPass::visible(Model& model) {
    float alpha = model.renderAlpha;
    if (model.autoFade) {
        const float distance = (model.renderTransform.v - cameraPosition_).length();
        // Testing the far distance first means the division below is reached only when far is
        // greater than near, so its divisor is above zero.
        if (distance >= model.autoFadeFar) return false;
        if (distance >= model.autoFadeNear) {
            // With near 10 and far 20, a distance of 15 halves the alpha.
            alpha *= 1 - (distance - model.autoFadeNear) / (model.autoFadeFar - model.autoFadeNear);
            if (alpha <= 0) return false;
        }
    }
    bool changed = false;
    if (model.brushChanged) {
        // This copy also brings back the brush's own alpha, so the alpha comparison has to follow
        // it.
        model.renderBrush = model.brush;
        changed = true;
    }
    // The same model can need another alpha in the next view; when the render brush already has
    // the right one, setRenderBrush is skipped.
    if (alpha != model.renderBrush.record().render.alpha) {
        model.renderBrush.setAlpha(alpha);
        changed = true;
    }
    if (changed) {
        model.setRenderBrush(model.renderBrush);
        model.brushChanged = false;
    }
    return true;
}

void RenderPass::fill(Model& model, const Frustum& frustum) {
    model.opaqueQueue.clear();
    model.blendedQueue.clear();
    // Reset for each view because a skinned mesh's render sets the flag and does not clear it.
    model.geometryInWorldSpace = false;
    model.render(frustum);
}

void RenderPass::draw(Model& model, RenderQueue& queue) {
    if (queue.empty()) return;
    graphics::scene::SceneDriver& d = *driver_;
    // Vertices already in world space must not have the model's transform applied again.
    if (model.geometryInWorldSpace) {
        d.setWorldMatrix(nullptr);
    } else {
        const Matrix4 world = deviceMatrix(model.renderTransform);
        d.setWorldMatrix(&world);
    }
    model.beforeDraw(d);
    queue.forEach([&](const RenderBatch& batch) {
        d.setRenderState(batch.brush->renderState());
        d.draw(*batch.buffer, batch.firstVertex, batch.vertexCount, batch.firstTriangle, batch.triangleCount);
    });
    queue.clear();
}

void RenderPass::pushTransparent(Model& model) {
    if (model.blendedQueue.empty()) return;
    // The distance is to the model's origin, so all its blended batches are sorted as one.
    transparent_.emplace_back((model.renderTransform.v - cameraPosition_).length(), &model);
    std::push_heap(transparent_.begin(), transparent_.end());
}

void RenderPass::drainTransparent() {
    while (!transparent_.empty()) {
        // The farthest model moves to the back and is drawn first. Its blended queue must stay
        // filled until this point.
        std::pop_heap(transparent_.begin(), transparent_.end());
        Model& model = *transparent_.back().second;
        transparent_.pop_back();
        draw(model, model.blendedQueue);
    }
}

}  // namespace vexil::engine3d
