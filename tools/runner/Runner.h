#pragma once
int runnerMain(int argc, char** argv);
