#pragma once
// The soak run: the runner drives the app on the demo service through a number
// of random actions picked from what is on screen (a visible text to tap, a
// field to type into, a tab, back, the edge swipe, a pull, load more, an
// alert's button), seeded so that the same seed on the same build picks the same
// actions. It ends after the given count, every action bounded by the runner's
// watchdog, and watches the resident memory: sampled after the warm-up and at
// the end, it may grow by a small fixed allowance and by little for each action
// after the warm-up, so a leak of a few kB an action fails however long the run.
//
// Each action is a runner command, run and settled as the runner runs a script's
// line; with `echo` they are printed as they go, so a run that goes wrong can be
// replayed with `lendclient --script` on a fresh data folder.
#include <iosfwd>
#include <string>
#include <vector>

struct SoakOptions {
    long actions = 2000;
    unsigned seed = 1;
    long warmup = 300;          // actions before the first memory sample (at most a fifth of the run)
    double width = 375;
    std::string demoDataDir;    // sample data of the demo service; empty: the source tree's
    bool echo = false;          // print each command
    bool logIn = true;          // the first actions log the demo user in
    std::vector<std::string> firstActions;  // run as given after the login, before the random ones
    // Resident growth allowed from the warm-up sample to the end: a fixed part, in kB
    // (the allocator's pools and the caches that fill late), and so many kB for each
    // action after the warm-up.
    long allowedGrowthKb = 4 * 1024;
    double allowedKbPerAction = 1.0;
};

struct SoakResult {
    bool started = false;
    std::string error;               // why it could not start, or the first failure of the app
    long actions = 0;                // actions run
    long couldNotAct = 0;            // commands the driver refused (nothing showed that text, ...)
    long appFailures = 0;            // the app threw while acting or settling
    long taps = 0, types = 0, tabs = 0, backs = 0, pulls = 0, answers = 0;
    long residentAfterWarmupKb = 0;  // /proc/self/statm after the warm-up
    long residentEndKb = 0;
    long residentPeakKb = 0;
    std::vector<std::pair<long, long>> residentSamples;  // (actions done, kB) every 250 actions
    double seconds = 0;              // real time of the run
    std::vector<std::string> pagesSeen;  // classes of the pages on top, in order of first sight
    long actionsAfterWarmup = 0;
    long allowedGrowthKb = 0;        // for this run: the fixed part and the part per action
    bool memorySettled() const;      // the end is within the allowed growth of the warm-up sample
    double growthKbPerAction() const;  // from the warm-up sample to the end, per action between
};
// The growth a run of `actionsAfterWarmup` actions after its warm-up may have, in kB.
long soakAllowedGrowthKb(const SoakOptions& options, long actionsAfterWarmup);

// Runs the soak on a fresh demo service and a fresh data folder (removed after).
SoakResult runSoak(const SoakOptions& options, std::ostream& out);

// `lendclient --soak N [--seed S] [--width W] [--echo] [--no-login]`: runs it, prints the
// summary; 0 when the app never failed and the memory settled.
int soakMain(const std::vector<std::string>& args);
