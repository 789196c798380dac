#include <iostream>

#include "orvalenctl.h"
#include "terminal.h"

int main(int argc, char** argv)
{
    return orvalenctl::RunOrvalenctl(argc, argv, std::cout, std::cerr, orvalenctl::StderrIsTerminal());
}
