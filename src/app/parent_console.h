#pragma once

// The window program is a GUI program on Windows: started from a command
// prompt it has no console of its own, so --help and --version would print
// nowhere. This lends it the prompt's console where its output goes nowhere
// else (a redirected output is kept). Nothing to do elsewhere.
void UseParentConsole();
