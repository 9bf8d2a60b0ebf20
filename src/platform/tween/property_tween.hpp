// A tween of one value read and written through a getter and a setter, bound to the
// object that owns the value: once that object is destroyed the tween ends silently and
// the getter and setter are never called again. Moves, scales, colours and fills are all
// property tweens.
#pragma once

#include <functional>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/tween/tween_core.hpp"

namespace hm {

// True while the object exists and no destruction of it has been asked for.
bool IsTweenTargetLive(const RefBase& target);

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
inline Color LerpUnclamped(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <class V>
class PropertyTween final : public TweenCore {
public:
    PropertyTween(const Object& owner, std::function<V()> get, std::function<void(V)> set, V endOrOffset)
        : get_(std::move(get)), set_(std::move(set)), endOrOffset_(endOrOffset) {
        owner_.SetObject(const_cast<Object*>(&owner));
    }

    bool Targets(const Object* object) const override {
        return owner_.GetObject() == object || TweenCore::Targets(object);
    }

protected:
    void Begin() override {
        if (!TargetAlive()) return;
        start_ = get_();
        end_ = relative ? start_ + endOrOffset_ : endOrOffset_;
    }
    void Render(float position) override {
        if (!TargetAlive()) return;
        float t = duration > 0 ? position / duration : 1.0f;
        set_(LerpUnclamped(start_, end_, EaseValue(ease, t)));
    }
    bool TargetAlive() const override { return IsTweenTargetLive(owner_); }

private:
    RefBase owner_;
    std::function<V()> get_;
    std::function<void(V)> set_;
    V endOrOffset_;
    V start_{};
    V end_{};
};

}  // namespace hm
