#include "gl/shaders.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace pd::render {

namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vLocal;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactors turn normals as the inverse transpose does, up to a length the fragment
    // shaders normalise away, without a division per vertex; a mirroring model keeps them outward.
    mat3 m = mat3(aModel);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactors * aNormal * sign(dot(m[0], cofactors[0]));
    vUv = aUv;
    vLocal = aPosition;
    gl_Position = uViewProj * world;
#ifdef HAND_ON
    handOn();
#endif
}
)";

// The material's and the view's uniforms that the mesh shaders' pixels read.
const char* kViewUniforms = R"(
precision highp float;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec4 uRim;
uniform bool uOpaque;
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform float uRadius;  // a sphere's, in its own units
)";

// A software renderer fetches a uniform anew for every pixel, a flat input once for many: the
// water's and the spheres' vertices hand those uniforms on to their pixels, packed in fours: a
// sphere's eight inputs and these seven fill the fifteen vectors WebGL 2 promises.
const char* kHandedOn = R"(
#ifdef HAND_ON
#define FLAT flat out
#else
#define FLAT flat in
#endif
FLAT vec4 fColor, fEmission, fEyeTime, fSunDirOpaque, fSunColorRadius, fAmbient;
#ifdef SPHERE
FLAT vec4 fRim;
#else
FLAT vec4 fSky;
#endif
#ifdef HAND_ON
void handOn() {
    fColor = uColor;
    fEmission = uEmission;
    fEyeTime = vec4(uCameraPos, uTime);
    fSunDirOpaque = vec4(uSunDir, uOpaque ? 1.0 : 0.0);
    fSunColorRadius = vec4(uSunColor, uRadius);
    fAmbient = vec4(uAmbient, 0.0);
#ifdef SPHERE
    fRim = uRim;
#else
    fSky = vec4(uSky, 0.0);
#endif
}
#else
#define uColor fColor
#define uEmission fEmission
#define uRim fRim
#define uOpaque (fSunDirOpaque.w != 0.0)
#define uCameraPos fEyeTime.xyz
#define uTime fEyeTime.w
#define uSunDir fSunDirOpaque.xyz
#define uSunColor fSunColorRadius.xyz
#define uRadius fSunColorRadius.w
#define uAmbient fAmbient.xyz
#define uSky fSky.xyz
#endif
)";

// Lighting shared by the mesh shaders: one directional light (the sun), up to eight point lights.
const char* kMeshCommon = R"(
#ifdef SPHERE
// Found on each pixel's ray before the film is shaded.
vec3 vWorld, vNormal, vLocal;
vec2 vUv;
in vec3 vToPoint;  // from the eye along the pixel's ray
#else
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vLocal;
#endif
uniform sampler2D uTexture;
uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
out vec4 fragColor;

