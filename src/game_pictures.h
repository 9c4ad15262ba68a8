#pragma once
// Registers the game's HUD pictures (icons, story cards) with the painter's table. Called by
// registerGameComponents, so every runtime that plays the kingdom draws them.
void registerGamePictures();
