#include <iostream>

#include "orvalenctl.h"

int main(int argc, char** argv)
{
    return orvalenctl::RunOrvalenctl(argc, argv, std::cout, std::cerr);
}
