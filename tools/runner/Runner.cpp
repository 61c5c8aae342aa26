#include "Runner.h"

int runnerMain(int, char**) { return 0; }
