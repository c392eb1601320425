#pragma once
// Runs the game binary as a player or a script would start it, and reads what it said.

#include <string>

struct GameRun {
    int exitCode = -1; // -1 when it did not exit normally
    std::string stderrText;
};

// Runs the game with `args` (shell words) on the dummy video and audio drivers, its standard
// output thrown away; gives up after `timeoutSeconds` (exit code 124). A run that crashes leaves
// no core file.
GameRun RunGame(const std::string& args, int timeoutSeconds = 120);
// The same for any program (an installed copy of the game, cmake), run in `folder` when given.
GameRun RunProgram(const std::string& program, const std::string& args, const std::string& folder = "",
                   int timeoutSeconds = 120);

// Runs the game with `args` like RunGame and gives what it printed on its standard output.
std::string GameOutput(const std::string& args, int timeoutSeconds = 120);

// Number of lines in `text`.
int Lines(const std::string& text);

// The whole file as bytes; empty when it can't be read.
std::string ReadFileText(const std::string& path);

// Plays `scriptJson` headless on `dataDir` from 2026-12-22T10:00:00, the script and the dump kept
// in `workDir`. Returns the dump's text; empty when the run failed (`run`, when given, says how).
std::string PlayScript(const std::string& dataDir, const std::string& scriptJson, const std::string& workDir,
                       GameRun* run = nullptr);