// A software renderer samples inside an untaken branch too: untextured programs leave it out.
vec4 baseColor() {
    vec4 c = uColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    return c;
}
#ifdef SPHERE
// The eye lies back along the pixel's ray.
vec3 viewDir() { return -normalize(vToPoint); }
#else
vec3 viewDir() { return normalize(uCameraPos - vWorld); }
#endif
// Flat things are seen from both sides: light the side that faces the eye.
vec3 facingNormal(vec3 V) {
    vec3 N = normalize(vNormal);
    return dot(N, V) < 0.0 ? -N : N;
}
// pow(x, 90) for x in 0..1.
float power90(float x) {
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    float x32 = x16 * x16;
    return x32 * x32 * x16 * x8 * x2;
}
// pow(x, 32) for x in 0..1.
float power32(float x) {
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    return x16 * x16;
}
// A highlight's power: the films', the water's and the fly's shininess, met the most, from
// squares; the shininess is a constant at every call, so the choice is made when the shader is
// built.
float highlight(float x, float shininess) {
    return shininess == 90.0 ? power90(x) : shininess == 32.0 ? power32(x) : pow(x, shininess);
}
// N.H for H = normalize(L + V), whose length is sqrt(2 + 2 V.L), from the cosines between N, L and V.
float halfwayCosine(float ndl, float ndv, float vdl) { return max((ndl + ndv) * inversesqrt(2.0 + 2.0 * vdl), 0.0); }
void pointLighting(vec3 N, vec3 V, float shininess, inout vec3 diffuse, inout vec3 specular) {
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float r = max(uPointRange[i], 1e-3);
        float fall = clamp(1.0 - dist * dist / (r * r), 0.0, 1.0);
        fall *= fall;
        vec3 Lp = d / max(dist, 1e-4);
        float ndl = dot(N, Lp);
        float npl = max(ndl, 0.0);
        diffuse += uPointColor[i] * npl * fall;
        if (npl > 0.0) specular += uPointColor[i] * fall * highlight(halfwayCosine(ndl, dot(N, V), dot(V, Lp)), shininess);
    }
}
void lighting(vec3 N, vec3 V, float shininess, out vec3 diffuse, out vec3 specular) {
    vec3 L = -uSunDir;
    float ndl = dot(N, L);
    float nl = max(ndl, 0.0);
    diffuse = uAmbient + uSunColor * nl;
    specular = nl > 0.0 ? uSunColor * highlight(halfwayCosine(ndl, dot(N, V), dot(V, L)), shininess) : vec3(0.0);
#ifndef SUN_ONLY
    pointLighting(N, V, shininess, diffuse, specular);
#endif
}
// Opaque draws cut holes where a texture is clear; blended ones write premultiplied colour.
// `coverage` is the share of the pixel inside the outline, for edges that smooth themselves.
// Untextured, an opaque draw's colour is opaque: such programs hold no discard, which costs a
// software renderer on every pixel.
void emit(vec3 rgb, float alpha, float coverage) {
    if (uOpaque) {
#ifdef TEXTURED
        if (alpha < 0.5) discard;
#endif
        alpha = 1.0;
    }
    alpha *= coverage;
    fragColor = vec4(rgb * alpha, alpha);
}
void emit(vec3 rgb, float alpha) { emit(rgb, alpha, 1.0); }
)";

// A lit surface's colour, its rim brighter where it turns away from the eye.
const char* kLitColor = R"(
vec3 litColor(vec4 c, vec3 N, vec3 V) {
    vec3 diffuse, specular;
    lighting(N, V, 32.0, diffuse, specular);
    float away = 1.0 - max(dot(N, V), 0.0);
    float edge = away * away * away;
    return c.rgb * diffuse + specular * 0.35 + uEmission.rgb + uRim.rgb * uRim.a * edge;
}
)";

const char* kLit = R"(
void main() {
    vec4 c = baseColor();
    vec3 V = viewDir();
    vec3 N = facingNormal(V);
    // The fly's rounded parts fade out over the pixel where they turn away from the eye.
    float facing = dot(N, V);
    emit(litColor(c, N, V), c.a, clamp(0.5 + facing / max(fwidth(facing), 1e-4), 0.0, 1.0));
}
)";

// An opaque lit ball on a quad facing the eye, whose outline the sphere's main smooths.
const char* kLitBall = R"(
void shadeSurface() {
    vec4 c = baseColor();
    vec3 V = viewDir();
    emit(litColor(c, normalize(vNormal), V), c.a);
}
)";

// Sun, ambient light and lamps have no effect here. Emission is added before emit() multiplies by
// alpha, so it fades together with the colour.
const char* kUnlit = R"(
void main() {
    vec4 c = baseColor();
    emit(c.rgb + uEmission.rgb, c.a);
}
)";

