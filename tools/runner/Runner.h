#pragma once
// The runner's session: the app in the headless host, with real time, driven by
// one command per line of the command language (CommandLanguage.h; from a prompt,
// a script file or standard input, as the command line hands them, CommandLine.h)
// and printing the screen (the host's outline) after each command.
//
// It launches the app as the phone would (application delegate, window, launch
// without options) against the operator's service given by URL or, by default,
// the demo service started in-process on a free loopback port. The defaults store
// is a file in the data folder, and so is the in-process demo service's state, so
// a login survives a restart.
//
// After each command the app settles: the run loop runs until nothing is posted
// and no request is in flight (bounded by a watchdog), and on while a fade, a
// delayed pop or another one-shot timer is due within settleExtra; then the screen is
// printed. A command that cannot act (nothing shows that text, an alert covers
// the screen, ...) prints why and the screen, counts as a failure, and the runner
// goes on; so does a command that leaves the app busy past the watchdog. Screens
// go to the output stream; the app's log lines go to stderr. The data folder must
// be a folder the runner can write in and that no other runner holds (it is locked
// from the start to the stop, and what killed writes left in it is swept then;
// refused at the start otherwise); a later failed
// write of the settings or of the demo service's state is told once on stderr and
// fails the run.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommandLanguage.h"
#include "DemoService.h"
#include "OpenablePages.h"
#include "foundation/Paths.h"

class Defaults;
class Driver;
class Window;

class Runner {
public:
    struct Options {
        std::string service;        // root address of the operator's service ("/rest" and "/mobile" below it); empty: the demo service
        double width = 375;         // 320, 375 or 414
        std::string dataDir;        // folder of the defaults store; made when missing
        std::string demoDataDir;    // sample data of the in-process demo service; empty: the source tree's
        // Real seconds ahead: one-shot work due within them is waited for; past the
        // app's half-second steps (the login's hand-off, the pop after a password change).
        double settleExtra = 0.6;
        double watchdog = 20;       // real seconds a command may take to settle
        bool echo = false;          // print "> COMMAND" before each screen (script and piped input)
        bool quietLog = false;      // drop the app's log lines (tests)
        bool announce = false;      // a line on stderr before the launch: where the app runs
        std::string shotsDir;       // a picture of the screen after each command goes here (--shots)
    };

    // Whether the options can be used, before anything starts: the width, the
    // service's address, the folder for the pictures (made when missing, and
    // written in) and the data folder (Paths::preparePrivateFolder). False with the
    // reason in *error. start() checks them too.
    static bool checkOptions(const Options& options, std::string* error = nullptr);

    Runner(Options options, std::ostream& out);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Starts the demo service when no service is given and launches the app.
    // False, with the reason in *error, when that cannot be done.
    bool start(std::string* error = nullptr);
    // Runs one command line and prints the screen. False once `quit` was read.
    bool execute(const std::string& line);
    // The line as the transcript shows it: text typed into a secure field as bullets.
    std::string echoed(const std::string& line, const RunnerCommand& c) const;
    // Every line of `in` until `quit` or its end; answers the number of failed commands so far.
    // Lines past RunnerCommand::kMaxLineBytes are refused (and fail) without being held.
    int run(std::istream& in);
    // Lines from a file descriptor (standard input), running the app while it waits
    // for the next line; `prompt` prints "> " before each.
    int runInteractive(int fd, bool prompt);

    int failures() const { return failures_; }
    // Why the input of run() or runInteractive() could not be read to its end (the
    // system's text, such as "Is a directory"); "" when it was.
    const std::string& inputError() const { return inputError_; }
    // A write of the settings failed (told once on stderr): the run fails.
    bool settingsLost() const { return settingsLost_; }
    // A change of the in-process demo service's state could not be saved (told once
    // on stderr, the request answered as a failure): the run fails too.
    bool demoStateLost() const { return demoStateLost_ || (demo_ && demo_->stateLost()); }
    // Stored files the app reads back (the settings, the demo service's state, the
    // advertising identifier) found damaged during this run and kept aside (each
    // named on stderr when it was): what they held is lost, and the run fails. Known
    // after stop(); their copies' names, in the data folder.
    const std::vector<std::string>& storedFilesSetAside() const { return setAside_; }
    std::string screen() const;
    Driver& driver() { return *driver_; }
    std::string serviceRoot() const { return serviceRoot_; }
    DemoService* demoService() { return demo_.get(); }
    // Stops the app and the service (also done by the destructor).
    void stop();


private:
    void settle();            // after each driver action
    void settleAfterCommand();
    void act(const RunnerCommand& command);
    void open(const std::string& className);
    void push(const std::string& kind, const std::string& text);
    void fail(const std::string& why);
    void stillBusy();
    void saveSettings();
    void printScreen();
    // Runs a line as read: a refused one fails without running. False once `quit` was read.
    bool execute(const LineReader::Line& line);

    Options options_;
    std::ostream& out_;
    Paths::FolderLock folderLock_;  // held from the start until stop()
    std::unique_ptr<DemoService> demo_;
    std::string serviceRoot_;
    std::shared_ptr<Defaults> defaults_;
    std::shared_ptr<Window> window_;
    std::unique_ptr<Driver> driver_;
    std::map<std::string, PageFactory> pages_;
    int failures_ = 0;
    int steps_ = 0;           // commands run, for the names of the pictures in shotsDir
    bool started_ = false;
    bool busyTold_ = false;     // this command already counted as still busy
    bool settingsLost_ = false;
    bool demoStateLost_ = false;  // kept from the demo service once it is stopped
    std::map<std::string, unsigned long> damagedAtStart_;  // damaged copies in the data folder: name, inode
    std::vector<std::string> setAside_;
    std::string inputError_;
};

