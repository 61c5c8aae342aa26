#pragma once
// FreshForm: a form after an outcome not known stands as newly opened.
//
// A submission went out and its answer never came: the service may have acted
// on it (paid, changed the password, bound the card). Whatever the form still
// held would send the same request again with one more tap, and whatever it
// shows was read before the service acted. So, by default for every submission
// that is not harmless to send again (Submission.h), the kit:
//  - empties every text field the member can type in on the page (not those of
//    a part the page hides), and holds the next submission until each field it
//    emptied holds text again (a field that was empty stays optional);
//  - clears what the member picked besides the fields (the red packets, a bank):
//    a page that keeps such picks says so by deriving from FreshForm::Picks;
//  - asks every load of the page again as a first load (PageLoad::askAfresh):
//    the page shows the whole answer that comes after, as when it opened.
// A page keeps a field only by naming it (Submission::Request::keeps), with its
// reason in a comment.
#include <memory>
#include <vector>

class TextField;
class ViewController;

namespace FreshForm {

// Implemented by a page whose form holds picks besides its text fields.
class Picks {
public:
    virtual ~Picks() = default;
    // Back to what the page picks when it opens (nothing, as a rule).
    virtual void clearPicks() = 0;
};

// The fields of `page` the member can type in: enabled and taking touches
// themselves, and not hidden, themselves or by an ancestor.
std::vector<std::shared_ptr<TextField>> typedFields(ViewController& page);

// Stands `page`'s form as newly opened (above); answers the fields it emptied
// that held text, which hold the next submission back until typed again.
std::vector<std::weak_ptr<TextField>> standAsNew(ViewController& page, const std::vector<std::weak_ptr<TextField>>& keeps);

// Whether every field of `held` still on screen holds text again (a field gone
// from the window, or hidden with its part of the page, holds nothing back).
bool retyped(const std::vector<std::weak_ptr<TextField>>& held);

}  // namespace FreshForm