// Moving water: slow travelling waves bend the normal, a web of caustics drifts over it, and
// fine ripples catch the sun in sparkles. It runs on every pixel of the screen, so its sines
// come from a parabola with their constant factors folded, its sparkle hash from sums and
// products, the half-way and reflected vectors' cosines from those it has, and a view with no
// lamps gets a program without their loop.
const char* kWater = R"(
// sin(2 pi u) a lane, off by at most 0.001.
vec2 turnSin(vec2 u) {
    vec2 t = u - roundEven(u);
    vec2 y = t * (8.0 - 16.0 * abs(t));
    return y * (0.775 + 0.225 * abs(y));
}
const float kTurn = 0.15915494;
// The two waves' directions, in turns per unit, and the slopes they give.
const vec2 kWave1 = vec2(0.8, 0.6), kWave2 = vec2(-0.48564293, 0.87415728);
const vec2 kWaveTurns1 = kWave1 * (0.12 * kTurn), kWaveTurns2 = kWave2 * (0.19 * kTurn);
const vec2 kSlope1 = kWave1 * (0.12 * 0.5), kSlope2 = kWave2 * (0.19 * 0.3);
void main() {
    vec4 c = baseColor();
    vec2 p = vWorld.xz;
    vec2 waves = turnSin(vec2(dot(p, kWaveTurns1), dot(p, kWaveTurns2)) + uTime * (vec2(0.7, 1.0) * kTurn) + 0.25);
    vec2 g = kSlope1 * waves.x + kSlope2 * waves.y;
    vec3 V = viewDir();
    // Its back faces are culled: the normal faces the eye as it is.
    vec3 N = normalize(normalize(vNormal) - vec3(g.x, 0.0, g.y));
    vec3 L = -uSunDir;
    float ndl = dot(N, L), ndv = dot(N, V), vdl = dot(V, L);
    float ndh = halfwayCosine(ndl, ndv, vdl);
    float nl = max(ndl, 0.0);
    vec3 diffuse = uAmbient + uSunColor * nl;
    // Two sines whose phases wander by two more make the caustics' web.
    vec2 wander = turnSin(p.yx * (vec2(0.16 * 1.3, 0.16 * 1.1) * kTurn) + uTime * (vec2(0.5, -0.6) * kTurn));
    vec2 cs = turnSin(p * (vec2(0.16 * 1.7, 0.16 * 1.9) * kTurn) + wander * (1.5 * kTurn) + uTime * (vec2(0.8, -0.7) * kTurn));
    float web = 1.0 - abs(cs.x + cs.y) * 0.5;
    float web2 = web * web;
    float caustic = web2 * web2 * web;
    // Sparkles: points of sun that twinkle on the bright lines, one chance per small cell.
    vec2 cell = floor(p * 0.9);
    vec3 h3 = fract(vec3(cell.xyx) * 0.1031);
    h3 += dot(h3, h3.yzx + 33.33);
    float h = fract((h3.x + h3.y) * h3.z);
    vec2 spot = vec2(fract(h * 13.7), fract(h * 71.3)) * 0.6 + 0.2;
    vec2 off = fract(p * 0.9) - spot;
    float d2 = dot(off, off);
    float twinkle = max(turnSin(vec2(h * ((uTime * 3.0 + 40.0) * kTurn) + uTime * (2.0 * kTurn))).x, 0.0);
    float facing = ndh * ndh;
    // The sun's highlight takes the sparkles in, 2.5 times over: it is shown at 0.4.
    float glint = max(1.0 - d2 * 20.66, 0.0) * twinkle * twinkle * step(0.55, h) * caustic * (1.6 + 2.4 * facing * facing);
    vec3 specular = uSunColor * ((nl > 0.0 ? power90(ndh) : 0.0) + glint);
#ifndef SUN_ONLY
    pointLighting(N, V, 90.0, diffuse, specular);
#endif
    // R.L for R = reflect(-V, N).
    float toSun = max(2.0 * ndv * ndl - vdl, 0.0);
    toSun *= toSun * toSun;
    vec3 sky = mix(uSky * 1.4 + vec3(0.03), uSunColor, toSun * toSun * 0.5);
    float grazing = 1.0 - max(ndv, 0.0);
    float fresnel = 0.08 + 0.6 * grazing * grazing * grazing;
    vec3 rgb = c.rgb * (diffuse * (0.9 + 0.22 * caustic) + 0.3 * caustic) + sky * fresnel + specular * 0.4 + uEmission.rgb;
    emit(rgb, c.a);
}
)";

