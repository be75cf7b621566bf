#pragma once
// Told by an entity when its model's animation has played to its end (made by the weapon that
// lays mines). The entity that holds one owns it.

class AnimationCallback {
public:
    AnimationCallback() = default;
    AnimationCallback(const AnimationCallback&) = delete;
    AnimationCallback& operator=(const AnimationCallback&) = delete;
    virtual ~AnimationCallback() = default;

    virtual void arm() = 0;
    virtual bool isArmed() const = 0;
    virtual void fire() = 0;
};
