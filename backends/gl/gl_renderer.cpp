#include "gl/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "gl/ad_overlay.h"
#include "gl/font.h"
#include "gl/frame_memory.h"
#include "gl/gl.h"
#include "gl/gpu_cache.h"
#include "gl/scene_view.h"
#include "gl/shaders.h"
#include "gl/still_picture.h"

namespace pd::render {

std::string defaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

namespace {

// Every frame after the first leaves the ads a sliver of time to get their pictures ready, so that
// they are whole seconds into a first run, long before its banner; a screen at rest for half a
// second of frames (a run has at most one still frame in a row, one with no physics step) leaves more.
constexpr int kRestingFrames = 30;
constexpr double kRestingSpareSeconds = 0.008;
constexpr double kBusySpareSeconds = 0.002;

GLuint makeBuffer() {
    GLuint b = 0;
    glGenBuffers(1, &b);
    return b;
}

// A blended thing in the far-to-near order: a batch of meshes, a text, or a light's halo.
enum class BlendedKind { Batch, Text, Halo };
struct Blended {
    float depth;
    BlendedKind kind;
    size_t index;
};

// The on-screen size, in pixels, of `length` in an instance's own units.
float onScreen(const Instance& in, float length, const SceneView& v) {
    return length * largestScale(in.model) * v.pixelsPerUnit / std::max(in.depth, 1e-3f);
}

// The most pixels on screen a unit of a batch's mesh spans.
float largestOnScreen(const Batch& b, const SceneView& v) {
    float largest = 0;
    for (const Instance& in : b.instances) largest = std::max(largest, onScreen(in, 1, v));
    return largest;
}

// No label is as wide as two screens: one whose origin lies that far out is not seen.
bool farOffScreen(const Mat4& viewProj, const Mat4& placement) {
    Vec3 at{placement.m[12], placement.m[13], placement.m[14]};
    const auto& m = viewProj.m;
    float x = m[0] * at.x + m[4] * at.y + m[8] * at.z + m[12];
    float y = m[1] * at.x + m[5] * at.y + m[9] * at.z + m[13];
    float w = m[3] * at.x + m[7] * at.y + m[11] * at.z + m[15];
    return w <= 0 || std::fabs(x) > 3 * w || std::fabs(y) > 3 * w;
}

// A fingerprint of what a frame shows, leaving out the water's own motion and texts far off
// screen (a screen's label swinging where no one sees it).
class PictureSignature {
public:
    explicit PictureSignature(const SceneView& v) : viewProj_(v.viewProj) {
        add(v.viewProj.m.data(), sizeof(float) * 16);
        add(&v.background, sizeof v.background);
        add(&v.sunDirection, sizeof(Vec3));
        add(&v.sunColor, sizeof(Vec3));
        for (const PointLightView& l : v.points) add(&l, sizeof l);
        for (const Batch& b : v.batches) {
            add(&b.mesh, sizeof b.mesh);
            add(&b.material, sizeof b.material);
            for (const Color* c : {&b.material->color, &b.material->emission, &b.material->rim}) add(c, sizeof *c);
            for (const Instance& in : b.instances) add(in.model.m.data(), sizeof(float) * 16);
        }
        for (const TextItem& t : v.texts) {
            if (farOffScreen(viewProj_, t.placement)) continue;
            add(t.text->data(), t.text->size());
            add(t.placement.m.data(), sizeof(float) * 16);
            add(&t.color, sizeof t.color);
        }
        for (const Halo& h : v.halos) add(&h, sizeof h);
    }
    uint64_t value() const { return hash_; }

private:
    // FNV-1a: order-sensitive and quick enough for a few kilobytes a frame.
    void add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    const Mat4& viewProj_;
    uint64_t hash_ = 14695981039346656037ull;
};

// The framebuffers bound when a frame is asked for, and the samples per pixel of the one drawn into.
struct BoundTarget {
    GLint draw = 0, read = 0, samples = 0;
    static BoundTarget now() {
        BoundTarget t;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &t.draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &t.read);
        glGetIntegerv(GL_SAMPLES, &t.samples);
        return t;
    }
    void bind(int width, int height) const {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
        glViewport(0, 0, width, height);
    }
};

bool isWater(const Batch& b) { return b.kind == ShaderKind::Water; }

// The water batches of a view alone, seen as the view sees them.
SceneView waterOf(const SceneView& v) {
    SceneView water;
    static_cast<ViewSetting&>(water) = v;
    std::copy_if(v.batches.begin(), v.batches.end(), std::back_inserter(water.batches), isWater);
    return water;
}

// The water batches of a view, and the rest of it.
std::pair<SceneView, SceneView> splitWater(const SceneView& v) {
    SceneView rest = v;
    std::erase_if(rest.batches, isWater);
    return {waterOf(v), std::move(rest)};
}

// Whether the picture but its water stays the same while the view does: no film that shows
// shimmers by the shaders' clock (one grown from nothing is not seen), and the water covers what
// lies behind it.
bool stillButTheWater(const SceneView& v) {
    auto seen = [&](const Instance& in, const Mesh& mesh) { return onScreen(in, distance(mesh.boundsMax, mesh.boundsMin), v) >= 0.5f; };
    return std::none_of(v.batches.begin(), v.batches.end(), [&](const Batch& b) {
        bool shimmers = b.kind == ShaderKind::Bubble && std::any_of(b.instances.begin(), b.instances.end(), [&](const Instance& in) { return seen(in, *b.mesh); });
        return shimmers || (b.kind == ShaderKind::Water && b.transparent);
    });
}

}  // namespace

