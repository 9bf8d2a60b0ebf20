// Vectors, quaternions and colours of the game world: x to the right, y up, z forward,
// Euler angles in degrees applied z, then x, then y (roll, pitch, yaw).
#pragma once

#include <algorithm>
#include <cmath>

namespace hm {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Compared with lengths in some places and with squared lengths in others, so the cut-off it gives
// differs between them.
constexpr float kEpsilon = 1e-5f;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison of the components, with no tolerance.
    constexpr bool operator==(const Vector2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // A vector too short to have a reliable direction becomes zero instead of being divided by
        // almost nothing, so callers must expect a zero result.
        return m > kEpsilon ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 ClampMagnitude(Vector2 v, float max) {
        float m = v.magnitude();
        // Scaling keeps the direction: (3, 4) with max 2.5 has length 5 and becomes (1.5, 2).
        return m > max && m > 0 ? v * (max / m) : v;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // Any index other than 0 or 1 reads z; there is no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Zero for very short input, as in Vector2; LookRotation tests for this result.
        return m > kEpsilon ? *this / m : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // With these axes right x up = forward and up x forward = right; LookRotation relies on this
    // order, and swapping the arguments flips the sign.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // t is not clamped, unlike in Mathf::Lerp, so values outside 0 to 1 run past the ends.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning the target itself avoids overshoot and lets callers compare for arrival; the
        // second test avoids dividing by a tiny distance.
        if (m <= maxDelta || m < kEpsilon) return target;
        return current + d / m * maxDelta;
    }
    // The reflection of a direction off a plane with this normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        // The normal must have unit length. (1, -1, 0) off up has dot -1, so twice the normal is
        // added, giving (1, 1, 0).
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float sq = normal.sqrMagnitude();
        // Dividing by the squared length lets the normal have any length; one too short to define
        // a plane leaves v as it is.
        return sq < kEpsilon ? v : v - normal * (Dot(v, normal) / sq);
    }
    // The unsigned angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can push the cosine slightly past 1, where acos would give NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    // The angle in degrees from a to b around axis, negative when clockwise seen from the axis.
    static float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
        float angle = Angle(a, b);
        // From forward to right around up is +90, since their cross product points up. A cross
        // product that is zero or at right angles to the axis keeps the positive sign.
        return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
    }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation with its vector part in x, y, z and its scalar part in w; the default is no rotation.
// Rotating a vector and Inverse both assume unit length.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // The product applies q first and then this rotation, so the order of the factors matters.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        // Rotates with two cross products instead of building a matrix; the shortcut holds only
        // for a unit quaternion.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        // A quaternion stores half the angle: 180 degrees around up gives about (0, 1, 0, 0). A
        // positive angle around up turns forward towards right.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by z degrees around z, then x around x, then y around y.
    static Quaternion Euler(float ex, float ey, float ez) {
        // The rightmost factor acts first; eulerAngles undoes exactly this order, so the two must
        // change together.
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // The rotation whose forward axis is `forward` and whose up axis leans towards `up`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The inputs need not be unit length, as both are normalized first.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // t is clamped to 0 to 1, and the shorter way round is taken.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Returns `to` once the remaining angle is within maxDegrees, up to the rounding of the blend.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    // In degrees from 0 to 180; q and -q count as the same rotation.
    static float Angle(Quaternion a, Quaternion b);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Negating the vector part inverts only a unit quaternion; for other lengths the result would
    // also need dividing by the squared length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
};

// The default is opaque white, so multiplying by an unset colour would change nothing.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    constexpr bool operator==(const Color&) const = default;
    // Alpha is blended like the other channels, and t is not clamped.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

namespace Mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// An empty range gives 0 rather than a division by zero. The range may run downwards: from 10 to
// 0, the value 2.5 gives 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target when it is within reach, so repeated steps do not swing around
    // it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value but never drops below 1e-6: near 1000 it is about
    // 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// An angle in degrees brought into (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod leaves less than a full turn either way, so one correction is enough: from 350 to 10
    // gives -340, then 20. Exactly -180 becomes 180.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
}  // namespace Mathf

}  // namespace hm
