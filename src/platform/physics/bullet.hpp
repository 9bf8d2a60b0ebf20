// The Bullet headers, included as system headers so their warnings stay out of our build.
// Only src/platform/physics (and benchmarks that measure Bullet itself) include this.
#pragma once
#pragma GCC system_header

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