struct GlRenderer::Impl {
    explicit Impl(RenderConfig c)
        : config(std::move(c)), instanceVbo(makeBuffer()), meshes(instanceVbo), textures(config.assetsDir) {
        std::string error;
        if (!font.load(config.fontPath.empty() ? defaultFontPath() : config.fontPath, error))
            throw std::runtime_error(error);
        textVbo = makeBuffer();
        textVao = makeTextVertexArray(textVbo);
    }

    ~Impl() {
        glDeleteVertexArrays(1, &textVao);
        GLuint buffers[] = {instanceVbo, textVbo};
        glDeleteBuffers(2, buffers);
    }

    void draw(Engine& engine, int width, int height);
    void drawWhole(Engine& engine, SceneView& v, const AdsOverlay& ads, int width, int height);
    // `byPage`: the page lays the kept picture over the small water, already in its canvas.
    void drawStill(SceneView& v, uint64_t signature, const BoundTarget& target, int samples, int width, int height,
                   bool byPage);
    void drawScene(SceneView& v);
    SceneView smallWaterOf(const SceneView& v) const;
    // `page`: the page's canvas, made the small water's size.
    void drawSmallWater(SceneView& water, int width, int height, const BoundTarget* page);
    void useStretchedWater(const SceneView& v);
    void drawOverlay(Engine& engine, const std::string& root, int width, int height);
    void uploadInstances(std::vector<Batch>& batches);
    void drawBatch(const Batch& b, const SceneView& v);
    void drawSpheres(const Batch& b, const GpuMesh& gpu, const SceneView& v, size_t first);
    // `count` instances from the `first` in the instance buffer.
    void drawInstances(const GpuMesh& gpu, size_t first, size_t count);
    // A program's frame uniforms are set the first time it is used in a frame.
    const Program& useProgram(ShaderKind k, const SceneView& v, ShaderForm form = ShaderForm::Plain);
    void materialUniforms(const Program& p, const Material& m, bool opaque, GLuint texture);
    std::vector<Blended> blendOrder(const SceneView& v) const;
    void buildQuads(const SceneView& v, const std::vector<Blended>& order);
    size_t addText(const TextItem& t);
    // Quads added: one for a round glow, a band of them around a ring.
    size_t addHalo(const Halo& h, const SceneView& v);
    void drawQuads(BlendedKind kind, size_t firstQuad, size_t quads, const SceneView& v);

    RenderConfig config;
    ShaderLibrary shaders;
    Font font;
    GLuint instanceVbo;
    GLuint textVbo = 0, textVao = 0;
    QuadIndices quadIndices;
    MeshCache meshes;
    TextureCache textures;
    AdOverlay overlay{shaders, font, textures};
    KeptPicture kept;
    PictureBuffer smallWater{GL_LINEAR};
    GLuint waterPicture = 0;  // the small water of this frame, if it has one
    bool waterForDepth = false;  // the water drawn with no colour
    FrameStats stats;
    PopBursts bursts{config.reducedMotion};
    LabelFades fades;
    float time = 0;
    uint64_t lastSignature = 0;
    int lastWidth = 0, lastHeight = 0;
    int restingFrames = 0;  // drawn one after another the same
    bool drawnBefore = false;
    std::vector<size_t> firstInstance;
    std::vector<float> instanceData, quadData;
    std::vector<size_t> firstQuad, quadCount;  // per entry of the blend order
    std::array<bool, kShaderForms * kShaderKinds> primed{};  // by form, then kind
};

