#pragma once
// FreshForm: a page after an outcome not known is the page as newly opened.
//
// A submission went out and its answer never came: the service may have acted
// on it (paid, changed the password, bound the card). Whatever the form still
// held would send the same request again with one more tap, and whatever the
// page shows was read before the service acted. So, by default for every
// submission that is not harmless to send again (Submission.h), the kit makes
// the page anew:
//  - the page is replaced where it stands (its place in its navigation stack,
//    below any page pushed over it meanwhile; a tab's root as well) by a new
//    page made as it was made (Anew::anew()), which opens as any newly opened
//    page does: its state before its first answer is the one it opens with,
//    by the same code, and nothing the old page read or the member set on it
//    (fields, picks, switches, a code's countdown) comes along, but what the
//    page's anew() names, each with its reason;
//  - the old page's loads are dropped (their answers touch nothing); the
//    alerts already up stay;
//  - a load of the new page that fails or is refused before its first answer
//    came is told once, as a tap would be told, even where the page tells
//    nothing of a load's end by itself (PageLoad.h);
//  - the new page's next submission is held (Hold) until the member has typed
//    (or picked, or deleted) again in the fields that correspond to the ones
//    that held text, and none of those on screen is empty: text a load writes
//    into such a field (the card on record) is not the member asking a
//    second time.
// A page keeps a field only by naming it (Submission::Request::keeps, not
// held) and copying its text in anew(), with its reason in a comment.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Session.h"

class TextField;
class ViewController;

namespace FreshForm {

// Implemented by every page with a submission that is not harmless to send
// again (Submission checks it as it sends one).
class Anew {
public:
    virtual ~Anew() = default;
    // A new page made as this one was made: what it was handed when made (a
    // project, a mode), and what it keeps, each with its reason; nothing the
    // member set on the form, nothing a load brought.
    virtual std::shared_ptr<ViewController> anew() const = 0;
};

// The fields of `page` the member can type in (TextField::canBeTyped: enabled
// and taking touches, not hidden, nor held by a view that is hidden or takes no
// touches).
std::vector<std::shared_ptr<TextField>> typedFields(ViewController& page);

// What an outcome not known leaves holding a page's next submission.
struct Hold {
    // The fields that held text, by their placeholder (the new page's fields
    // of that placeholder stand for them).
    struct Field {
        std::string placeholder;
    };
    std::vector<Field> fields;
    // The fields' edit clock as the page was made anew (TextField::editClock).
    uint64_t since = 0;

    // Whether `page`'s next submission is still held: the typed fields that
    // correspond to one of `fields` are all empty, or the member has edited
    // none of them since (a field out of the member's reach, with its part of the page
    // or the page itself, holds nothing back).
    bool holds(ViewController& page) const;
};

// Makes `page` anew in its place (above); `keeps` are fields it does not hold
// (their text the new page's anew() copies). `ticket` is the session period the
// submission went out in: the hold holds only while that period lasts.
// Answers the new page, or null when `page` is no Anew page or stands where
// nothing can replace it (logged).
std::shared_ptr<ViewController> makeAnew(ViewController& page, const std::vector<std::weak_ptr<TextField>>& keeps,
                                         const Session::Ticket& ticket);

// Whether an outcome not known holds `page`'s next submission (in the session
// period it was made in).
bool holds(ViewController& page);

// A submission of `page` went: what the outcome not known held is released.
void sent(const ViewController& page);

// Whether `page` was made anew after an outcome not known.
bool madeAnew(const ViewController& page);

}  // namespace FreshForm
