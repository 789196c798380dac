#pragma once
#include <functional>
#include <ostream>

namespace testsupport {

enum class Unprivileged {
    Holds,      // the check held
    Fails,      // the check did not hold
    CannotDrop, // the child could not give up root
};

void PrintTo(Unprivileged outcome, std::ostream* out);

// Runs `check` in a forked child that has given up root for user and group
// `nobody` (an unprivileged caller keeps its own identity), so a refusal that
// root would be spared is met on every machine, root included. The child
// reports through its exit status and leaves the parent's state alone.
Unprivileged RunUnprivileged(const std::function<bool()>& check);

} // namespace testsupport
