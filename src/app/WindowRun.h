#pragma once
class App;
// Plays the game in a window on real time until the player closes it (or after `quitAfterFrames`
// frames when that is above 0).
int RunWindow(App& app, int quitAfterFrames);
