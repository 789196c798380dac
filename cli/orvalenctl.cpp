/*
 * Takes the command line from raw arguments to an exit status. RunCommandLine declares the global
 * options, lets each entry of kVerbs add its subcommand and parses; parsing leaves the selected
 * run in `chosen`, which is called once port and trace are set up. CLI11 writes into the context
 * and local variables by reference, so they must outlive the parse. A parse error gets spelling
 * suggestions and, with --json, an error object. All this runs inside RunCatchingStrays, which is
 * told about --json from the raw arguments because nothing has been parsed at that point.
 */
#include "cli/orvalenctl.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argument_order.h"
#include "cli/exit_codes.h"
#include "cli/frame_trace.h"
#include "cli/json_outcome.h"
#include "cli/nearest_word.h"
#include "cli/stray_failure.h"
#include "cli/system_examples.h"
#include "cli/verbs.h"
#include "version/version_text.h"

namespace orvalenctl {

namespace {

// The numbers are written out in this text, so a change to an exit status has to be made here as
// well.
constexpr const char* kExitStatusHelp =
    "Exit status: 0 success; 1 the port could not be opened; 2 bad usage, argument or input file (nothing sent);\n"
    "3 no answer; 4 damaged or incomplete answer; 5 answer from another address or command;\n"
    "6 the repeater refused, or the device is not this repeater;\n"
    "7 the system refused a thread, or the run stopped on an unexpected failure;\n"
    "8 the port went away (adapter pulled out); 130 stopped by Ctrl+C.\n"
    "With several ports (flash, provision): 0 when every port succeeded, else the highest status among them.\n"
    "settings diff: 0 when the repeater holds the file's settings, 1 when it does not.\n"
    "With --json every run prints one JSON object on stdout (one per line for status --watch and several ports):\n"
    "\"ok\", \"exitCode\", on failure \"error\":{\"kind\",\"message\"}, then the command's own fields.";

// Whether --json is among the arguments, before or after the verb; for a
// command line CLI11 could not take apart. Arguments after "--" are values.
bool JsonAsked(int argc, const char* const* argv)
{
    // The min skips the program name yet keeps the range empty when argc is 0. Comparing with a
    // string_view compares the characters, where two char pointers would compare as addresses. In
    // "image-info -- --json" the search ends at "--" and the answer is false.
    const auto end = std::find(argv + std::min(argc, 1), argv + argc, std::string_view("--"));
    return std::find(argv + std::min(argc, 1), end, std::string_view("--json")) != end;
}

// The subcommands the command line chose, the tool first, e.g. tool,
// settings, write.
std::vector<CLI::App*> ChosenChain(CLI::App& app)
{
    std::vector<CLI::App*> chain{&app};
    // Without a filter get_subcommands() lists the parsed subcommands only, so the walk follows
    // what was typed and stops at the deepest one.
    while (!chain.back()->get_subcommands().empty())
        chain.push_back(chain.back()->get_subcommands().front());
    return chain;
}

// Every name of the options along `chain`: "-p", "--port", "--json", ...
std::vector<std::string> OptionNames(const std::vector<CLI::App*>& chain)
{
    std::vector<std::string> names;
    for (const CLI::App* app : chain) {
        for (const CLI::Option* option : app->get_options()) {
            // With its second argument true, get_name joins an option's names by commas, as in
            // "-p,--port", hence the split.
            std::istringstream all(option->get_name(false, true));
            for (std::string name; std::getline(all, name, ',');)
                names.push_back(name);
        }
    }
    return names;
}

// "Unknown 'stauts': did you mean 'status'?", a line for each argument that
// was not expected and is close to a command or option that fits there.
std::string Suggestions(CLI::App& app)
{
    const std::vector<CLI::App*> chain = ChosenChain(app);
    std::vector<std::string> verbs;
    // The filter that accepts everything makes CLI11 list the declared subcommands instead of the
    // parsed ones. Those of the last command in the chain are used, since a mistyped word after
    // "settings" can only be meant as one of its subcommands.
    for (const CLI::App* verb : chain.back()->get_subcommands([](CLI::App*) { return true; }))
        verbs.push_back(verb->get_name());
    const std::vector<std::string> options = OptionNames(chain);
    std::string lines;
    for (const std::string& extra : app.remaining(true)) {
        const bool isOption = extra.starts_with('-');
        // A value joined by "=" would count as edits, so "--prot=/dev/ttyUSB0" is compared as
        // "--prot".
        const std::string typed = isOption ? extra.substr(0, extra.find('=')) : extra;
        std::vector<std::string> words = isOption ? options : verbs;
        // The word itself is no advice: it was right, only not here.
        std::erase(words, typed);
        const std::string nearest = NearestWord(typed, words);
        if (!nearest.empty())
            lines += "Unknown '" + typed + "': did you mean '" + nearest + "'?\n";
    }
    return lines;
}

// CLI11's own report of a parse error (or the help and version it prints),
// with --json the usage error object as well.
int ReportParseError(CLI::App& app, const CLI::ParseError& error, CliContext& context, int argc,
                     const char* const* argv)
{
    // Catches the error text so it can be extended before it is shown; help and version go
    // straight to context.out and end with 0.
    std::ostringstream said;
    if (app.exit(error, context.out, said) == 0) {
        context.err << said.str();
        return kExitOk;
    }
    // CLI11 can throw before it has stored the flag, so the arguments themselves are searched.
    context.json = JsonAsked(argc, argv);
    std::string message = said.str();
    // Suggestions go in after the first line, ahead of CLI11's hint about help. Should there be no
    // line end, npos + 1 wraps to 0 and they come first.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr)
        message.insert(message.find('\n') + 1, Suggestions(app));
    // ReportFailure adds the line end itself, and the JSON message should not carry one.
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return ReportFailure(context, ErrorKind::Usage, message);
}

int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
                   bool errIsTerminal)
{
    CLI::App app{"Configure and monitor the Orvalen CAN repeater over its serial line.", "orvalenctl"};
    app.footer(kExitStatusHelp);
    app.set_version_flag("--version", orvalen::VersionText("orvalenctl"), "print the version and exit");
    // Not required here: CLI11 would then report a mistyped verb as a missing one.
    app.require_subcommand(0, 1);
    // Lets a global option stand after the verb, as in "identify --port P". Subcommands inherit
    // this setting when they are created, so it must come before the verbs are registered.
    app.fallthrough();

    CliContext context{{}, false, out, err, in, {}, errIsTerminal};
    // One value per --port, so "--port P identify" never takes the verb for a port.
    app.add_option("-p,--port", context.portPaths,
                   ForThisSystem("serial port of the repeater, e.g. /dev/ttyUSB0; default $ORVALEN_PORT, else 'auto': "
                                 "ask every listed port and use the one repeater that answers. flash and provision "
                                 "take it more than once, and with 'auto' work on every repeater that answers"))
        ->allow_extra_args(false)
        ->type_name("PATH")
        ->envname("ORVALEN_PORT");
    app.add_flag("--json", context.json,
                 "print the result, or the error, as one JSON object with \"ok\" and \"exitCode\"");
    std::string tracePath;
    app.add_option("--trace", tracePath,
                   "write every frame sent and received to FILE, with times in ms and how each answer was judged")
        ->type_name("FILE");

    VerbRun chosen;
    for (VerbRegistration registerVerb : kVerbs)
        registerVerb(app, chosen);

    std::vector<std::string> args =
        VerbOptionsBehindVerb(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    // These pointers lead into the strings of `args`, which must stay unchanged until parsing and
    // error reporting are done. The fixed name stands in when argc is 0, because CLI11 takes the
    // first entry as the program's name.
    std::vector<const char*> ordered{argc > 0 ? argv[0] : "orvalenctl"};
    for (const std::string& arg : args)
        ordered.push_back(arg.c_str());
    const int orderedCount = static_cast<int>(ordered.size());
    try {
        app.parse(orderedCount, ordered.data());
    } catch (const CLI::ParseError& error) {
        return ReportParseError(app, error, context, orderedCount, ordered.data());
    }
    // Since no subcommand is required above, a line with options alone parses well and ends up
    // here.
    if (!chosen)
        return ReportFailure(context, ErrorKind::Usage, "No command given. Run with --help for the list of commands.");
    // Verbs for a single port read portPath; with several ports it is left unset and portPaths
    // holds them.
    if (context.portPaths.size() == 1)
        context.portPath = context.portPaths.front();
    // The context holds a plain pointer to this object, so the run must be done with it before
    // this function returns. It is opened ahead of the run so that an unwritable file stops
    // everything before a frame is sent.
    FrameTrace trace;
    if (!tracePath.empty()) {
        if (std::string why; !trace.Open(tracePath, why))
            return ReportFailure(context, ErrorKind::File,
                                 "Cannot write the trace file " + tracePath + ": " + why + ". Nothing was sent.");
        context.trace = &trace;
    }
    const int status = chosen(context);
    if (context.trace == nullptr || trace.Problem().empty())
        return status;
    if (!trace.Told())
        context.err << trace.Problem() << ".\n";
    // A failed run keeps its own status, as the more telling one: 3 stays 3, while a success whose
    // trace is incomplete becomes 2.
    return status == kExitOk ? ExitStatusOfKind(ErrorKind::File) : status;
}

} // namespace

// Supplies std::cin; the overload below takes the input stream as a parameter, so a caller can
// feed it from elsewhere.
int RunOrvalenctl(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    return RunOrvalenctl(argc, argv, std::cin, out, err, errIsTerminal);
}

int RunOrvalenctl(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
                  bool errIsTerminal)
{
    return RunCatchingStrays(JsonAsked(argc, argv), out, err,
                             [&] { return RunCommandLine(argc, argv, in, out, err, errIsTerminal); });
}

} // namespace orvalenctl
