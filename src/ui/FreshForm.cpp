#include "ui/FreshForm.h"

#include <algorithm>

#include "foundation/Log.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

namespace FreshForm {

namespace {

void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<TextField>>& fields) {
    if (!view) return;
    if (auto field = std::dynamic_pointer_cast<TextField>(view); field && field->canBeTyped()) fields.push_back(field);
    for (const auto& sub : view->subviews()) collect(sub, fields);
}

// A page made anew, and what holds its next submission.
struct Made {
    std::weak_ptr<ViewController> page;
    Hold hold;
    Session::Ticket ticket;  // the session period of the submission
    bool held = true;  // until a submission of the page went
};

std::vector<Made>& made() {
    static std::vector<Made> pages;
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const Made& m) { return m.page.expired(); }), pages.end());
    return pages;
}

Made* find(const ViewController& page) {
    for (auto& m : made())
        if (m.page.lock().get() == &page) return &m;
    return nullptr;
}

// Puts `fresh` where `old` stands; answers whether it could.
bool replace(const std::shared_ptr<ViewController>& old, const std::shared_ptr<ViewController>& fresh) {
    fresh->hidesBottomBarWhenPushed = old->hidesBottomBarWhenPushed;
    auto parent = old->parentViewController();
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(parent)) {
        auto stack = nav->viewControllers();
        std::replace(stack.begin(), stack.end(), old, fresh);
        nav->setViewControllers(stack, false);
        return true;
    }
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent)) {
        auto roots = tabs->viewControllers();
        const long selected = tabs->selectedIndex();
        std::replace(roots.begin(), roots.end(), old, fresh);
        tabs->setViewControllers(roots);
        tabs->setSelectedIndex(selected);
        return true;
    }
    if (!parent && old->isViewLoaded())
        if (auto window = old->view()->window(); window && window->rootViewController() == old) {
            window->setRootViewController(fresh);
            return true;
        }
    return false;
}

}  // namespace

std::vector<std::shared_ptr<TextField>> typedFields(ViewController& page) {
    std::vector<std::shared_ptr<TextField>> fields;
    if (page.isViewLoaded()) collect(page.view(), fields);
    return fields;
}

std::shared_ptr<ViewController> makeAnew(ViewController& page, const std::vector<std::weak_ptr<TextField>>& keeps,
                                         const Session::Ticket& ticket) {
    auto old = page.shared_from_this();
    Hold hold;
    for (const auto& field : typedFields(page)) {
        const bool kept = std::any_of(keeps.begin(), keeps.end(), [&](const auto& k) { return k.lock() == field; });
        if (!kept && !field->text().empty()) hold.fields.push_back({field->placeholder()});
    }
    hold.since = TextField::editClock();
    auto anew = dynamic_cast<const Anew*>(&page);
    auto fresh = anew ? anew->anew() : nullptr;
    // Marked before it shows: its loads go out as those of a page made anew.
    if (fresh) made().push_back({fresh, hold, ticket});
    if (!fresh || !replace(old, fresh)) {
        Log::f("%@ cannot be made anew where it stands: its fields are emptied and held", page.className());
        // Nothing it holds goes out again untouched all the same; its loads are
        // asked again for what the submission changed.
        for (const auto& field : typedFields(page)) {
            const bool kept = std::any_of(keeps.begin(), keeps.end(), [&](const auto& k) { return k.lock() == field; });
            if (kept || field->text().empty()) continue;
            // As the delete key would leave it (what the page works out from the
            // text follows), but no longer the member's: a load may fill it.
            field->setText("");
            field->noteFilled();
            field->sendActionsForControlEvents(EditingChanged);
        }
        auto& pages = made();
        pages.erase(std::remove_if(pages.begin(), pages.end(), [&](const Made& m) { return m.page.lock() == old; }), pages.end());
        pages.push_back({old, hold, ticket});
        return nullptr;
    }
    // What the old page asked for speaks to nobody now.
    PageLoad::drop(page);
    return fresh;
}

bool holds(ViewController& page) {
    const Made* m = find(page);
    return m && m->held && m->ticket.current() && m->hold.holds(page);
}

void sent(const ViewController& page) {
    if (Made* m = find(page)) m->held = false;
}

bool madeAnew(const ViewController& page) { return find(page) != nullptr; }

bool Hold::holds(ViewController& page) const {
    // The page's fields are found by their placeholder (a page may keep more
    // than one field of a placeholder in its views, a row out of sight: the
    // group counts as one).
    const auto typed = typedFields(page);
    std::vector<std::string> seen;
    bool edited = false, any = false;
    for (const Field& wanted : fields) {
        if (std::find(seen.begin(), seen.end(), wanted.placeholder) != seen.end()) continue;
        seen.push_back(wanted.placeholder);
        bool found = false, filled = false;
        for (const auto& field : typed) {
            if (field->placeholder() != wanted.placeholder || !field->window()) continue;
            found = true;
            filled = filled || !field->text().empty();
            edited = edited || field->lastMemberEdit() > since;
        }
        if (!found) continue;
        if (!filled) return true;
        any = true;
    }
    return any && !edited;
}

}  // namespace FreshForm