// Soap film: clear in the middle, a coloured rim and rainbow sheen toward the edge, a bright highlight.
// Its rainbow's cosines come from a parabola and its rim's power from a polynomial (each off by at
// most 0.001): films cover much of a big wave.
const char* kBubble = R"(
vec3 turnCos(vec3 t) {
    t = fract(t + 0.75) - 0.5;
    vec3 y = t * (8.0 - 16.0 * abs(t));
    return y * (0.775 + 0.225 * abs(y));
}
// pow(g, 2.2) for g in 0..1, off by at most 0.0003.
float power2_2(float g) {
    return g * g * (0.58243 + g * (0.84658 + g * (-0.65484 + g * 0.22612)));
}
void shadeSurface() {
    vec3 V = viewDir();
    vec3 N = normalize(vNormal);
    float ndv = max(dot(N, V), 0.0);
    // The outermost tenth of the radius is a dark outline, so the film reads against bright
    // water; the coloured rim lies just inside it.
    float g = 1.0 - ndv;
    float outline = smoothstep(0.5, 0.6, g);
    float rimAmount = power2_2(g) * (1.0 - outline);
    float phase = ndv * 3.0 + uTime * 0.25 + vLocal.y * 0.6;
    // cos(6.2831 x) counted in turns: the colours cycle as they always have.
    vec3 film = 0.5 + 0.5 * turnCos((phase + vec3(0.0, 0.33, 0.67)) * 0.99998642);
    vec3 diffuse, specular;
    lighting(N, V, 90.0, diffuse, specular);
    vec4 c = baseColor();
    float rimStrength = max(uRim.a, 0.25);
    float rim = rimAmount * rimStrength;
    float shine = clamp(max(specular.r, max(specular.g, specular.b)), 0.0, 1.0);
    float line = outline * 0.8;
    float alpha = clamp(c.a + rim + shine + line, 0.0, 1.0);
    // The rim's colour is mix(uRim.rgb, film, 0.4), gathered with the film's own sheen.
    vec3 rgb = (c.rgb * c.a * diffuse + specular) * (1.0 - outline) + uRim.rgb * (0.6 * rim)
             + film * (rimAmount * (0.4 * rimStrength + 0.15)) + uEmission.rgb * c.a + vec3(0.01, 0.04, 0.1) * line;
    fragColor = vec4(rgb, alpha);
}
)";

// Light-emitting bubble: a glowing core and a brighter edge, which adds light to what lies behind.
const char* kGlow = R"(
void shadeSurface() {
    vec3 V = viewDir();
    vec3 N = normalize(vNormal);
    float ndv = max(dot(N, V), 0.0);
    float edge = pow(1.0 - ndv, 1.6);
    vec4 c = baseColor();
    vec3 glow = length(uEmission.rgb) > 0.0 ? uEmission.rgb : c.rgb;
    vec3 diffuse, specular;
    lighting(N, V, 60.0, diffuse, specular);
    vec3 rgb = c.rgb * c.a * 0.5 + glow * (0.3 + 1.2 * edge) + uRim.rgb * uRim.a * edge + min(specular, vec3(1.0)) * 0.4;
    float alpha = clamp(c.a + edge * 0.6, 0.0, 1.0);
    fragColor = vec4(rgb, alpha);
}
)";

// A film drawn on its mesh shows only the side that faces the eye.
const char* kFilmOnMesh = R"(
void main() {
    if (dot(vNormal, uCameraPos - vWorld) < 0.0) discard;
    shadeSurface();
}
)";

// A sphere's film drawn on a quad facing the eye, just in front of the sphere and a little wider
// than its outline: two triangles for a bubble of any size, against hundreds on a mesh.
const char* kSphereVertex = R"(
layout(location = 0) in vec3 aPosition;  // the quad's corner, x and y in -1..1
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform float uPixelSize;  // a pixel's width one unit from the eye
out vec3 vToPoint;         // from the eye to this point
out vec3 vRay;             // the same in the sphere's own units
flat out vec3 vEye;        // the eye in the sphere's own units
flat out mat3 vCofactors;  // turn the sphere's normals as its model does
// The clip depth and w of the point `t` along the ray from the eye, eye + ray * t: each is linear
// in t.
out vec2 vRayDepth;
flat out vec2 vEyeDepth;
void main() {
    mat3 m = mat3(aModel);
    vec3 toCentre = aModel[3].xyz - uCameraPos;
    float reach = uRadius * max(length(m[0]), max(length(m[1]), length(m[2])));
    float dist = length(toCentre);
    vec3 ahead = toCentre / dist;
    // The outline is the circle where the cone from the eye touches the sphere; at the sphere's
    // nearest point it is this wide, and three quarters of a pixel more leave room for its
    // smoothing, which ends within 0.71 of one.
    float near = max(dist - reach, 1e-3);
    float across = near * (reach / sqrt(max(dist * dist - reach * reach, 1e-6)) + 0.75 * uPixelSize);
    vec3 side = normalize(cross(abs(ahead.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), ahead));
    vec3 up = cross(ahead, side);
    vToPoint = ahead * near + (side * aPosition.x + up * aPosition.y) * across;
    mat3 toLocal = inverse(m);
    vRay = toLocal * vToPoint;
    vEye = toLocal * (uCameraPos - aModel[3].xyz);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vCofactors = cofactors * sign(dot(m[0], cofactors[0]));
    gl_Position = uViewProj * vec4(uCameraPos + vToPoint, 1.0);
    vRayDepth = (uViewProj * vec4(vToPoint, 0.0)).zw;
    vEyeDepth = (uViewProj * vec4(uCameraPos, 1.0)).zw;
    handOn();
}
)";

