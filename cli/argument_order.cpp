#include "cli/argument_order.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace orvalenctl {

namespace {

// The subcommand of `parent` named `word`, or none.
const CLI::App* SubcommandNamed(const CLI::App& parent, const std::string& word)
{
    for (const CLI::App* verb : parent.get_subcommands([](const CLI::App*) { return true; })) {
        if (verb->check_name(word))
            return verb;
    }
    return nullptr;
}

// "--image=x.bin" names "--image".
std::string OptionName(const std::string& arg)
{
    return arg.substr(0, arg.find('='));
}

// The option `arg` names among `owner`'s, or none.
const CLI::Option* OptionOf(const CLI::App& owner, const std::string& arg)
{
    if (arg.size() < 2 || arg.front() != '-' || arg == "--")
        return nullptr;
    return owner.get_option_no_throw(OptionName(arg));
}

// How many arguments after `arg` are its value: one for an option that takes
// a value and was not given it with "=".
size_t ValueCount(const CLI::Option& option, const std::string& arg)
{
    // A flag expects no value.
    return option.get_expected_max() > 0 && arg.find('=') == std::string::npos ? 1 : 0;
}

} // namespace

std::vector<std::string> VerbOptionsBehindVerb(const CLI::App& app, const std::vector<std::string>& args)
{
    // Find the verb, stepping over the tool's own options and their values.
    size_t verbAt = 0;
    const CLI::App* verb = nullptr;
    while (verbAt < args.size() && args[verbAt] != "--") {
        if ((verb = SubcommandNamed(app, args[verbAt])) != nullptr)
            break;
        const CLI::Option* own = OptionOf(app, args[verbAt]);
        verbAt += 1 + (own != nullptr ? ValueCount(*own, args[verbAt]) : 0);
    }
    if (verb == nullptr)
        return args;
    // The verb and its actions: "settings write".
    std::vector<const CLI::App*> chain{verb};
    size_t chainEnd = verbAt + 1;
    while (chainEnd < args.size()) {
        const CLI::App* action = SubcommandNamed(*chain.back(), args[chainEnd]);
        if (action == nullptr)
            break;
        chain.push_back(action);
        ++chainEnd;
    }
    std::vector<std::string> before;
    std::vector<std::string> moved;
    for (size_t at = 0; at < verbAt;) {
        const CLI::Option* own = OptionOf(app, args[at]);
        const CLI::Option* verbs = nullptr;
        for (const CLI::App* part : chain)
            verbs = verbs != nullptr ? verbs : OptionOf(*part, args[at]);
        const CLI::Option* option = own != nullptr ? own : verbs;
        const size_t count = std::min(1 + (option != nullptr ? ValueCount(*option, args[at]) : 0), verbAt - at);
        std::vector<std::string>& into = own == nullptr && verbs != nullptr ? moved : before;
        into.insert(into.end(), args.begin() + static_cast<std::ptrdiff_t>(at),
                    args.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += count;
    }
    std::vector<std::string> ordered = before;
    ordered.insert(ordered.end(), args.begin() + static_cast<std::ptrdiff_t>(verbAt),
                   args.begin() + static_cast<std::ptrdiff_t>(chainEnd));
    ordered.insert(ordered.end(), moved.begin(), moved.end());
    ordered.insert(ordered.end(), args.begin() + static_cast<std::ptrdiff_t>(chainEnd), args.end());
    return ordered;
}

} // namespace orvalenctl
