/*
 * Opens an OpenGL ES 3 context through EGL without a window and wraps a framebuffer of fixed size
 * to draw into and read back. A RenderTarget binds its buffer as soon as it is built, so the
 * context from create() has to be current by then and has to outlive the target.
 */
#include "gl/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "gl/gl.h"

namespace pd::render {

namespace {

EGLDisplay surfacelessDisplay() {
    // Asked without a display, the query lists the client extensions, which can be read before
    // anything is initialised; an EGL that has no such list returns null.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (clientExts && std::strstr(clientExts, "EGL_MESA_platform_surfaceless") && getPlatformDisplay)
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string& error) {
    EGLDisplay dpy = surfacelessDisplay();
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        error = "EGL has no display to render on";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, so the
    // count is tested as well.
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        eglTerminate(dpy);
        error = "EGL offers no OpenGL ES 3 configuration";
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        error = "EGL cannot make an OpenGL ES 3 context current without a surface";
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext);
    c->display_ = dpy;
    c->context_ = ctx;
    return c;
}

OffscreenContext::~OffscreenContext() {
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

RenderTarget::RenderTarget(int width, int height, int samples) : width_(width), height_(height), samples_(samples) {
    bind();
}

void RenderTarget::bind() { buffer_.bind(width_, height_, samples_); }

Image RenderTarget::read() {
    buffer_.resolveToTexture();
    buffer_.bindForReading();
    Image img = readPixels(width_, height_);
    // Reading changed the bound framebuffer; binding again lets drawing go on into this target.
    bind();
    return img;
}

}  // namespace pd::render
