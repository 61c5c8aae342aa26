#include "ui/FreshForm.h"

#include <algorithm>

#include "ui/PageLoad.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

namespace FreshForm {

namespace {

void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<TextField>>& fields) {
    if (!view) return;
    if (auto field = std::dynamic_pointer_cast<TextField>(view); field && field->canBeTyped()) fields.push_back(field);
    for (const auto& sub : view->subviews()) collect(sub, fields);
}

}  // namespace

std::vector<std::shared_ptr<TextField>> typedFields(ViewController& page) {
    std::vector<std::shared_ptr<TextField>> fields;
    if (page.isViewLoaded()) collect(page.view(), fields);
    return fields;
}

Hold standAsNew(ViewController& page, const std::vector<std::weak_ptr<TextField>>& keeps) {
    Hold hold;
    for (const auto& field : typedFields(page)) {
        const bool kept = std::any_of(keeps.begin(), keeps.end(), [&](const auto& k) { return k.lock() == field; });
        if (kept || field->text().empty()) continue;
        hold.fields.push_back(field);
        // As the delete key would leave it: what the page works out from the text follows.
        field->setText("");
        field->sendActionsForControlEvents(EditingChanged);
    }
    hold.since = TextField::editClock();
    if (auto kept = dynamic_cast<Kept*>(&page)) kept->clearKept();
    PageLoad::standAsNew(page);
    return hold;
}

bool Hold::holds() const {
    bool edited = false, any = false;
    for (const auto& weak : fields) {
        auto field = weak.lock();
        if (!field || !field->window() || !field->canBeTyped()) continue;
        if (field->text().empty()) return true;
        any = true;
        edited = edited || field->lastMemberEdit() > since;
    }
    return any && !edited;
}

}  // namespace FreshForm
