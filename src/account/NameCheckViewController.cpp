/*
 * Shows the user's real-name record and the state of its verification. viewDidLoad lays out the
 * table, a note and one untitled button, which is tagged with kStatusButtonTag and later found
 * again by that tag rather than kept in a field. Each viewWillAppear asks the service again
 * through status_. Its answer first sets the button's title and action in showStatus, then
 * replaces dic, and then reloads the table, whose two fixed rows read the name and the card number
 * from dic.
 */
#include "account/NameCheckViewController.h"

#include "account/RealNameViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Url.h"
#include "net/AppConfig.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/BackButton.h"
#include "ui/HotlineCall.h"
#include "ui/PageLook.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
const Color kNoteGrey = Color::rgb(132, 132, 132);
}  // namespace

std::shared_ptr<TableView> NameCheckViewController::tableView() {
    auto root = view();  // loading the view may already have made the table
    // The table is made only once. Later calls, including the several in viewDidLoad, configure
    // and return that same table.
    if (!tableView_) tableView_ = TablePage::table(*this, root->bounds(), TableViewStyle::Grouped);
    return tableView_;
}

void NameCheckViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->addSubview(tableView());
    tableView()->scrollEnabled = false;
    tableView()->setBackgroundColor(Color::rgb(245, 245, 245));
    setTitle("实名认证");
    BackButton::install(*this, weakCall(this, &NameCheckViewController::cancelAction));
    loadControl();
}

void NameCheckViewController::loadControl() {
    const double width = Screen::width();
    // The note spans the screen less 13 points on each side. The button is placed 10 points below
    // the note's bottom edge.
    auto note = make<Label>(Rect(13, 104, width - 26, 30));
    note->setText("注: 为了您的资金安全和权益, 请如实填写真实姓名和身份证号码。");
    note->setFont(Font::system(12));
    note->setTextColor(kNoteGrey);
    note->setNumberOfLines(0);
    view()->addSubview(note);

    // Untitled until the status answer says what it is.
    auto button = PageLook::filledButton(Rect(10, note->frame().maxY() + 10, width - 20, 41), "", PageLook::olderAccent(),
                                         Font::system(15), (width - 20) / 35);
    // The tag is how statusButton finds this button again once the status answer arrives.
    button->setTag(kStatusButtonTag);
    view()->addSubview(button);
}

std::shared_ptr<Button> NameCheckViewController::statusButton() {
    // If no view carries the tag, or that view is not a Button, the result is null and showStatus
    // leaves without doing anything.
    return std::dynamic_pointer_cast<Button>(view()->viewWithTag(kStatusButtonTag));
}

void NameCheckViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto userId = Defaults::standard().stringForKey(SessionKey::UserId);
    // Without a stored user id the path ends in "(null)", as the service expects.
    std::string url = ServiceConfig::serviceBase() + "/userReal/" + (userId ? Url::encodePathSegment(*userId) : "(null)");
    // The record counts whatever its code: one without the status keys reads as 0 and 0.
    status_.start(this, {.url = url,
                         .overlay = "正在刷新数据",
                         .overlaySpins = true,
                         .readsEnvelope = false,
                         .shows = Figures::Account,
                         .received =
                             [this](const Value& answer) {
                                 // The button is updated before dic is replaced. The reload then
                                 // shows the new name and card number.
                                 showStatus(answer);
                                 dic = answer;
                                 tableView()->reloadData();
                             }});
}

void NameCheckViewController::showStatus(const Value& answer) {
    auto button = statusButton();
    if (!button) return;
    // Example: realStatus 0 with sceneStatus 2 gives "try again" wired to sureAction. realStatus 0
    // with sceneStatus 11 reads as verified. realStatus 0 with sceneStatus 5 sends the user to
    // customer service. realStatus 2 returns early.
    const int realStatus = answer["realStatus"].intValue();
    const int sceneStatus = answer["sceneStatus"].intValue();
    std::string state;
    std::function<void()> action;
    if (realStatus == 1) {
        state = "已审核";
    } else if (realStatus == 0) {
        // Every sceneStatus of 3 or below counts as a failed attempt that may be retried,
        // including 0, which is what a missing key reads as.
        if (sceneStatus <= 3) {
            state = "审核失败,请再次认证";
            action = weakCall(this, &NameCheckViewController::sureAction);
        } else if (sceneStatus == 11) {
            state = "已审核";
        } else {
            state = "认证次数超过三次,请联系客服";
            action = weakCall(this, &NameCheckViewController::continueKefu);
        }
    } else {
        return;  // a state this page does not know leaves the button as it was
    }
    // The title is the check-square icon, a space, then the state text. The whole title is set in
    // the icon font at 15 points.
    AttributedString title(format("%@ " + state, IconFont::iconString("fa-check-square-o")));
    title.font = IconFont::fontOfSize(15);
    button->setAttributedTitle(title);
    // Old targets are cleared so an action from an earlier answer does not stay on the button. A
    // verified state therefore leaves the button with no action.
    button->removeAllTargets();
    if (action) button->addTarget(this, "statusAction", [action](Control&) { action(); });
}

std::shared_ptr<TableViewCell> NameCheckViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    // Cells are reused under the identifier "cell". Each one is restyled on every call, so a
    // reused cell looks the same as a new one.
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Value1, "cell");
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    cell->textLabel()->setFont(Font::system(15));
    cell->detailTextLabel()->setFont(Font::system(15));
    cell->detailTextLabel()->setTextColor(kNoteGrey);
    // A missing or null value shows as empty.
    if (indexPath.row == 0) {
        // Row 0 is the name. Any other row shows the card number, and the table has exactly two
        // rows.
        cell->textLabel()->setText("真实姓名");
        cell->detailTextLabel()->setText(dic["realName"].stringValue());
    } else {
        cell->textLabel()->setText("身份证号码");
        cell->detailTextLabel()->setText(dic["cardId"].stringValue());
    }
    return cell;
}

void NameCheckViewController::cancelAction() {
    // The page's overlay is dismissed first, so a pending status notice does not stay on screen
    // after the page leaves.
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void NameCheckViewController::sureAction() {
    // A fresh older real-name page is pushed on top of this one for another attempt. Coming back
    // here triggers viewWillAppear, which asks for the status again.
    if (auto nav = navigationController()) nav->pushViewController(make<RealNameViewController>(), true);
}

// The hotline number comes from the app configuration.
void NameCheckViewController::continueKefu() { HotlineCall::offer(*this, AppConfig::hotline()); }
