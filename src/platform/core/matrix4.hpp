// A 4x4 matrix in column-major order (as OpenGL reads it), for cameras and renderers.
#pragma once

#include <array>

#include "platform/core/math.hpp"

namespace hm {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    static Matrix4 Identity() { return {}; }
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Right-handed view space looking down -z, as OpenGL expects (the world looks down +z).
    static Matrix4 LookFrom(Vector3 eye, Quaternion rotation);
    // Vertical field of view in degrees.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;   // with the perspective divide
    Vector3 MultiplyVector(Vector3 v) const;  // no translation
    // (x, y, z, w) of a point before the divide.
    std::array<float, 4> Transform(Vector3 p, float w = 1) const;
    Matrix4 Inverse() const;
};

}  // namespace hm
