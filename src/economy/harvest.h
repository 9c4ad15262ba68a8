#pragma once
// What trees and rocks share: each of their four hits plays the next wear stage,
// "<prefix>1" after the first hit to "<prefix>4" on the last.
namespace ch {
class Animator;
class SceneObject;
}  // namespace ch

// Plays the stage for `cutnum` hits left (3 down to 0); nothing for other counts.
void playHarvestStage(ch::Animator* animator, const char* prefix, int cutnum);

// Turns the solid collider the hero bumps into on or off (a felled tree or a broken rock is
// walked over until it grows back), and with it its see-through look; the trigger volume
// around it stays.
void setHarvestSolid(ch::SceneObject& object, bool on);
