#pragma once
// Runs the game binary as a player or a script would start it, and reads what it said.

#include <string>

struct GameRun {
    int exitCode = -1; // -1 when it did not exit normally
    std::string stderrText;
};

// Runs the game with `args` (shell words) on the dummy video and audio drivers, its standard
// output thrown away; gives up after `timeoutSeconds` (exit code 124).
GameRun RunGame(const std::string& args, int timeoutSeconds = 120);

// Number of lines in `text`.
int Lines(const std::string& text);