// The ray's first meeting with the sphere gives the film's point, normal and depth; a ray that
// passes within a pixel of the outline gives the outline's point and covers part of its pixel.
const char* kSphereMain = R"(
in vec3 vRay;
flat in vec3 vEye;
flat in mat3 vCofactors;
in vec2 vRayDepth;
flat in vec2 vEyeDepth;
void main() {
    float a = dot(vRay, vRay);
    float closest = -dot(vEye, vRay) / a;
    vec3 nearest = vEye + vRay * closest;
    float miss = length(nearest);
    float coverage = clamp(0.5 + (uRadius - miss) / max(fwidth(miss), 1e-6), 0.0, 1.0);
    if (coverage <= 0.0) discard;
    float t = closest - sqrt(max(uRadius * uRadius - miss * miss, 0.0) / a);
    // Past the outline t is the nearest point's, which is brought onto the sphere.
    vLocal = (vEye + vRay * t) * (uRadius / max(miss, uRadius));
    vWorld = uCameraPos + vToPoint * t;
    vNormal = vCofactors * vLocal;
    vUv = vec2(0.0);
    shadeSurface();
    fragColor *= coverage;
    vec2 clip = vEyeDepth + vRayDepth * t;
    gl_FragDepth = clip.x / clip.y * 0.5 + 0.5;
}
)";

// Button faces: flat colour, a little lighter at the top so they read as buttons.
const char* kFace = R"(
void main() {
    vec4 c = baseColor();
    float shade = mix(0.9, 1.06, clamp(vUv.y, 0.0, 1.0));
    // Pixels from the face's nearest side, so its outline fades over the last pixel.
    vec2 inside = min(vUv, 1.0 - vUv) / max(fwidth(vUv), vec2(1e-6));
    emit(c.rgb * shade + uEmission.rgb, c.a, clamp(0.5 + min(inside.x, inside.y), 0.0, 1.0));
}
)";

// Used by both the text and the halo programs. Positions arrive already in world space, so no
// model matrix is applied. aOutline means different things to the two: the outline's strength for
// glyphs, the ring's width as a share of the radius for halos. The locations and sizes have to
// agree with makeTextVertexArray.
const char* kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aOutline;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out float vOutline;
void main() {
    vColor = aColor;
    vUv = aUv;
    vOutline = aOutline;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Distance-field glyphs; labels get a thin contrasting outline so they read over water and bubbles.
const char* kTextFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUv;
in float vOutline;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float ring = smoothstep(0.3 - w, 0.3 + w, d) * 0.6 * vOutline;
    float light = dot(vColor.rgb, vec3(0.299, 0.587, 0.114));
    vec3 ringColor = light > 0.45 ? vec3(0.0) : vec3(1.0);
    float a = fill + ring * (1.0 - fill);
    vec3 rgb = vColor.rgb * fill + ringColor * ring * (1.0 - fill);
    fragColor = vec4(rgb, a) * vColor.a;
}
)";

// A soft round glow, or a ring as wide as the outline share of the radius, added to what lies behind.
const char* kHaloFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUv;
in float vOutline;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = exp(-r * r * 4.0) * (1.0 - smoothstep(0.75, 1.0, r));
    if (vOutline > 0.0) {
        float w = vOutline * 0.5;
        float d = (r - (1.0 - w)) / max(w, fwidth(r));
        a = max(1.0 - d * d, 0.0);
    }
    fragColor = vec4(vColor.rgb * a, 0.0);
}
)";

