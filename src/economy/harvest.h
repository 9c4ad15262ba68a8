#pragma once
// What trees and rocks share: each of their four hits plays the next wear stage,
// "<prefix>1" after the first hit to "<prefix>4" on the last.
namespace ch {
class Animator;
}

// Plays the stage for `cutnum` hits left (3 down to 0); nothing for other counts.
void playHarvestStage(ch::Animator* animator, const char* prefix, int cutnum);
