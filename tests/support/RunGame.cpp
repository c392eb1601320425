/*
 * Starts programs through the shell and collects one of their output streams together with the
 * exit code. The public runners differ in the redirection they hand to the shared helper, which
 * decides the stream that reaches the pipe. PlayScript builds on them, passing a script in and a
 * dump out as files.
 */
#include "support/RunGame.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace {

// Runs `program` with the shell words `args` (in `folder` when given) and reads what `redirect`
// leaves on the pipe. A run that crashes leaves no core file.
GameRun Run(const std::string& program, const std::string& args, const std::string& folder,
            int timeoutSeconds, const char* redirect) {
    std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") +
                          "ulimit -c 0; SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy timeout -s KILL " +
                          std::to_string(timeoutSeconds) + " " + program + " " + args + redirect;
    GameRun r;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 512> buf{};
    // Lines longer than 511 characters arrive in pieces and are joined again here.
    while (p && fgets(buf.data(), int(buf.size()), p))
        r.stderrText += buf.data();
    int status = p ? pclose(p) : -1;
    // A failed popen leaves status at -1, which does not count as a normal exit, so the code is -1
    // as well.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

GameRun RunGame(const std::string& args, int timeoutSeconds) {
    return RunProgram(QUENZY_EXE, args, "", timeoutSeconds);
}

GameRun RunProgram(const std::string& program, const std::string& args, const std::string& folder,
                   int timeoutSeconds) {
    // The order matters: stderr is pointed at the pipe first, then stdout alone is sent away.
    // Reversed, both would be lost.
    return Run(program, args, folder, timeoutSeconds, " 2>&1 1>/dev/null");
}

std::string GameOutput(const std::string& args, int timeoutSeconds) {
    // Here the pipe carries standard output, so the field named stderrText holds that text.
    return Run(QUENZY_EXE, args, "", timeoutSeconds, " 2>/dev/null").stderrText;
}

// Counts newline characters, so an unfinished last line is left out: "a\nb" gives 1.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string PlayScript(const std::string& dataDir, const std::string& scriptJson, const std::string& workDir,
                       GameRun* run) {
    const std::string script = workDir + "/play.json", dump = workDir + "/dump.json";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(script, std::ios::binary) << scriptJson;
    // Removes an earlier dump, which could otherwise be read as the result of this run.
    std::remove(dump.c_str());
    GameRun r = RunGame("--data-dir " + dataDir + " --clock 2026-12-22T10:00:00 --script " + script +
                        " --dump " + dump);
    if (run) *run = r;
    return r.exitCode == 0 ? ReadFileText(dump) : std::string();
}
