/*
 * Rotations are unit quaternions here, and matrices are built from them. Euler angles become a
 * quaternion through axis turns multiplied together, and come back by way of the matrix that
 * Mat4::trs makes, so the Euler order in both directions must agree with that matrix. Rotating and
 * building a matrix assume unit length, which slerp restores before it returns.
 */
#include "platform/math/vec.h"

#include <algorithm>

namespace pd {

// A vector too short to have a direction gives the zero vector, which callers can test for,
// instead of a division by almost zero.
Vec3 Vec3::normalized() const {
    float len = length();
    return len > 1e-12f ? *this / len : Vec3{};
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.length();
    // The zero test matters when maxStep is negative: the first test then fails for equal points,
    // and the division below would be by zero.
    if (len <= maxStep || len == 0.f) return to;
    return from + d / len * maxStep;
}

// The half angle is what rotate() expects: 90 degrees about +y gives about (0, 0.707, 0, 0.707),
// which takes (0, 0, 1) to (1, 0, 0).
Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor turns a vector first: z, then x, then y.
    return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero quaternion becomes the identity, since w defaults to 1.
    return n > 0 ? Quat{x / n, y / n, z / n, w / n} : Quat{};
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which lies outside the
    // range.
    return r >= 360.f ? 0.f : r;
}

Vec3 Quat::eulerAngles() const {
    // Matrix elements of R = Ry Rx Rz: r12 = -sin(x); r02 = sin(y)cos(x); r22 = cos(y)cos(x);
    // r10 = cos(x)sin(z); r11 = cos(x)cos(z).
    Mat4 m = Mat4::trs({}, *this, {1, 1, 1});
    float sx = std::clamp(-m.at(1, 2), -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m.at(0, 2), m.at(2, 2));
        ez = std::atan2(m.at(1, 0), m.at(1, 1));
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y
        // carries the whole turn.
        ey = std::atan2(-m.at(2, 0), m.at(0, 0));
        ez = 0;
    }
    return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float c = dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (c < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // Below about 1.8 degrees of quaternion angle, sin(th) is too small to divide by well, so a
    // straight blend serves.
    if (c > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(c);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float angleBetween(Quat a, Quat b) {
    // Rounding can push the dot product past 1, where acos gives no number.
    float c = std::min(std::fabs(dot(a, b)), 1.f);
    return 2.f * std::acos(c) * kRadToDeg;
}

// Scale acts first, then rotation, then translation, so each rotation column is multiplied by one
// scale factor. The bottom row keeps its identity default.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = (2 * (xy + wz)) * s.x;
    r.at(2, 0) = (2 * (xz - wy)) * s.x;
    r.at(0, 1) = (2 * (xy - wz)) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = (2 * (yz + wx)) * s.y;
    r.at(0, 2) = (2 * (xz + wy)) * s.z;
    r.at(1, 2) = (2 * (yz - wx)) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

}  // namespace pd
