#pragma once
// The runner's command line, `lendclient`: the options of a session (Runner.h), then
// the session on a prompt (a terminal), on standard input (a pipe) or on a script,
// and the exit status. `--soak N ...` hands the whole command line over to the soak
// (Soak.h), which drives sessions of its own; neither the session nor the soak
// knows this file.
#include <string>
#include <vector>

#include "Runner.h"

namespace RunnerCommandLine {
// Options from the command line (argv without the program name). False with a
// message in *error on a bad option; *help set for --help. `script` and `shots`
// are filled from --script and --shots.
bool parse(const std::vector<std::string>& args, Runner::Options& options, std::string& script, std::string& shots,
           bool& help, std::string& error);
std::string usage();
}  // namespace RunnerCommandLine

// `lendclient ARGS`: the exit status is 0; 1 when a command of a script or piped
// input could not act, the session could not start (its data folder in use, the
// demo service cannot listen) or something stored was lost; 2 when the command
// line cannot be used: an unknown option, a bad value, or a path that is not what
// it needs (a script that is a folder, missing or cannot be read to its end, a
// data folder or a folder for the pictures that cannot be made or written in),
// refused before anything starts where it can be known then. No exception ends it
// by terminate(): what is left is told in one line and fails the run.
int runnerMain(int argc, char** argv);
