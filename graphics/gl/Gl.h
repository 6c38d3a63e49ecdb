// The one header through which the runtime reaches OpenGL. Entry points come from libepoxy,
// which resolves each one on first use for the context that is current (GLX or EGL); on Linux
// an entry point's address does not depend on the context, so one table serves the window's
// one context. No file outside graphics/gl/ includes a GL header.
//
// The context's baseline state. Whoever uses the context (the presenter, the scene driver, a
// test) may rely on finding this state when it starts, and leaves it so when it is done
// (`restoreBaseline` puts all of it back). Where it differs from GL's initial state it says so.
//
//   framebuffers   framebuffer 0 bound for drawing and reading, with the draw and read buffers
//                  it had when the context was made (GL_BACK; GL_FRONT for reading where the
//                  surface is single-buffered, as offscreen ones are)
//   programs       no program and no program pipeline in use
//   vertex input   vertex array object 0; no buffer bound to the array, pixel pack, pixel
//                  unpack, uniform, copy, texture or draw-indirect targets
//   textures       unit 0 active; no texture bound to any target on any unit and no sampler
//                  object bound; fixed-function texturing off on every unit
//   capabilities   off: blend, depth test, stencil test, cull face, scissor test, polygon
//                  offset fill, colour logic op, rasterizer discard, framebuffer sRGB,
//                  lighting, fog, alpha test, colour material, normalize, clip planes 0-5
//                  (dither and multisample stay on, as GL starts)
//   masks          colour writes on for all four channels, depth writes on, stencil writes on
//                  for every stencil bit
//   rasterizer     polygon mode fill for both faces, front faces counter-clockwise
//   pixel store    pack and unpack alignment 4, row length, image height and skips 0
//   fixed function current colour opaque white, texture environment GL_MODULATE on unit 0,
//                  unused by the runtime itself but kept so for anything that draws with it
//
// Not part of the baseline, so set by each user before it draws: the viewport, the scissor
// box, clear values, blend and depth functions, uniforms and vertex attribute pointers.
#pragma once

#include <epoxy/gl.h>
