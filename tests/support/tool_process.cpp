#include "support/tool_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The master side of a new pseudo-terminal and the path of its slave.
int OpenTerminal(std::string& slavePath)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return -1;
    slavePath = ::ptsname(master);
    return master;
}

} // namespace

ToolProcess::ToolProcess(const std::string& program, const std::vector<std::string>& args, StderrTo stderrTo)
{
    const std::string outPath = folder_.PathOf("stdout");
    const std::string errPath = folder_.PathOf("stderr");
    if (stderrTo == StderrTo::Terminal) {
        std::string slavePath;
        terminal_ = OpenTerminal(slavePath);
        // Held open here until the child has ended, so the reader sees the
        // terminal close only then.
        if (terminal_ >= 0)
            terminalSlave_ = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    }
    // Everything the child needs is made before fork: after it, a child of a
    // threaded process may only make async-signal-safe calls.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err =
            terminalSlave_ >= 0 ? terminalSlave_ : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (terminal_ >= 0) {
        // Read as it comes, so a full terminal buffer never holds the child up;
        // the read fails once the child's side is closed.
        terminalReader_ = std::thread([this] {
            char buffer[4096];
            for (ssize_t got; (got = ::read(terminal_, buffer, sizeof buffer)) > 0;)
                terminalText_.append(buffer, static_cast<size_t>(got));
        });
    }
}

ToolProcess::~ToolProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    if (terminalReader_.joinable()) {
        ::close(terminalSlave_);
        terminalReader_.join();
    }
    if (terminal_ >= 0)
        ::close(terminal_);
}

CliRun ToolProcess::Wait()
{
    CliRun run;
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
        return run; // the terminal, if any, is let go by the destructor
    pid_ = -1;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = FileText(folder_.PathOf("stdout"));
    if (terminalReader_.joinable()) {
        ::close(terminalSlave_);
        terminalSlave_ = -1;
        terminalReader_.join();
        ::close(terminal_);
        terminal_ = -1;
        run.err = terminalText_;
    } else {
        run.err = FileText(folder_.PathOf("stderr"));
    }
    return run;
}

} // namespace testsupport