// Positions are in pixels counted from the bottom left, since clip space has y pointing up: on a
// screen 800 wide, x = 600 becomes 600 / 800 * 2 - 1 = 0.5. The z of aPosition is ignored.
const char* kOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex colours come in without alpha multiplied in. The product is taken last, after the texture
// and the rounding have both had their say in alpha, so the output suits premultiplied blending.
const char* kOverlayFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform bool uRound;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture) c *= texture(uTexture, vUv);
    if (uRound) c.a *= smoothstep(1.0, 0.94, length(vUv * 2.0 - 1.0));
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// A picture of the screen's size laid over it pixel for pixel, its colours premultiplied, on
// rectangles given in pixels.
const char* kPictureVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0); }
)";

// texelFetch reads the texel with the fragment's own coordinates, without filtering: gl_FragCoord
// is 10.5 at the centre of pixel 10 and truncates to 10. The texture therefore has to cover the
// target, pixel for pixel.
const char* kPictureFragment = R"(
precision highp float;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0); }
)";

// The water where its mesh lies, read from a picture of the water as the screen shows it, only
// smaller: its depth is the mesh's own, its colour stretched smoothly.
const char* kStretchedWaterFragment = R"(
precision highp float;
uniform sampler2D uTexture;
uniform vec2 uScreen;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, gl_FragCoord.xy / uScreen).rgb, 1.0); }
)";

// The whole screen in one triangle, with no vertices to read.
const char* kScreenVertex = R"(
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// A still screen in one pass: its kept picture (colours premultiplied) laid over the small water
// stretched.
const char* kKeptOverWaterFragment = R"(
precision highp float;
uniform sampler2D uTexture;
uniform sampler2D uWater;
uniform vec2 uScreen;
out vec4 fragColor;
void main() {
    vec4 kept = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0);
    vec3 water = texture(uWater, gl_FragCoord.xy / uScreen).rgb;
    fragColor = vec4(kept.rgb + (1.0 - kept.a) * water, 1.0);
}
)";

GLuint startCompile(GLenum type, const std::vector<const char*>& parts) {
    // GLSL ES wants the version directive at the very start of the source. The parts begin with a
    // line break or a define, so the directive is put ahead of them here and no part may carry its
    // own.
    std::vector<const char*> sources{"#version 300 es\n"};
    sources.insert(sources.end(), parts.begin(), parts.end());
    GLuint s = glCreateShader(type);
    // Null lengths mean that each part ends at its terminating zero; GL joins the parts in order.
    glShaderSource(s, GLsizei(sources.size()), sources.data(), nullptr);
    glCompileShader(s);
    return s;
}

// Asks nothing of the driver, so that it may build this program while others are issued.
Program startLink(const std::vector<const char*>& vertex, const std::vector<const char*>& fragment, const char* what) {
    Program p;
    // Just the pointer is kept, and finishLink reads it later for its messages, so it has to be a
    // string that stays alive, such as a literal.
    p.what = what;
    // A nonzero vertex shader also marks the program as started but not finished, which finishLink
    // and the destructor rely on.
    p.vertex = startCompile(GL_VERTEX_SHADER, vertex);
    p.fragment = startCompile(GL_FRAGMENT_SHADER, fragment);
    p.id = glCreateProgram();
    glAttachShader(p.id, p.vertex);
    glAttachShader(p.id, p.fragment);
    glLinkProgram(p.id);
    return p;
}

// An empty result means the shader compiled. A failure without a driver message therefore returns
// "no log", or finishLink would take it for success. Asking for the status waits until the compile
// is done.
std::string compileLog(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log[0] ? log : "no log";
}

// Waits for the program, then reads where its uniforms are.
void finishLink(Program& p) {
    if (!p.vertex) return;
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    std::string failure;
    // A program that links was compiled: each question is a wait in a browser.
    for (GLuint shader : {p.vertex, p.fragment})
        if (!ok && failure.empty() && !(failure = compileLog(shader)).empty())
            failure = std::string("the ") + p.what + " shader does not compile: " + failure;
    if (failure.empty() && !ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        failure = std::string("the ") + p.what + " shader does not link: " + log;
    }
    glDeleteShader(p.vertex);
    glDeleteShader(p.fragment);
    p.vertex = p.fragment = 0;
    if (!failure.empty()) throw std::runtime_error(failure);
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = u("uViewProj");
    p.color = u("uColor");
    p.emission = u("uEmission");
    p.rim = u("uRim");
    p.texture = u("uTexture");
    p.hasTexture = u("uHasTexture");
    p.opaque = u("uOpaque");
    p.cameraPos = u("uCameraPos");
    p.time = u("uTime");
    p.sunDir = u("uSunDir");
    p.sunColor = u("uSunColor");
    p.ambient = u("uAmbient");
    p.sky = u("uSky");
    p.pointCount = u("uPointCount");
    p.pointPos = u("uPointPos");
    p.pointColor = u("uPointColor");
    p.pointRange = u("uPointRange");
    p.screen = u("uScreen");
    p.round = u("uRound");
    p.radius = u("uRadius");
    p.pixelSize = u("uPixelSize");
    p.water = u("uWater");
}