GlRenderer::GlRenderer(RenderConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}
GlRenderer::~GlRenderer() = default;
const FrameStats& GlRenderer::lastFrame() const { return impl_->stats; }
void GlRenderer::draw(Engine& engine, int width, int height) { impl_->draw(engine, width, height); }

void GlRenderer::Impl::draw(Engine& engine, int width, int height) {
    // Before anything is drawn: a browser's wait for a program between draws waits for their
    // drawing too.
    shaders.finish();
    stats = {};
    const Engine::StandIn& standIn = engine.standIn();
    Engine& shown = standIn.engine ? *standIn.engine : engine;
    SceneView v = gatherScene(shown, width, height, font);
    float now = float(shown.realTime());
    time = config.reducedMotion ? 0 : now;
    primed.fill(false);
    bursts.update(v, now);
    fades.update(v, now);
    // After the bursts and fades, which change what is shown by time alone.
    uint64_t signature = PictureSignature(v).value();
    stats.sameAsLast = signature == lastSignature && width == lastWidth && height == lastHeight;
    lastSignature = signature;
    lastWidth = width;
    lastHeight = height;
    AdsOverlay ads = engine.ads().overlay(float(width), float(height));
    BoundTarget target = BoundTarget::now();
    int samples = std::max(config.samples, int(target.samples));
    SceneView water = smallWaterOf(v);
    // Looked at only while the picture stays the same: a run changes it every frame.
    bool keepable = stats.sameAsLast && v.hasCamera && !standIn.engine && !ads.banner && !ads.interstitial &&
                    stillButTheWater(v);
    bool byPage = keepable && config.page && !water.batches.empty();
    if (config.page && !byPage) config.page->showWhole(width, height);
    if (!water.batches.empty()) drawSmallWater(water, width, height, byPage ? &target : nullptr);
    target.bind(width, height);
    if (keepable) {
        drawStill(v, signature, target, samples, width, height, byPage);
    } else if (samples > target.samples) {
        PictureBuffer& smooth = kept.buffer();
        smooth.bind(width, height, samples);
        drawWhole(engine, v, ads, width, height);
        smooth.resolveInto(GLuint(target.draw));
    } else {
        drawWhole(engine, v, ads, width, height);
    }
    target.bind(width, height);
    waterPicture = 0;
    meshes.endFrame();
    restingFrames = stats.sameAsLast ? restingFrames + 1 : 0;
    if (drawnBefore) engine.ads().spareTime(restingFrames >= kRestingFrames ? kRestingSpareSeconds : kBusySpareSeconds);
    else shaders.startTheRest();
    drawnBefore = true;
}

// The water batches of a view that can be drawn smaller than the screen and stretched: all
// opaque, on a screen dense enough; none otherwise.
SceneView GlRenderer::Impl::smallWaterOf(const SceneView& v) const {
    if (config.waterShrink <= 1 || !v.hasCamera) return {};
    SceneView water = waterOf(v);
    bool opaque = std::none_of(water.batches.begin(), water.batches.end(), [](const Batch& b) { return b.transparent; });
    return opaque ? water : SceneView{};
}

