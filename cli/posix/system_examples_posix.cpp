/*
 * On POSIX systems the text goes back to the caller unchanged.
 */
#include "cli/system_examples.h"

namespace orvalenctl {

std::string ForThisSystem(std::string text)
{
    return text;
}

} // namespace orvalenctl
