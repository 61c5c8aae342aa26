#pragma once
// FreshForm: a form after an outcome not known stands as newly opened.
//
// A submission went out and its answer never came: the service may have acted
// on it (paid, changed the password, bound the card). Whatever the form still
// held would send the same request again with one more tap, and whatever it
// shows was read before the service acted. So, by default for every submission
// that is not harmless to send again (Submission.h), the kit:
//  - empties every text field the member can type in on the page (not those of
//    a part the page hides);
//  - puts back what the page keeps of the form beside its text fields (the red
//    packets or the bank picked, the choices of a rule, a code's countdown): a
//    page that keeps such state says so by deriving from FreshForm::Kept;
//  - asks every load of the page again as its first (PageLoad::standAsNew),
//    after taking away the figures they showed: the page shows the whole answer
//    that comes after, as when it opened, and nothing from before meanwhile;
//  - holds the next submission (Hold) until each field it emptied holds text
//    again and the member has typed (or picked) in one of them: text a load
//    writes back into a field is not the member asking a second time.
// A page keeps a field only by naming it (Submission::Request::keeps), with its
// reason in a comment.
#include <cstdint>
#include <memory>
#include <vector>

class TextField;
class ViewController;

namespace FreshForm {

// Implemented by a page that keeps part of its form beside its text fields:
// picks, switches' choices, a countdown, whatever a reload would read back.
class Kept {
public:
    virtual ~Kept() = default;
    // Back to what the page holds when it opens (nothing picked, as a rule).
    virtual void clearKept() = 0;
};

// The fields of `page` the member can type in (TextField::canBeTyped: enabled
// and taking touches, not hidden, nor held by a view that is hidden or takes no
// touches).
std::vector<std::shared_ptr<TextField>> typedFields(ViewController& page);

// What an outcome not known leaves holding the page's next submission.
struct Hold {
    // The fields it emptied that held text.
    std::vector<std::weak_ptr<TextField>> fields;
    // The fields' edit clock as they were emptied (TextField::editClock).
    uint64_t since = 0;

    // Whether the next submission is still held: a field of `fields` on screen
    // is empty, or the member has edited none of them since (a field gone from
    // the window, or out of the member's reach with its part of the page, holds
    // nothing back).
    bool holds() const;
};

// Stands `page`'s form as newly opened (above); answers what holds its next
// submission back.
Hold standAsNew(ViewController& page, const std::vector<std::weak_ptr<TextField>>& keeps);

}  // namespace FreshForm