// The water alone, smaller than the screen: it is the whole frame's costliest shading, and
// smooth. Into a picture that the frame's water then shows stretched, or straight into the
// page's canvas, which the page stretches.
void GlRenderer::Impl::drawSmallWater(SceneView& water, int width, int height, const BoundTarget* page) {
    int shrink = config.waterShrink;
    int w = (width + shrink - 1) / shrink, h = (height + shrink - 1) / shrink;
    if (page) {
        config.page->showSmall(w, h);
        page->bind(w, h);
    } else {
        smallWater.bind(w, h, 1);
    }
    glClearColor(water.background.r, water.background.g, water.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene(water);
    if (!page) waterPicture = smallWater.resolveToTexture();
}

void GlRenderer::Impl::drawWhole(Engine& engine, SceneView& v, const AdsOverlay& ads, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (v.hasCamera) drawScene(v);
    if (const Engine::StandIn& standIn = engine.standIn(); standIn.engine)
        drawOverlay(engine, standIn.overlay, width, height);
    stats.drawCalls += overlay.draw(ads, width, height);
}

// While only the water moves, the rest of the picture is drawn once and kept (the water's depth
// hides what lies behind it there too); each frame then draws the water and lays the kept
// picture over it, in one pass when the water was drawn small, or the page does it.
void GlRenderer::Impl::drawStill(SceneView& v, uint64_t signature, const BoundTarget& target, int samples, int width,
                                 int height, bool byPage) {
    auto [water, rest] = splitWater(v);
    if (!kept.holds(signature, width, height)) {
        kept.startKeeping(width, height, samples);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        waterForDepth = true;
        drawScene(water);
        waterForDepth = false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        drawScene(rest);
        Image picture = kept.keep(signature);
        if (config.page) config.page->keep(std::move(picture));
    }
    ++stats.drawCalls;
    if (byPage) return;
    target.bind(width, height);
    if (waterPicture) return kept.drawOverWater(shaders.get(ShaderKind::KeptOverWater), waterPicture);
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene(water);
    kept.drawOver(shaders.get(ShaderKind::Picture));
}

void GlRenderer::Impl::drawOverlay(Engine& engine, const std::string& root, int width, int height) {
    GameObject* top = engine.scene().find(root);
    if (!top) return;
    SceneView v = gatherScene(engine, width, height, font, top);
    if (!v.hasCamera) return;
    // The controls float over the other scene, whatever its depths.
    time = config.reducedMotion ? 0 : float(engine.realTime());
    primed.fill(false);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawScene(v);
}

void GlRenderer::Impl::drawScene(SceneView& v) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    uploadInstances(v.batches);

    glDisable(GL_BLEND);
    for (const Batch& b : v.batches)
        if (!b.transparent && !smoothsOwnEdges(b.kind)) drawBatch(b, v);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& b : v.batches)
        if (!b.transparent && smoothsOwnEdges(b.kind)) drawBatch(b, v);

    std::vector<Blended> order = blendOrder(v);
    buildQuads(v, order);
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < order.size();) {
        BlendedKind kind = order[i].kind;
        if (kind == BlendedKind::Batch) {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            drawBatch(v.batches[order[i].index], v);
            ++i;
            continue;
        }
        // Texts (or halos) next to each other in depth order go in one draw.
        size_t first = firstQuad[i], quads = 0;
        for (; i < order.size() && order[i].kind == kind; ++i) quads += quadCount[i];
        drawQuads(kind, first, quads, v);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::Impl::uploadInstances(std::vector<Batch>& batches) {
    instanceData.clear();
    firstInstance.clear();
    size_t count = 0;
    for (Batch& b : batches) {
        // Blended instances go far to near.
        if (b.transparent)
            std::sort(b.instances.begin(), b.instances.end(),
                      [](const Instance& a, const Instance& c) { return a.depth > c.depth; });
        firstInstance.push_back(count);
        for (const Instance& in : b.instances) instanceData.insert(instanceData.end(), in.model.m.begin(), in.model.m.end());
        count += b.instances.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData.size() * sizeof(float)), instanceData.data(), GL_STREAM_DRAW);
}

const Program& GlRenderer::Impl::useProgram(ShaderKind k, const SceneView& v, ShaderForm form) {
    const Program& p = shaders.get(k, form);
    glUseProgram(p.id);
    bool& isPrimed = primed[size_t(kShaderKinds * int(form) + int(k))];
    if (isPrimed) return p;
    isPrimed = true;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, v.viewProj.m.data());
    glUniform1i(p.texture, 0);
    if (k == ShaderKind::Text || k == ShaderKind::Halo) return p;
    glUniform3f(p.cameraPos, v.cameraPos.x, v.cameraPos.y, v.cameraPos.z);
    glUniform1f(p.time, time);
    glUniform3f(p.sunDir, v.sunDirection.x, v.sunDirection.y, v.sunDirection.z);
    glUniform3f(p.sunColor, v.sunColor.x, v.sunColor.y, v.sunColor.z);
    // Shade follows the sun: a dim sun (the night) leaves the scene dark.
    Vec3 ambient = Vec3{0.1f, 0.1f, 0.12f} + v.sunColor * 0.3f;
    glUniform3f(p.ambient, ambient.x, ambient.y, ambient.z);
    glUniform3f(p.sky, v.background.r, v.background.g, v.background.b);
    std::vector<float> pos, color, range;
    for (const PointLightView& l : v.points) {
        pos.insert(pos.end(), {l.position.x, l.position.y, l.position.z});
        color.insert(color.end(), {l.color.x, l.color.y, l.color.z});
        range.push_back(l.range);
    }
    GLsizei n = GLsizei(v.points.size());
    glUniform1i(p.pointCount, n);
    if (n == 0) return p;
    glUniform3fv(p.pointPos, n, pos.data());
    glUniform3fv(p.pointColor, n, color.data());
    glUniform1fv(p.pointRange, n, range.data());
    return p;
}

