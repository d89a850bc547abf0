// Process start to play-ready: starts the game as a player would (`orbeat --play stage:40`, the longest
// song) and times from the fork to its "ready" line (--exit-when-ready: the path built and the song loaded,
// before the lead-in), headless and with a window, interleaved runs, medians. Run it under xvfb-run for the
// window; without a display SDL's offscreen driver stands in. Several programs given as ORBEAT,ORBEAT2,...
// (a build before a change and one after) run interleaved too, so that they meet the same load.
//   bench_startup [ORBEAT[,ORBEAT...]] [RUNS] [TRACK]   (ORBEAT defaults to ../src/orbeat next to this program)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from fork to the child's "ready" line, or nothing when it exited without one.
std::optional<double> TimeToReady(const std::string& orbeat, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        // What the game says on standard error (no sound device, and so on) is not the bench's figures.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv{const_cast<char*>(orbeat.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(orbeat.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::optional<double> seconds;
    std::string said;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<size_t>(got));
        if (!seconds && said.find("ready\n") != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    std::vector<std::string> programs;
    if (argc > 1) {
        std::string list = argv[1];
        for (size_t from = 0; from <= list.size();) {
            const size_t comma = std::min(list.find(',', from), list.size());
            if (comma > from) programs.push_back(list.substr(from, comma - from));
            from = comma + 1;
        }
    }
    if (programs.empty()) programs.push_back((self.parent_path().parent_path() / "src" / "orbeat").string());
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::string track = argc > 3 ? argv[3] : "stage:40";
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("orbeat-bench-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> common{"--play", track, "--autoplay", "--exit-when-ready",
                                          "--data-dir", data.string(), "--app-data-dir", data.string()};
    struct Mode {
        std::string program;
        const char* name;
        std::vector<std::string> extra;
        std::vector<double> seconds;
        int failed = 0;
    };
    std::vector<Mode> modes;
    for (const std::string& program : programs) {
        modes.push_back({program, "headless", {"--headless"}, {}});
        modes.push_back({program, "windowed 1280x720", {"--window", "1280x720"}, {}});
    }
    std::printf("process start to play-ready of %s, %d runs each, interleaved (%s)\n", track.c_str(), runs,
                std::getenv("DISPLAY") ? "display" : "no display: SDL's offscreen driver");
    for (int run = 0; run < runs; ++run) {
        for (Mode& mode : modes) {
            std::vector<std::string> arguments = common;
            arguments.insert(arguments.end(), mode.extra.begin(), mode.extra.end());
            if (const auto s = TimeToReady(mode.program, arguments)) mode.seconds.push_back(*s);
            else ++mode.failed;
        }
    }
    std::filesystem::remove_all(data);
    int code = 0;
    for (const Mode& mode : modes) {
        if (programs.size() > 1 && mode.extra == modes.front().extra) std::printf("%s\n", mode.program.c_str());
        if (mode.seconds.empty()) {
            std::printf("  %-18s never ready (%d runs failed)\n", mode.name, mode.failed);
            code = 1;
            continue;
        }
        const auto [low, high] = std::minmax_element(mode.seconds.begin(), mode.seconds.end());
        std::printf("  %-18s median %6.1f ms  (min %6.1f, max %6.1f)%s\n", mode.name, Median(mode.seconds) * 1000.0,
                    *low * 1000.0, *high * 1000.0, mode.failed ? "  some runs never ready" : "");
    }
    return code;
}
