// The presenter's scaled path: a display shown larger or smaller than its size, stretched over
// the window or fitted into a full screen with black bars.
#include "graphics/Canvas.h"
#include "graphics/GlPresenter.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"

namespace vexil::graphics {

void GlPresenter::presentScaled(Canvas& canvas, PictureFit fit, ScaleFilter filter) {
    if (!context_.makeCurrent()) return;
    int drawableWidth = 0, drawableHeight = 0;
    context_.drawableSize(drawableWidth, drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) return;
    const PictureRect picture = placePicture(fit, canvas.width(), canvas.height(), drawableWidth, drawableHeight);
    context_.restoreDrawingState();
    gl::CanvasTexture::upToDate(canvas);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's rows count from the bottom.
    glViewport(picture.x, drawableHeight - picture.y - picture.height, picture.width, picture.height);
    // Whole multiples keep sharp pixels; other scales blur a little rather than show uneven ones.
    const bool linear = filter == ScaleFilter::Linear ||
                        (filter == ScaleFilter::Automatic && !wholeMultiple(picture, canvas.width(), canvas.height()));
    if (linear) {
        if (!linear_) {
            linear_ = gl::Sampler::make();
            glSamplerParameteri(linear_.name(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(linear_.name(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(linear_.name(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(linear_.name(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindSampler(0, linear_.name());
    }
    drawQuad(canvas, 1.0f, 1.0f);
    if (linear) glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    context_.swapBuffers();
}

}  // namespace vexil::graphics
