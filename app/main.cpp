/*
 * Hands the command line to nv::runNorvane and returns its result as the exit code.
 */
#include "app/Entry.h"

int main(int argc, char** argv)
{
    return nv::runNorvane(argc, argv);
}