void GlRenderer::Impl::materialUniforms(const Program& p, const Material& m, bool opaque, GLuint texture) {
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(p.emission, m.emission.r, m.emission.g, m.emission.b, m.emission.a);
    glUniform4f(p.rim, m.rim.r, m.rim.g, m.rim.b, m.rim.a);
    glUniform1i(p.opaque, opaque ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GlRenderer::Impl::useStretchedWater(const SceneView& v) {
    const Program& p = shaders.get(ShaderKind::StretchedWater);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, v.viewProj.m.data());
    glUniform2f(p.screen, float(lastWidth), float(lastHeight));
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, waterPicture);
}

void GlRenderer::Impl::drawBatch(const Batch& b, const SceneView& v) {
    GLuint texture = b.material->texture.empty() ? 0 : textures.get(b.material->texture, b.material->paint);
    bool film = alwaysTransparent(b.kind);
    size_t first = firstInstance[size_t(&b - v.batches.data())];
    const GpuMesh& whole = meshes.get(*b.mesh);
    bool onQuads = drawnOnFacingQuads(b.kind) && (film || !b.transparent);
    if (onQuads && whole.sphere && texture == 0) return drawSpheres(b, whole, v, first);
    // A picture keeps the mesh's own corners.
    const GpuMesh& gpu = whole.sphere && texture == 0 ? meshes.coarserSphere(whole, largestOnScreen(b, v)) : whole;
    // By day no lamp is lit: the water shades faster without their loop.
    bool sunlit = b.kind == ShaderKind::Water && v.points.empty() && texture == 0;
    // Water drawn for its depth alone needs none of its shading.
    ShaderKind kind = waterForDepth ? ShaderKind::Unlit : sunlit ? ShaderKind::SunlitWater : b.kind;
    if (b.kind == ShaderKind::Water && waterPicture)
        useStretchedWater(v);
    else
        materialUniforms(useProgram(kind, v, texture != 0 ? ShaderForm::Textured : ShaderForm::Plain), *b.material,
                         !b.transparent, texture);
    // Films show only their near side: the far one need not be drawn.
    if (film || b.kind == ShaderKind::Water) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(gpu.frontFace);
    }
    drawInstances(gpu, first, b.instances.size());
    glDisable(GL_CULL_FACE);
}

// A sphere's film (or an opaque lit ball) is drawn on a quad facing the eye, whose shader finds
// the sphere on each pixel's ray: two triangles a bubble at any size (a big wave is hundreds of
// tiny ones), round, and smooth at its outline with one sample a pixel. One draw in the batch's
// order, far to near.
void GlRenderer::Impl::drawSpheres(const Batch& b, const GpuMesh& gpu, const SceneView& v, size_t first) {
    // By day no lamp is lit: the films shade faster without their loop.
    ShaderForm form = v.points.empty() ? ShaderForm::SunlitSphere : ShaderForm::Sphere;
    const Program& p = useProgram(b.kind, v, form);
    materialUniforms(p, *b.material, !b.transparent, 0);
    glUniform1f(p.radius, gpu.radius);
    glUniform1f(p.pixelSize, 1 / v.pixelsPerUnit);
    drawInstances(meshes.facingQuad(), first, b.instances.size());
}

void GlRenderer::Impl::drawInstances(const GpuMesh& gpu, size_t first, size_t count) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t base = first * 16 * sizeof(float);
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(attrib::kModel + col, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats.drawCalls;
    stats.meshInstances += int(count);
    stats.triangles += gpu.indexCount / 3 * int(count);
}

