// orvalen-sim: the virtual repeater as a process. The first line of its output
// is the port to open; it answers until SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "sim/option_text.h"
#include "sim/settings_file.h"
#include "sim/virtual_repeater.h"
#include "version/version_text.h"

namespace {

// Holds the command line as typed. Versions, product and firmware kind stay text until BuildDevice
// reads them, so the range checks and the wording of their errors are in one place.
struct Options {
    bool boot = false;
    std::string appVersion = "2.5";
    std::string bootVersion = "1.3";
    std::string product = "0xC1";
    // Empty means no override.
    std::string firmwareKind;
    uint32_t restartMs = 300;
    uint32_t pace = 0;
    std::string settingsFile;
    std::vector<std::string> faults;
    bool noPublish = false;
    std::string name;
    std::optional<double> unplugAfterS; // none: never by the clock
    // Counted from the moment the adapter is pulled out, whether the clock or SIGUSR1 did it.
    std::optional<double> replugAfterS;
};

// Binds each option to a field of o by reference, so o must outlive the parsing. The values
// already in o are the defaults, and capture_default_str copies them into the help text at this
// point.
void DefineOptions(CLI::App& app, Options& o)
{
    app.add_flag("--boot", o.boot, "Start in the boot firmware instead of the application firmware");
    app.add_option("--app-version", o.appVersion, "Application firmware version MAJOR.MINOR")
        ->type_name("MAJOR.MINOR")
        ->capture_default_str();
    app.add_option("--boot-version", o.bootVersion, "Boot firmware version MAJOR.MINOR")
        ->type_name("MAJOR.MINOR")->capture_default_str();
    app.add_option("--product", o.product, "Product code reported by identification (0xC1 is this repeater)")
        ->type_name("BYTE")
        ->capture_default_str();
    app.add_option("--firmware-kind", o.firmwareKind,
                   "Report this firmware-kind byte in identification instead of 0xA1/0xB1")
        ->type_name("BYTE");
    app.add_option("--restart-ms", o.restartMs, "Silent time while switching between the firmwares")
        ->type_name("MS")
        ->capture_default_str();
    app.add_option("--pace", o.pace, "Pace both directions at this bit rate (10 bit times a byte); 0 = no pacing")
        ->type_name("BAUD")
        ->capture_default_str();
    app.add_option("--settings-file", o.settingsFile,
                   "Load the settings block from FILE at start and save it there after every write")
        ->type_name("FILE");
    // The kinds and the byte limit are taken from the parser's own list and constant, so the help
    // follows when either changes.
    app.add_option("--fault", o.faults,
                   "Fault on demand, repeatable: FN[/SUB]:KIND[:count[:skip[:param]]]; KIND is one of " +
                       sim::FaultKindNames() +
                       "; count 0 = every matching request; param: late = delay ms, refuse = status byte, "
                       "short = bytes cut, extra/noise = byte count (at most " +
                       std::to_string(sim::kMaxFaultByteCount) + "), altered = data byte inverted (0 = first); "
                       "FN and SUB in C notation, e.g. 0x15/0x40:bad-crc:1:3")
        ->type_name("RULE");
    app.add_flag("--no-publish", o.noPublish, "Do not publish the port for the desktop program's port list");
    app.add_option("--name", o.name, "Name added to the published link (<pid>-<name>)")->type_name("NAME");
    app.add_option("--unplug-after", o.unplugAfterS,
                   "Pull the virtual adapter out S seconds after start: the port goes away as a removed USB "
                   "adapter's does (SIGUSR1 also pulls it out, or plugs it back in)")
        ->type_name("S");
    app.add_option("--replug-after", o.replugAfterS,
                   "Plug it back in S seconds after it was pulled out: a new port, published under the same name")
        ->type_name("S");
}

// Turns the option texts into a device configuration. On the first bad value it sets error and
// returns false, leaving device partly filled, so the caller must not use it then.
bool BuildDevice(const Options& o, sim::DeviceConfig& device, std::string& error)
{
    device.startIn = o.boot ? sim::Firmware::Boot : sim::Firmware::Application;
    device.restartMs = o.restartMs;
    if (!sim::ParseVersion(o.appVersion, device.appMajor, device.appMinor)) {
        error = "--app-version wants MAJOR.MINOR, each 0..255";
        return false;
    }
    if (!sim::ParseVersion(o.bootVersion, device.bootMajor, device.bootMinor)) {
        error = "--boot-version wants MAJOR.MINOR, each 0..255";
        return false;
    }
    const std::optional<uint32_t> product = sim::ParseNumber(o.product, 0xFF);
    if (!product) {
        error = "--product wants a byte value such as 0xC1";
        return false;
    }
    for (const auto& [name, seconds] :
         {std::pair{"--unplug-after", o.unplugAfterS}, {"--replug-after", o.replugAfterS}}) {
        // Written as a negated comparison so that NaN is refused too; a plain "less than 0" would
        // let it through. An option that was not given is skipped.
        if (seconds && !(*seconds >= 0)) {
            error = std::string(name) + " wants seconds, 0 or more";
            return false;
        }
    }
    device.productCode = static_cast<uint8_t>(*product);
    if (o.firmwareKind.empty())
        return true;
    const std::optional<uint32_t> kind = sim::ParseNumber(o.firmwareKind, 0xFF);
    if (!kind) {
        error = "--firmware-kind wants a byte value such as 0xA1";
        return false;
    }
    // Set only when the option was given; otherwise the configuration's own default stays in
    // force.
    device.firmwareKindOverride = static_cast<int>(*kind);
    return true;
}

// Stops at the first rule that does not parse. Rules before it are already injected by then, which
// does no harm because main exits on false without starting the repeater.
bool AddFaults(const Options& o, sim::VirtualRepeater& repeater, std::string& error)
{
    for (const std::string& text : o.faults) {
        const std::optional<sim::FaultRule> rule = sim::ParseFaultRule(text);
        if (!rule) {
            error = "--fault '" + text + "' does not read as FN[/SUB]:KIND[:count[:skip[:param]]] (extra/noise: at most " +
                    std::to_string(sim::kMaxFaultByteCount) + " bytes)";
            return false;
        }
        repeater.InjectFault(*rule);
    }
    return true;
}

// Loads the stored settings into the model, then arranges for later writes to be saved. A file
// that does not exist yet is no error: the model keeps its defaults and the first settings write
// saves to that path.
void UseSettingsFile(const std::string& path, sim::VirtualRepeater& repeater)
{
    if (path.empty())
        return;
    if (std::filesystem::exists(path)) {
        const std::optional<SettingsBlock> block = sim::LoadSettingsFile(path);
        if (!block) {
            std::cerr << "orvalen-sim: " << path << " does not hold seven settings words; using the defaults\n";
            // Leaves before the save callback is installed, so a file with some other content is
            // not overwritten; settings written in this run are then not kept.
            return;
        }
        repeater.WithModel([&](sim::RepeaterModel& model) { model.SetSettings(*block); });
    }
    // The path is captured by value because the callback is called after this function has
    // returned.
    repeater.OnSettingsWritten([path](const SettingsBlock& block) {
        if (!sim::SaveSettingsFile(path, block))
            std::cerr << "orvalen-sim: could not save the settings to " << path << "\n";
    });
}

using Clock = std::chrono::steady_clock;

// Adds seconds to a time point, fractions included: 1.5 gives a point one and a half seconds
// later. No seconds give no time point, which WaitForEnd treats as never.
std::optional<Clock::time_point> After(Clock::time_point from, std::optional<double> seconds)
{
    if (!seconds)
        return std::nullopt;
    return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
}

void Unplug(sim::VirtualRepeater& repeater)
{
    repeater.Unplug();
    std::cerr << "orvalen-sim: unplugged; the port is gone" << std::endl;
}

void Replug(sim::VirtualRepeater& repeater)
{
    if (!repeater.Replug()) {
        std::cerr << "orvalen-sim: could not create a pseudo-terminal to plug back in" << std::endl;
        return;
    }
    // The new port on its own line, as at start, for scripts that follow it.
    std::cout << repeater.PortPath() << std::endl;
    std::cerr << "orvalen-sim: plugged back in on " << repeater.PortPath() << std::endl;
}

// Waits for SIGINT or SIGTERM, or until the line was hung up by a fault,
// pulling the adapter out and plugging it back by the clock or on SIGUSR1 on
// the way; the signals are blocked in every thread so only this wait takes
// them.
void WaitForEnd(const sigset_t& signals, sim::VirtualRepeater& repeater, const Options& o)
{
    // The delay runs from the start of this wait, when the port path has already been printed.
    std::optional<Clock::time_point> unplugAt = After(Clock::now(), o.unplugAfterS);
    std::optional<Clock::time_point> replugAt;
    // 50 ms, the longest one wait lasts, and so roughly how late a hang-up or a due time is
    // noticed.
    const timespec check{0, 50'000'000};
    while (!repeater.HungUp()) {
        // On a time-out this returns -1, which equals none of the signals, and the loop goes on to
        // the clock checks.
        const int signal = sigtimedwait(&signals, nullptr, &check);
        if (signal == SIGINT || signal == SIGTERM)
            return;
        // SIGUSR1 acts at once in either state: it pulls a plugged adapter out and plugs a pulled
        // one back in.
        const bool toggle = signal == SIGUSR1;
        if (repeater.Plugged() && (toggle || (unplugAt && Clock::now() >= *unplugAt))) {
            // The timed unplugging happens at most once. With 5 s to unplug and 2 s to replug, the
            // port goes at 5 s, returns at about 7 s and then stays. A SIGUSR1 at 3 s uses up the
            // 5 s deadline as well.
            unplugAt.reset();
            Unplug(repeater);
            replugAt = After(Clock::now(), o.replugAfterS);
        } else if (!repeater.Plugged() && (toggle || (replugAt && Clock::now() >= *replugAt))) {
            // Cleared before the attempt, so a replug by signal cancels the timed one, and a
            // failed replug is tried again only on another SIGUSR1.
            replugAt.reset();
            Replug(repeater);
        }
    }
    // Reached only when the loop ends by a hang-up; SIGINT and SIGTERM return without this
    // message. The exit code is 0 either way.
    std::cerr << "orvalen-sim: the line was hung up\n";
}

} // namespace