const char* meshBody(ShaderKind k) {
    switch (k) {
        case ShaderKind::Unlit: return kUnlit;
        case ShaderKind::Bubble: return kBubble;
        case ShaderKind::Glow: return kGlow;
        case ShaderKind::Face: return kFace;
        default: return kLit;
    }
}

const char* litColor(ShaderKind k) { return k == ShaderKind::Lit ? kLitColor : ""; }

// What a shape drawn on a quad facing the eye is shaded with.
const char* sphereBody(ShaderKind k) { return k == ShaderKind::Lit ? kLitBall : meshBody(k); }

const char* kindName(ShaderKind k) {
    // Indexed by the enum's value, so the order has to follow ShaderKind. The callers here ask for
    // mesh kinds only; the other programs pass startLink a name directly.
    static const char* names[] = {"lit", "unlit", "water", "bubble", "glow", "face", "text", "halo", "overlay", "picture"};
    return names[static_cast<int>(k)];
}

// A program whose pixels read the uniforms flat from its vertices; `defines` go to both stages.
Program startHandingOn(const char* defines, const char* vertex, std::vector<const char*> fragment, const char* what) {
    fragment.insert(fragment.begin(), {defines, kViewUniforms, kHandedOn});
    return startLink({defines, "#define HAND_ON\n", kViewUniforms, kHandedOn, vertex}, fragment, what);
}

Program startWaterProgram(const char* define, const char* what) {
    return startHandingOn(define, kMeshVertex, {kMeshCommon, kWater}, what);
}

Program startMeshProgram(ShaderKind k, bool textured) {
    const char* define = textured ? "#define TEXTURED\n" : "";
    if (k == ShaderKind::Water) return startWaterProgram(define, kindName(k));
    return startLink({kMeshVertex},
                     {define, kViewUniforms, kMeshCommon, litColor(k), meshBody(k), alwaysTransparent(k) ? kFilmOnMesh : ""},
                     kindName(k));
}

// Holds only while the enum lists the mesh kinds before Text; the constructor's loop and get()
// both depend on that order.
bool isMesh(ShaderKind k) { return k < ShaderKind::Text; }

// The sources of each program, by what it draws.
Program startProgram(ShaderKind k, ShaderForm form) {
    if (form == ShaderForm::Sphere || form == ShaderForm::SunlitSphere) {
        const char* lights = form == ShaderForm::SunlitSphere ? "#define SUN_ONLY\n" : "";
        return startHandingOn("#define SPHERE\n", kSphereVertex, {lights, kMeshCommon, litColor(k), sphereBody(k), kSphereMain},
                              kindName(k));
    }
    if (isMesh(k)) return startMeshProgram(k, form == ShaderForm::Textured);
    switch (k) {
        case ShaderKind::Text: return startLink({kTextVertex}, {kTextFragment}, "text");
        case ShaderKind::Halo: return startLink({kTextVertex}, {kHaloFragment}, "halo");
        case ShaderKind::Overlay: return startLink({kOverlayVertex}, {kOverlayFragment}, "overlay");
        case ShaderKind::Picture: return startLink({kPictureVertex}, {kPictureFragment}, "picture");
        case ShaderKind::StretchedWater: return startLink({kMeshVertex}, {kStretchedWaterFragment}, "stretched water");
        case ShaderKind::KeptOverWater: return startLink({kScreenVertex}, {kKeptOverWaterFragment}, "kept picture over water");
        default: return startWaterProgram("#define SUN_ONLY\n", "water lit by the sun alone");
    }
}

// What the first picture, the begin screen over the day's water, draws with.
constexpr std::pair<ShaderKind, ShaderForm> kFirstPicture[] = {
    {ShaderKind::SunlitWater, ShaderForm::Plain}, {ShaderKind::StretchedWater, ShaderForm::Plain},
    {ShaderKind::Face, ShaderForm::Plain},        {ShaderKind::Bubble, ShaderForm::SunlitSphere},
    {ShaderKind::Text, ShaderForm::Plain}};

}  // namespace

