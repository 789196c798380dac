#pragma once
#include <string>
#include <vector>

namespace orvalenctl {

// The one of `choices` that `typed` most likely misspells: the closest by
// edits (a swap of neighbours counts as one), when it is close enough for the
// word's length, or the only choice that `typed` begins. Empty when none is.
std::string NearestWord(const std::string& typed, const std::vector<std::string>& choices);

} // namespace orvalenctl