// Exit code 2 stands for an option value that BuildDevice or AddFaults refused, 1 for a port that
// could not be created.
int main(int argc, char** argv)
{
    CLI::App app{"orvalen-sim: a virtual two-channel CAN repeater on a pseudo-terminal.\n"
                 "Prints the port path as the first line, then answers until SIGINT or SIGTERM.\n"
                 "Pulled out and plugged back in (--unplug-after, --replug-after, SIGUSR1), it prints each new port "
                 "path on a line of its own."};
    app.set_version_flag("--version", orvalen::VersionText("orvalen-sim"), "Print the version and exit");
    Options options;
    DefineOptions(app, options);
    // Returns from main by itself after --help, --version or a parse error, with the exit code
    // CLI11 chooses.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    sim::DeviceConfig device;
    if (!BuildDevice(options, device, error)) {
        std::cerr << "orvalen-sim: " << error << "\n";
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    // Has to come before the repeater exists: new threads inherit the signal mask of the thread
    // that creates them. A thread with SIGTERM unblocked could receive it, and the default action
    // would end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sim::HostOptions host;
    host.pacingBitRate = options.pace;
    host.publish = !options.noPublish;
    host.publishName = options.name;
    sim::VirtualRepeater repeater(device, host);
    // Faults and stored settings go in before Start, so the very first request already meets them.
    if (!AddFaults(options, repeater, error)) {
        std::cerr << "orvalen-sim: " << error << "\n";
        return 2;
    }
    UseSettingsFile(options.settingsFile, repeater);
    if (!repeater.Start()) {
        std::cerr << "orvalen-sim: could not create a pseudo-terminal\n";
        return 1;
    }
    // std::endl flushes, so a script reading through a pipe gets the path at once and not when the
    // buffer fills.
    std::cout << repeater.PortPath() << std::endl;
    // Only a warning: the port still works for anyone who opens it by the printed path.
    if (host.publish && repeater.PublishedLink().empty())
        std::cerr << "orvalen-sim: the port could not be published\n";

    WaitForEnd(signals, repeater, options);
    repeater.Stop();
    return 0;
}
