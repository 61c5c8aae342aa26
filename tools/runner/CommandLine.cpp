#include "CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "Soak.h"

std::string RunnerCommandLine::usage() {
    return std::string(
               "usage: lendclient [--service URL] [--width 320|375|414] [--data DIR] [--script FILE] [--shots DIR]\n"
               "  --service URL   the operator's service (its root, with /rest and /mobile below it);\n"
               "                  default: the demo service, started in-process on a free loopback port\n"
               "  --width N       screen width in points: 320, 375 (default) or 414\n"
               "  --data DIR      folder of the app's stored settings (default: $HOME/.lendclient)\n"
               "  --script FILE   read the commands from FILE; exit status 1 when any of them failed\n"
               "                  (or the settings or the demo service's state could not be saved)\n"
               "  --shots DIR     write a picture of the screen after each command into DIR (001-show.png, ...)\n"
               "Without --script the commands come from the prompt, or from standard input when it is not a terminal.\n\n"
               "usage: lendclient --soak N [--seed S] [--width 320|375|414] [--warmup N] [--echo] [--no-login]\n"
               "  --soak N        N random actions on a fresh demo service and data folder, then a summary;\n"
               "                  exit status 1 when the app failed or its memory kept growing\n"
               "  --seed S        the seed of the random choices (default 1): the same seed repeats a run\n"
               "  --warmup N      actions before the first memory sample (default 300, at most a fifth of the run)\n"
               "  --echo          print each action as a command (a run can be replayed with --script)\n"
               "  --no-login      start as a visitor (by default the first actions log the demo user in)\n\n") +
           RunnerCommand::help();
}

bool RunnerCommandLine::parse(const std::vector<std::string>& args, Runner::Options& options, std::string& script,
                              std::string& shots, bool& help, std::string& error) {
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            help = true;
            continue;
        }
        static const std::vector<std::string> withValue = {"--service", "--width", "--data", "--script", "--shots"};
        if (std::find(withValue.begin(), withValue.end(), name) == withValue.end()) {
            error = "unknown option " + args[i];
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--service") {
            options.service = value;
        } else if (name == "--width") {
            if (value != "320" && value != "375" && value != "414") {
                error = "--width must be 320, 375 or 414";
                return false;
            }
            options.width = std::atof(value.c_str());
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--script") {
            script = value;
        } else if (name == "--shots") {
            shots = value;
        }
    }
    return true;
}

int runnerMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--soak") != args.end()) return soakMain(args);
    Runner::Options options;
    const char* home = std::getenv("HOME");
    options.dataDir = std::string(home && *home ? home : ".") + "/.lendclient";
    std::string script, shots, error;
    bool help = false;
    if (!RunnerCommandLine::parse(args, options, script, shots, help, error)) {
        std::cerr << "lendclient: " << error << "\n" << RunnerCommandLine::usage();
        return 2;
    }
    if (help) {
        std::cout << RunnerCommandLine::usage();
        return 0;
    }
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "lendclient: cannot read " << script << "\n";
            return 2;
        }
    }
    const bool terminal = script.empty() && ::isatty(0);
    options.echo = !terminal;
    options.shotsDir = shots;
    options.announce = true;

    Runner runner(options, std::cout);
    if (!runner.start(&error)) {
        std::cerr << "lendclient: " << error << "\n";
        return 1;
    }
    int failures = 0;
    if (!script.empty()) failures = runner.run(file);
    else failures = runner.runInteractive(0, terminal);
    runner.stop();
    if (!terminal && failures > 0) std::cerr << "lendclient: " << failures << " command(s) could not act\n";
    if (runner.settingsLost() || runner.demoStateLost()) return 1;  // told on stderr when it happened
    if (terminal) return 0;
    return failures > 0 ? 1 : 0;
}
