/*
 * Evaluates a predicate without root's privileges and brings the verdict back to the caller. A
 * forked child drops root, runs the predicate and leaves with the enum value as its exit status,
 * while the parent waits and casts that status back. Because of the fork, whatever the predicate
 * changes in memory stays in the child.
 */
#include "support/unprivileged.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

bool DropRoot()
{
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    // Groups first: once the user has changed, they can no longer be.
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0 &&
           ::geteuid() != 0;
}

} // namespace

void PrintTo(Unprivileged outcome, std::ostream* out)
{
    switch (outcome) {
    case Unprivileged::Holds:
        *out << "holds";
        return;
    case Unprivileged::Fails:
        *out << "fails";
        return;
    case Unprivileged::CannotDrop:
        *out << "cannot drop root";
        return;
    }
}

Unprivileged RunUnprivileged(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return Unprivileged::CannotDrop;
    if (child == 0) {
        // _exit skips atexit handlers and the flush of stdio buffers inherited from the parent,
        // whose output could otherwise appear twice.
        if (!DropRoot())
            ::_exit(static_cast<int>(Unprivileged::CannotDrop));
        ::_exit(static_cast<int>(check() ? Unprivileged::Holds : Unprivileged::Fails));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return Unprivileged::CannotDrop;
    // A check that dies by a signal counts as not holding.
    if (!WIFEXITED(status))
        return Unprivileged::Fails;
    return static_cast<Unprivileged>(WEXITSTATUS(status));
}

} // namespace testsupport
