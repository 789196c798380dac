#pragma once
#include <string>

namespace orvalenctl {

// `text` as one word of a command line the user can paste back: left as it
// is where the shell takes it so, else quoted the way the shell of this
// system reads it (a POSIX shell: single quotes, a quote inside as '\'';
// Windows: cmd's double quotes).
std::string ShellWord(const std::string& text);

} // namespace orvalenctl
