// Provisioning in parallel: orvalenctl provision with the largest image and a
// settings file, first against one orvalen-sim process, then against four,
// each paced at the link's 115200 bit/s. Each port has its own line, so four
// should take about as long as one; the run reports both wall-clock times
// and their ratio against the 1.1 allowed. `provision_bench [rounds]` repeats
// both runs (1 by default) and takes the fastest of each.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts simulators and orvalenctl as child processes and times each orvalenctl run from spawn to
// exit. main writes the image and settings to a temporary folder, then has Provision run the tool
// for one unit and for four. Each SimProcess owns its child and holds the port text that Provision
// turns into a --port argument; the simulators must be up before the clock starts. A failed start
// travels upward as pid -1, an empty port or a Run with ok false.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kImageLength = 239616;
constexpr double kAllowedRatio = 1.1;
constexpr const char* kSettingsJson =
    "{\"userBps\":[0,0,0,0,0,2147805210],\"txMailboxCount\":3,\"txTimeoutMs\":200,\"rxBufferCount\":50,"
    "\"useDifferentBps\":1,\"can1BpsIndex\":15}";

// args is taken by value because argv points into its strings, which must live until posix_spawn
// returns. args[0] has to be a path, as posix_spawn does not search PATH. Returns -1 when the
// start fails.
pid_t Spawn(std::vector<std::string> args, int stdoutFd)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off on the copy, so a descriptor opened with O_CLOEXEC still
    // serves as the child's stdout.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// One orvalen-sim process, paced; its port is the first line it prints.
class SimProcess {
public:
    SimProcess()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        // With the parent's write end closed below, a child that exits without printing yields end
        // of file rather than a full 5 s wait.
        pid_ = Spawn({ORVALEN_SIM, "--pace", "115200", "--no-publish"}, fds[1]);
        ::close(fds[1]);
        char c = 0;
        pollfd wait{fds[0], POLLIN, 0};
        while (::poll(&wait, 1, 5000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            port_ += c;
        ::close(fds[0]);
    }
    ~SimProcess()
    {
        // kill with pid -1 would signal every process this user may signal, so a failed start must
        // be skipped. waitpid then reaps the child.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would signal and reap the same pid twice. This rules out moving too, so Provision
    // holds these objects through unique_ptr.
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& Port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::string port_;
};

struct Run {
    bool ok = false;
    double seconds = 0;
};

// For two units the command line reads orvalenctl --port A --port B provision --image and so on:
// one process serves both ports. The simulators stop when sims goes out of scope, on the early
// return too.
Run Provision(size_t units, const std::string& image, const std::string& settings, const std::string& report)
{
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::vector<std::string> args{ORVALENCTL};
    for (size_t unit = 0; unit < units; ++unit) {
        sims.push_back(std::make_unique<SimProcess>());
        if (sims.back()->Port().empty())
            return {};
        args.insert(args.end(), {"--port", sims.back()->Port()});
    }
    args.insert(args.end(), {"provision", "--image", image, "--settings", settings, "--report", report});
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, quiet);
    int status = -1;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // WEXITSTATUS has meaning only after WIFEXITED, so a tool ended by a signal counts as failed.
    run.ok = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::close(quiet);
    return run;
}

std::string WriteFile(const fs::path& path, const std::vector<char>& bytes)
{
    // The temporary stream closes at the end of this statement, before the path is handed out.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::vector<char> LargestImage()
{
    std::vector<char> image(kImageLength);
    // The fixed seed gives the same image on every run.
    std::mt19937 noise(42);
    for (char& byte : image)
        byte = static_cast<char>(noise());
    // Stack pointer 0x20005000, reset handler 0x08004101 (Thumb) inside the image.
    const char vectors[8] = {0x00, 0x50, 0x00, 0x20, 0x01, 0x41, 0x00, 0x08};
    std::copy_n(vectors, 8, image.begin());
    return image;
}

double Load()
{
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const fs::path folder = fs::temp_directory_path() / ("provision-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string image = WriteFile(folder / "app.bin", LargestImage());
    // The braces build the vector from a pointer range, which leaves out the terminating null.
    const std::string settings =
        WriteFile(folder / "line.json", {kSettingsJson, kSettingsJson + std::strlen(kSettingsJson)});
    const std::string report = (folder / "line.jsonl").string();

    std::printf("provisioning with a %u-byte image and a settings file, orvalen-sim paced at 115200 bit/s\n",
                kImageLength);
    std::printf("load average before: %.2f on %ld cores\n", Load(), ::sysconf(_SC_NPROCESSORS_ONLN));
    double one = 0, four = 0;
    for (int round = 0; round < rounds; ++round) {
        const Run single = Provision(1, image, settings, report);
        const Run parallel = Provision(4, image, settings, report);
        if (!single.ok || !parallel.ok) {
            std::fprintf(stderr, "a provisioning run failed; see %s\n", report.c_str());
            return 1;
        }
        std::printf("round %d: one repeater %.2f s, four repeaters %.2f s\n", round + 1, single.seconds,
                    parallel.seconds);
        // Round 0 seeds the minimum; against the initial 0, std::min would stay at 0.
        one = round == 0 ? single.seconds : std::min(one, single.seconds);
        four = round == 0 ? parallel.seconds : std::min(four, parallel.seconds);
    }
    // With 30.0 s and 31.5 s the ratio is 1.05 and the exit code 0; with 33.6 s it is 1.12, OVER,
    // and the exit code 1.
    const double ratio = four / one;
    std::printf("one repeater:   %.2f s\nfour repeaters: %.2f s\nratio:          %.3f (allowed %.2f): %s\n", one,
                four, ratio, kAllowedRatio, ratio <= kAllowedRatio ? "within" : "OVER");
    std::printf("load average after: %.2f\n", Load());
    fs::remove_all(folder);
    return ratio <= kAllowedRatio ? 0 : 1;
}
