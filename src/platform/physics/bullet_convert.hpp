// Conversions between the game's vectors and Bullet's.
#pragma once

#include "platform/core/math.hpp"
#include "platform/physics/bullet.hpp"

namespace hm {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion constructor also takes w last, so the components pass straight through.
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// btTransform wants the rotation first, the reverse of this function's parameters.
inline btTransform ToBt(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

}  // namespace hm
