#pragma once
// WindowCovers: the views the app lays on the window over every page (the home
// page's notice, the newcomer's real-name guide, a photo browser, a picture's
// viewer), and how long each may stay there.
//
// A cover belongs to the root it was laid over: when the window gets a new root
// (a login's or a registration's hand-off, setRoot), every cover of the old one
// goes with it, so nothing of an old root lies over a new one and no tap on a
// cover acts on a root no longer on screen. A member's cover (Owner::Member)
// also goes when the session ends (Session calls sessionEnded), with nothing of
// the member who left on screen. A cover that its page takes away by itself is
// simply forgotten.
#include <memory>

class View;
class ViewController;

namespace WindowCovers {

enum class Owner {
    App,     // the app's own (a notice): goes with its root
    Member,  // shows or was laid for the member: goes with the session too
};

// Lays `view` on the app's window, over everything (one already there is only
// noted), for `owner`.
void lay(const std::shared_ptr<View>& view, Owner owner);
// The window gets `root` in place of the one on screen: the covers laid over
// the old root go first.
void setRoot(const std::shared_ptr<ViewController>& root);
// The session ended: the members' covers go.
void sessionEnded();

}  // namespace WindowCovers
