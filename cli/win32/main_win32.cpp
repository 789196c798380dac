// orvalenctl on Windows: the command line is taken as UTF-16 (wmain), never
// through the ANSI code page, whose "best fit" turns "Müller" into "Muller"
// and Hangul or emoji into "?" or into bytes that are not UTF-8, and is
// carried as UTF-8 like every path inside the program.
#include <iostream>
#include <string>
#include <vector>
#include <windows.h>

#include "cli/orvalenctl.h"
#include "cli/terminal.h"
#include "cli/win32/console_text.h"
#include "files/win32/wide_text.h"

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(widetext::Utf8FromWide(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    const orvalenctl::ConsoleText out(std::cout, STD_OUTPUT_HANDLE);
    const orvalenctl::ConsoleText err(std::cerr, STD_ERROR_HANDLE);
    return orvalenctl::RunOrvalenctl(argc, pointers.data(), std::cout, std::cerr, orvalenctl::StderrIsTerminal());
}
