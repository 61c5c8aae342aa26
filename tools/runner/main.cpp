/*
 * Hands the process arguments to runnerMain and exits with its result.
 */
#include "CommandLine.h"

int main(int argc, char** argv) { return runnerMain(argc, argv); }
