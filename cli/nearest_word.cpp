#include "cli/nearest_word.h"

#include <algorithm>

namespace orvalenctl {

namespace {

// Insertions, deletions, replacements and swaps of neighbours that turn `a`
// into `b` (the optimal string alignment distance).
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The edits still taken for a slip rather than another word: one in a short
// word, up to three in a long one.
size_t EditsAllowed(const std::string& typed)
{
    return std::clamp<size_t>(typed.size() / 3, 1, 3);
}

std::string OnlyOneBegun(const std::string& typed, const std::vector<std::string>& choices)
{
    std::string found;
    for (const std::string& choice : choices) {
        if (choice.size() > typed.size() && choice.starts_with(typed)) {
            if (!found.empty())
                return {};
            found = choice;
        }
    }
    return found;
}

} // namespace

std::string NearestWord(const std::string& typed, const std::vector<std::string>& choices)
{
    std::string best;
    size_t bestDistance = EditsAllowed(typed) + 1;
    for (const std::string& choice : choices) {
        const size_t distance = EditDistance(typed, choice);
        if (distance < bestDistance) {
            best = choice;
            bestDistance = distance;
        }
    }
    if (!best.empty())
        return best;
    // "-" alone begins every option; it is no start of a word.
    if (typed.find_first_not_of('-') == std::string::npos)
        return {};
    return OnlyOneBegun(typed, choices);
}

} // namespace orvalenctl