// An unknown or empty name falls back to lit. The match is exact, capitals included, and kinds
// such as text or overlay cannot be chosen by name.
ShaderKind shaderKindOf(const std::string& name) {
    if (name == "unlit") return ShaderKind::Unlit;
    if (name == "water") return ShaderKind::Water;
    if (name == "bubble") return ShaderKind::Bubble;
    if (name == "glow") return ShaderKind::Glow;
    if (name == "face") return ShaderKind::Face;
    return ShaderKind::Lit;
}

// These kinds write fragColor themselves instead of calling emit(), so uOpaque has no effect on
// them. startMeshProgram also uses this answer to decide whether to add kFilmOnMesh: a kind named
// here has to have a body with shadeFilm() and no main().
bool alwaysTransparent(ShaderKind k) { return k == ShaderKind::Bubble || k == ShaderKind::Glow; }

bool drawnOnFacingQuads(ShaderKind k) { return alwaysTransparent(k) || k == ShaderKind::Lit; }

// The kinds whose bodies hand emit() a coverage: lit from the angle to the eye, face from the
// distance to its sides. The unlit and water bodies use the short emit(), whose coverage is 1.
// Keep this in step with the bodies.
bool smoothsOwnEdges(ShaderKind k) { return k == ShaderKind::Lit || k == ShaderKind::Face; }

ShaderLibrary::ShaderLibrary() {
    for (auto [k, form] : kFirstPicture) start(k, form);
}

Program& ShaderLibrary::slot(ShaderKind k, ShaderForm form) {
    return programs_[static_cast<size_t>(form)][static_cast<size_t>(k)];
}

Program& ShaderLibrary::start(ShaderKind k, ShaderForm form) {
    Program& p = slot(k, form);
    if (!p.id) p = startProgram(k, form);
    return p;
}

// Few materials have a picture (the wreaths): their programs are made when first drawn.
void ShaderLibrary::startTheRest() {
    for (int i = 0; i < kShaderKinds; ++i) {
        start(ShaderKind(i), ShaderForm::Plain);
        if (!drawnOnFacingQuads(ShaderKind(i))) continue;
        start(ShaderKind(i), ShaderForm::Sphere);
        start(ShaderKind(i), ShaderForm::SunlitSphere);
    }
}

void ShaderLibrary::finish() {
    for (auto& set : programs_)
        for (Program& p : set) finishLink(p);
}

const Program& ShaderLibrary::get(ShaderKind k, ShaderForm form) {
    if (form == ShaderForm::Textured && !isMesh(k)) form = ShaderForm::Plain;
    Program& p = start(k, form);
    finishLink(p);
    return p;
}

ShaderLibrary::~ShaderLibrary() {
    for (const auto& set : programs_)
        for (const Program& p : set) {
            if (p.vertex) glDeleteShader(p.vertex);
            if (p.fragment) glDeleteShader(p.fragment);
            if (p.id) glDeleteProgram(p.id);
        }
}

GLuint makeTextVertexArray(GLuint vbo) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    // glVertexAttribPointer records whichever buffer is bound at the time of the call, so the
    // buffer has to be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A vertex is 3 floats of position, 4 of colour, 2 of uv and 1 of outline, 10 in all. The
    // offsets below are running sums of these sizes, so a change to one moves those after it and
    // has to reach the code that writes the vertices too.
    const GLsizei stride = kTextVertexFloats * sizeof(float);
    auto attribute = [&](GLuint slot, int size, int offset) {
        glEnableVertexAttribArray(slot);
        // With a buffer bound, the last argument is a byte offset in the form of a pointer: the uv
        // at float 7 starts at byte 28.
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    };
    attribute(attrib::kPosition, 3, 0);
    attribute(attrib::kColor, 4, 3);
    attribute(attrib::kUv, 2, 7);
    attribute(attrib::kOutline, 1, 9);
    // Unbound so that later attribute calls cannot alter this array by accident. The buffer itself
    // stays bound to GL_ARRAY_BUFFER, which is not part of the vertex array's state.
    glBindVertexArray(0);
    return vao;
}

}  // namespace pd::render
