/*
 * Builds the model, view and projection matrices and applies them to points and directions. The
 * sixteen numbers are stored column by column, with the translation in the last four, and vectors
 * are multiplied on the right. In a product the right-hand matrix therefore acts first, so a full
 * chain reads projection * view * model. Transform does the raw four-component multiplication,
 * which MultiplyPoint and MultiplyVector finish in their own ways.
 */
#include "platform/core/matrix4.hpp"

#include <cmath>

namespace hm {

Matrix4 Matrix4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4 r;
    // Each column is where a unit axis ends up, scaled before it is rotated; the position then
    // fills the last column, so it is neither scaled nor rotated.
    Vector3 x = q * Vector3::right() * s.x;
    Vector3 y = q * Vector3::up() * s.y;
    Vector3 z = q * Vector3::forward() * s.z;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    return r;
}

Matrix4 Matrix4::LookFrom(Vector3 eye, Quaternion rotation) {
    // The world's forward (+z) maps to the view's -z; x stays right, y stays up.
    Vector3 r = rotation * Vector3::right();
    Vector3 u = rotation * Vector3::up();
    Vector3 f = rotation * Vector3::forward();
    Matrix4 v;
    // The inverse of the camera's placement: the axes are laid out as rows, which undoes the
    // rotation, and the dot products move the eye to the origin. The f terms have the opposite
    // sign because the view looks along -z.
    v.m = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0,
           -Vector3::Dot(r, eye), -Vector3::Dot(u, eye), Vector3::Dot(f, eye), 1};
    return v;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives
    // more, which enlarges the image.
    float t = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Matrix4 p;
    // The -1 puts the distance in front of the eye into w, so dividing by w shrinks far things.
    // Depth n comes out as -1 and depth f as 1. The aspect must not be zero, and n and f must
    // differ.
    p.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    return p;
}

Matrix4 Matrix4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4 o;
    // Maps each range onto -1 to 1 and leaves w at 1, so distance does not change size. With l = 0
    // and r = 800, x = 200 gives 0.5 - 1 = -0.5. The two ends of a range must differ.
    o.m = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
           -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    return o;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Sums go into a separate matrix, since both operands are still being read.
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

std::array<float, 4> Matrix4::Transform(Vector3 p, float w) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[static_cast<std::size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3) * w;
    return out;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    auto v = Transform(p, 1);
    float w = std::fabs(v[3]) < 1e-12f ? 1e-12f : v[3];
    return {v[0] / w, v[1] / w, v[2] / w};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    // w = 0 drops the translation, as a direction has no position; there is no division by w
    // either.
    auto r = Transform(v, 0);
    return {r[0], r[1], r[2]};
}

Matrix4 Matrix4::Inverse() const {
    // Cofactor expansion (the classic MESA gluInvertMatrix layout).
    const auto& a = m;
    std::array<float, 16> inv{};
    // Each entry is a signed 3x3 determinant, already in its transposed place. Inverting and
    // transposing can be swapped, so the same formulas serve row or column storage.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four of the cofactors just computed, so the determinant needs no expansion of its
    // own.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r;
    // A matrix that cannot be inverted, such as a TRS with a zero scale, returns a default
    // Matrix4, with no other sign of failure. The limit is absolute: a uniform scale of 1e-7 has
    // determinant 1e-21 and lands here too.
    if (std::fabs(det) < 1e-20f) return r;
    for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace hm
