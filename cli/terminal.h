#pragma once

namespace orvalenctl {

// True when the process's standard error is a terminal that understands the
// cursor movements of a redrawn display (on Windows: a console that was
// switched to them).
bool StderrIsTerminal();

// Columns of the terminal on standard error; 80 when it cannot be told.
int TerminalColumns();

} // namespace orvalenctl
