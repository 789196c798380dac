#pragma once
#include <string>
#include <vector>

namespace orvalenctl {

// The ports among `candidates` where a repeater answers the identification
// (in its application or its boot firmware), in the order given. All are
// asked at once, each on its own thread, so the silent ones cost one
// identification time-out together, not one each. Ports that cannot be
// opened (missing, busy, no permission) are left out.
std::vector<std::string> FindRepeaters(const std::vector<std::string>& candidates);

} // namespace orvalenctl
