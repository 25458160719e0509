#pragma once
// BoosterGrant: hands the active booster pack to the mission's player. It sits on the player's
// object; when that object first becomes active in a mission and the configuration store holds
// an active pack, the player gains the pack's health on top of his hit points (the maximum stays
// as it is) and the reserve ammunition of the rifles and the pistol he carries grows by the
// pack's rifle and pistol figures. The pack stays active for the rest of the run, so every
// mission started in it gets the bonus.
//
// Rifles are the assault rifles "ak47" and "m4"; the pistol is the "m1911". Only weapons the
// player owns count: an unowned weapon takes its ammunition from the pickup that gives it.
#include <array>
#include <string_view>
#include "engine/core/Behaviour.h"

class BoosterGrant : public engine::Behaviour {
public:
    static constexpr std::array<std::string_view, 2> kRifles = {"ak47", "m4"};
    static constexpr std::string_view kPistol = "m1911";

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
};