std::vector<Blended> GlRenderer::Impl::blendOrder(const SceneView& v) const {
    std::vector<Blended> order;
    for (size_t i = 0; i < v.batches.size(); ++i)
        if (v.batches[i].transparent) order.push_back({v.batches[i].depth, BlendedKind::Batch, i});
    for (size_t i = 0; i < v.texts.size(); ++i) order.push_back({v.texts[i].depth, BlendedKind::Text, i});
    for (size_t i = 0; i < v.halos.size(); ++i) order.push_back({v.halos[i].depth, BlendedKind::Halo, i});
    std::stable_sort(order.begin(), order.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    return order;
}

void GlRenderer::Impl::buildQuads(const SceneView& v, const std::vector<Blended>& order) {
    quadData.clear();
    firstQuad.assign(order.size(), 0);
    quadCount.assign(order.size(), 0);
    size_t quads = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        firstQuad[i] = quads;
        // Such a label's glyphs need not be made.
        const TextItem* text = order[i].kind == BlendedKind::Text ? &v.texts[order[i].index] : nullptr;
        if (text && !farOffScreen(v.viewProj, text->placement)) quadCount[i] = addText(*text);
        if (order[i].kind == BlendedKind::Halo) quadCount[i] = addHalo(v.halos[order[i].index], v);
        quads += quadCount[i];
    }
    if (quads == 0) return;
    quadIndices.reserve(textVao, quads);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadData.size() * sizeof(float)), quadData.data(), GL_STREAM_DRAW);
}

size_t GlRenderer::Impl::addText(const TextItem& t) {
    size_t n = 0;
    for (const GlyphQuad& g : font.layout(*t.text, t.align)) {
        const float corners[4][4] = {{g.x0, g.y0, g.u0, g.v0}, {g.x1, g.y0, g.u1, g.v0}, {g.x1, g.y1, g.u1, g.v1},
                                     {g.x0, g.y1, g.u0, g.v1}};
        for (const auto& c : corners) {
            Vec3 p = t.placement.transformPoint({c[0], c[1], 0});
            quadData.insert(quadData.end(),
                            {p.x, p.y, p.z, t.color.r, t.color.g, t.color.b, t.color.a, c[2], c[3], t.outline});
        }
        ++n;
    }
    ++stats.texts;
    return n;
}

size_t GlRenderer::Impl::addHalo(const Halo& h, const SceneView& v) {
    Vec3 centre = h.position - v.forward * h.lift;
    auto corner = [&](float x, float y) {
        Vec3 p = centre + v.right * (x * h.radius) + v.up * (y * h.radius);
        quadData.insert(quadData.end(), {p.x, p.y, p.z, h.color.x, h.color.y, h.color.z, 1, (x + 1) * 0.5f, (y + 1) * 0.5f, h.ring});
    };
    if (h.ring <= 0) {
        for (auto [x, y] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) corner(x, y);
        return 1;
    }
    // A ring (the arena's edge) is a thin band of a wide square: only a band of quads around it
    // is drawn, two pixels wider each side than it, with its chords outside the circle; few
    // chords, as a software renderer pays for every triangle more than for the pixels they add.
    constexpr int kSegments = 32;
    float pixel = std::max(h.depth, 1e-3f) / (h.radius * v.pixelsPerUnit);
    const float step = 2 * std::numbers::pi_v<float> / kSegments;
    float outer = (1 + 2 * pixel) / std::cos(step / 2), inner = std::max(1 - h.ring - 2 * pixel, 0.f);
    for (int i = 0; i < kSegments; ++i) {
        float a0 = step * float(i), a1 = step * float(i + 1);
        corner(inner * std::cos(a0), inner * std::sin(a0));
        corner(outer * std::cos(a0), outer * std::sin(a0));
        corner(outer * std::cos(a1), outer * std::sin(a1));
        corner(inner * std::cos(a1), inner * std::sin(a1));
    }
    return kSegments;
}

void GlRenderer::Impl::drawQuads(BlendedKind kind, size_t first, size_t quads, const SceneView& v) {
    if (quads == 0) return;
    bool text = kind == BlendedKind::Text;
    useProgram(text ? ShaderKind::Text : ShaderKind::Halo, v);
    // Halos add light; texts cover what lies behind them.
    glBlendFunc(GL_ONE, text ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    if (text) font.bindAtlas();
    glBindVertexArray(textVao);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
}

}  // namespace pd::render
