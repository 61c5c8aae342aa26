#include "CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Options.h"
#include "Soak.h"
#include "foundation/Text.h"

std::string RunnerCommandLine::usage() {
    return std::string(
               "usage: lendclient [--service URL] [--width 320|375|414] [--data DIR] [--script FILE] [--shots DIR]\n"
               "  --service URL   the operator's service (its root, with /rest and /mobile below it);\n"
               "                  default: the demo service, started in-process on a free loopback port\n"
               "  --width N       screen width in points: 320, 375 (default) or 414\n"
               "  --data DIR      folder of the app's stored settings (default: $HOME/.lendclient; without HOME,\n"
               "                  ./.lendclient, said on standard error)\n"
               "  --script FILE   read the commands from FILE; exit status 1 when any of them failed\n"
               "                  (or something stored was lost: see the exit status below)\n"
               "  --shots DIR     write a picture of the screen after each command into DIR (001-show.png, ...)\n"
               "An option's value is the next word or follows '=' (--width=414, --soak=150).\n"
               "Without --script the commands come from the prompt, or from standard input when it is not a terminal.\n"
               "Exit status: 0; 1 when a command of a script or of piped input could not act (at the prompt each\n"
               "refusal is told as it comes and the status stays 0), the run could not start (the data folder is in use)\n"
               "or something stored was lost (a save failed, or a damaged file of the settings, the demo service's\n"
               "state or the advertising identifier was kept aside); 2 when an option, a value or a path given\n"
               "cannot be used.\n\n"
               "usage: lendclient --soak N [--seed S] [--width 320|375|414] [--warmup N] [--echo] [--no-login]\n"
               "  --soak N        N random actions on a fresh demo service and data folder, then a summary;\n"
               "                  exit status 1 when the app failed or its memory kept growing\n"
               "  --seed S        the seed of the random choices (default 1): the same seed repeats a run\n"
               "  --warmup N      actions before the first memory sample (default 300, at most a fifth of the run)\n"
               "  --echo          print each action as a command, and the summary as comments: the output is a\n"
               "                  script that replays the run with --script on a new --data folder (the same\n"
               "                  --width), each command meeting the screen it met\n"
               "  --no-login      start as a visitor (by default the first actions log the demo user in)\n\n") +
           RunnerCommand::help();
}

bool RunnerCommandLine::parse(const std::vector<std::string>& args, Runner::Options& options, std::string& script,
                              std::string& shots, bool& help, std::string& error) {
    help = false;
    OptionReader reader(args);
    while (reader.next()) {
        const std::string& name = reader.name();
        std::string value;
        if (name == "--help" || name == "-h") {
            if (!reader.flag(error)) return false;
            help = true;
            continue;
        }
        static const std::vector<std::string> withValue = {"--service", "--width", "--data", "--script", "--shots"};
        if (std::find(withValue.begin(), withValue.end(), name) == withValue.end()) {
            error = "unknown option " + reader.word();
            return false;
        }
        if (!reader.value(value, error)) return false;
        // An empty value would quietly mean the default (no script: standard input).
        if (value.empty()) {
            error = name + " needs a value";
            return false;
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

namespace {

// The script named by --script, opened; false with the reason when it cannot be
// read as one (missing, a folder, no permission).
bool openScript(const std::string& path, std::ifstream& file, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "the script " + path + " is a folder, not a file of commands";
        return false;
    }
    file.open(path, std::ios::binary);
    if (!file) {
        why = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// $HOME/.lendclient; without a HOME, .lendclient in the working folder, said on
// standard error: a member's login would otherwise land in whatever folder the
// runner was started from without a word.
std::string defaultDataFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.lendclient";
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    std::cerr << "lendclient: HOME is not set: the data folder is ./.lendclient"
              << (ec ? std::string() : " (" + text::escapedForLine((here / ".lendclient").string()) + ")")
              << "; --data DIR names another\n";
    return "./.lendclient";
}

int runSession(const std::vector<std::string>& args) {
    Runner::Options options;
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
    if (options.dataDir.empty()) options.dataDir = defaultDataFolder();
    options.shotsDir = shots;
    // What is given is refused, with its reason, before anything is made or started:
    // first what makes nothing (the script), then the folders, made when missing.
    std::ifstream file;
    if (!script.empty() && !openScript(script, file, error)) {
        std::cerr << "lendclient: " << error << "\n";
        return 2;
    }
    if (!Runner::checkOptions(options, &error)) {
        std::cerr << "lendclient: " << error << "\n";
        return 2;
    }
    const bool terminal = script.empty() && ::isatty(0);
    options.echo = !terminal;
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
    if (!runner.inputError().empty()) {
        std::cerr << "lendclient: cannot read " << (script.empty() ? std::string("standard input") : "the script " + script)
                  << " to its end: " << runner.inputError() << "\n";
        return 2;
    }
    // Each told on stderr when it happened; a damaged file once more at the end, as what failed the run.
    if (const auto& aside = runner.storedFilesSetAside(); !aside.empty()) {
        std::cerr << "lendclient: what was stored is lost: kept aside as damaged";
        for (size_t i = 0; i < aside.size(); ++i) std::cerr << (i ? ", " : " ") << aside[i];
        std::cerr << "\n";
    }
    if (runner.settingsLost() || runner.demoStateLost() || !runner.storedFilesSetAside().empty()) return 1;
    // At the prompt a person saw each refusal as it came, and tried again: the
    // status speaks of what was lost, as an interactive shell's does, not of a typo.
    if (terminal) return 0;
    return failures > 0 ? 1 : 0;
}

}  // namespace

int runnerMain(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) is a failed save like any
    // other (EFBIG), told and failing the run, not a silent death by SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    // Nothing the runner is given or meets ends it by terminate(): what no command
    // caught is told in one line and fails the run.
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (OptionReader::given(args, "--soak")) return soakMain(args);
        return runSession(args);
    } catch (const std::exception& e) {
        std::cerr << "lendclient: stopped by an unexpected failure: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "lendclient: stopped by an unexpected failure\n";
    }
    return 1;
}
