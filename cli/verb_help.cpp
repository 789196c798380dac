#include "cli/verb_help.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/system_examples.h"

namespace orvalenctl {

namespace {

// The tool is the root of the subcommand tree; "settings write" sits two deep.
const CLI::App& ToolOf(const CLI::App& verb)
{
    const CLI::App* app = &verb;
    while (app->get_parent() != nullptr)
        app = app->get_parent();
    return *app;
}

// "  -p,--port TEXT ...  description", one line per option of the tool but
// help and version, which belong to the tool alone.
std::string ToolOptionsText(const CLI::App& tool)
{
    std::vector<std::pair<std::string, std::string>> rows;
    size_t width = 0;
    for (const CLI::Option* option : tool.get_options()) {
        const std::string name = option->get_name(false, true);
        if (name == "-h,--help" || name == "--version")
            continue;
        std::string shown = name;
        if (option->get_type_size() != 0)
            shown += ' ' + option->get_type_name();
        width = std::max(width, shown.size());
        rows.emplace_back(shown, option->get_description());
    }
    std::string text = "Options of the whole tool, before or after the command:\n";
    for (const auto& [shown, description] : rows)
        text += "  " + shown + std::string(width + 2 - shown.size(), ' ') + description + '\n';
    return text;
}

} // namespace

void DescribeVerb(CLI::App& verb, std::initializer_list<std::string> examples)
{
    const CLI::App& tool = ToolOf(verb);
    std::string footer = ToolOptionsText(tool) + "\nExamples:\n";
    for (const std::string& example : examples)
        footer += "  " + ForThisSystem(example) + '\n';
    footer += '\n' + tool.get_footer();
    verb.footer(footer);
}

} // namespace orvalenctl
