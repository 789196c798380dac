/*
 * Runs the tool on the process's standard streams and returns its status.
 */
#include <iostream>

#include "cli/orvalenctl.h"
#include "cli/terminal.h"

int main(int argc, char** argv)
{
    return orvalenctl::RunOrvalenctl(argc, argv, std::cout, std::cerr, orvalenctl::StderrIsTerminal());
}
