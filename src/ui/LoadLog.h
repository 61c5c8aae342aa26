#pragma once
// LoadLog: which page asked the service for what. The kit notes every load
// (PageLoad), every page of a list (Pager), every submission (Submission) and
// every request of the session's own (the probes of the user centre, the logout)
// as it sends it, with the page that sends it, and the app's own requests of no
// page (the first-start report) with none; it hands the note to a watcher when
// one listens (the table of every page's loads does: a page whose load has no
// row there fails it). Nothing is kept when no one listens.
#include <functional>
#include <string>

class ViewController;

namespace LoadLog {

enum class Kind { Load, List, Submission };

// `page` is null for a request of the app's own.
using Watcher = std::function<void(const ViewController* page, const std::string& url, Kind kind)>;

// The watcher, or none (empty).
void setWatcher(Watcher watcher);
// `page` sends a request to `url` (as the page formatted it, before the token).
void started(const ViewController& page, const std::string& url, Kind kind);
// The app sends a request of its own, for no page.
void started(const std::string& url, Kind kind);

}  // namespace LoadLog
