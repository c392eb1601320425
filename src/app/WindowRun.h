#pragma once
#include <string>

class App;
// Plays the game in a window on real time until the player closes it (or after `quitAfterFrames`
// frames when that is above 0).
int RunWindow(App& app, int quitAfterFrames);
// Plays the game in a window on the virtual clock, paced to real time, and records the play as a
// script into `path` when the window closes. The app must have been made with a set clock.
// False, with a line on stderr, when the recording cannot be written.
bool RecordWindow(App& app, const std::string& path);
