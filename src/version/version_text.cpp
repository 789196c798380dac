/*
 * Joins the program's name with the version and git id fixed at build time.
 */
#include "version/version_text.h"

#include "orvalen_git_id.h"
#include "orvalen_version.h"

namespace orvalen {

std::string VersionText(std::string_view program)
{
    std::string text{program};
    // The literals join at compile time, so ORVALEN_VERSION must be a string literal.
    text += " " ORVALEN_VERSION "\n";
    constexpr std::string_view gitId = ORVALEN_GIT_ID;
    if (!gitId.empty()) {
        text += "git ";
        text += gitId;
        text += "\n";
    }
    text += "Copyright (C) The Orvalen developers. MIT License: see the LICENSE file.";
    return text;
}

} // namespace orvalen
