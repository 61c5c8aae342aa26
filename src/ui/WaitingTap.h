#pragma once
// WaitingTap: what PageLoad and Pager keep of a tap that came while the load it
// needs was still out. The tap waits under a spinner notice of its page; when the
// load ends it acts (the data came and the page is still on screen) or its end is
// told once (a failure or a refusal that the load's own handling told already is
// not told again; nothing is told for a page that is no longer on screen). A later
// tap while one waits takes its place: one tap acts.
//
// Also here: the two facts the kit's telling goes by, whether a page is on screen
// and whether an alert came up while a handler ran.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ViewController;
class AlertView;

namespace kit {

// Whether the page's view is in a window (not left, not under a page pushed over it).
bool onScreen(const ViewController& page);

// Dismisses the notice `text` that `page` showed, unless the page has shown
// another one of its own since (that one is the page's to take away).
void dismissOwn(const ViewController* page, const std::string& text);

// Whether an alert came up since the watch was made (a page's handler told something).
class AlertWatch {
public:
    AlertWatch();
    bool told() const;

private:
    std::shared_ptr<AlertView> top_;
};

}  // namespace kit

class WaitingTap {
public:
    // Holds `act` for `page` and shows the spinner `notice` as the page's own.
    void hold(ViewController& page, std::function<void()> act, const std::string& notice);
    bool holding() const { return static_cast<bool>(act_); }
    // Takes the notice away (before the load's own handlers run; they may show theirs).
    void dismissNotice(const ViewController* page);
    // The data came: the tap acts if its page is on screen.
    void arrived(ViewController* page);
    // The load failed or was refused: unless `told`, `tell` tells it (page on screen).
    void ended(ViewController* page, bool told, const std::function<void()>& tell);
    // Nothing acts and nothing is told (the session ended, the load was dropped).
    void drop(const ViewController* page);

private:
    std::function<void()> act_;
    std::optional<std::string> notice_;  // the text of the notice shown, while it may show
};
