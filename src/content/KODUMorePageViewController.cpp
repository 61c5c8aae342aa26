/*
 * Shows the more page: a grouped table of seven fixed rows under a picture header a quarter of the
 * screen high. A tapped row pushes a list or article page with the bottom bar hidden, or offers to
 * call the hotline. A rightward swipe switches the tab bar to kPurseTab with a sliding transition.
 */
#include "content/KODUMorePageViewController.h"

#include "content/AboutUsController.h"
#include "content/GeneralViewController.h"
#include "content/HelpCenterController.h"
#include "content/HotActiveViewController.h"
#include "content/KT_MorePageViewController.h"
#include "content/WebNoticeController.h"
#include "foundation/Format.h"
#include "ui/HotlineCall.h"
#include "ui/TablePage.h"
#include "uikit/ImageView.h"
#include "uikit/LayerTransition.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"

std::shared_ptr<TableView> KODUMorePageViewController::tableView() {
    if (!tableView_) tableView_ = TablePage::table(*this, view()->bounds(), TableViewStyle::Grouped);
    return tableView_;
}

void KODUMorePageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The recogniser gets both the selector name and a closure. The closure holds the page weakly,
    // so a swipe after the page is gone does nothing.
    view()->addGestureRecognizer(makeSwipeRecognizer(
        SwipeDirection::Right, this, "fingerTapped:", [weak = weakAs<KODUMorePageViewController>()](GestureRecognizer& g) {
            if (auto self = weak.lock()) self->fingerTapped(g);
        }));
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->backgroundImage = Image::named("daohanglan.png");
        bar->titleFont = Font::system(17);
        bar->titleColor = Color::white();
    }
    navigationItem().title = "更多";
    view()->addSubview(tableView());
    dataArray = {"网站公告", "活动中心", "关于我们", "安全保障", "帮助中心", "联系我们", "客服电话"};
}

void KODUMorePageViewController::fingerTapped(GestureRecognizer&) {
    auto tabs = tabBarController();
    if (!tabs) return;
    LayerTransition transition;
    transition.duration = 0.5;
    transition.type = LayerTransition::Type::MoveIn;
    transition.subtype = LayerTransition::Subtype::FromLeft;
    transition.timing = LayerTransition::Timing::EaseOut;
    // The transition is added to the tab bar controller's view layer before the switch, so the new
    // tab moves in from the left over half a second.
    LayerAnimations::add(tabs->view(), transition);
    tabs->setSelectedIndex(kPurseTab);
}

std::shared_ptr<TableViewCell> KODUMorePageViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = table.dequeueReusableCellWithIdentifier(kId);
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Value1, kId);
    cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    const size_t row = (size_t)indexPath.row;
    cell->textLabel()->setText(row < dataArray.size() ? dataArray[row] : "");
    cell->textLabel()->setFont(Font::system(15));
    // Only the hotline row has a detail; a reused row loses one it had.
    cell->detailTextLabel()->setText(indexPath.row == 6 ? KT_MorePageViewController::hotline() : "");
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    return cell;
}

std::shared_ptr<View> KODUMorePageViewController::viewForHeaderInSection(TableView&, long) {
    const Rect frame(0, 0, Screen::width(), Screen::height() * 0.25);
    auto header = make<View>(frame);
    auto picture = make<ImageView>(frame);
    picture->setImage(Image::named("lananyizhan.jpg"));
    header->addSubview(picture);
    return header;
}

// Matches the header view's frame, a quarter of the screen's height.
double KODUMorePageViewController::heightForHeaderInSection(TableView&, long) { return Screen::height() * 0.25; }

void KODUMorePageViewController::push(const std::shared_ptr<ViewController>& page) {
    // This is set before the push, so the tab bar is hidden for the new page.
    page->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KODUMorePageViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // The case numbers follow the order of dataArray set in viewDidLoad. Reordering that list
    // means changing these cases and the hotline row check in cellForRowAtIndexPath too.
    switch (indexPath.row) {
        case 0: push(make<WebNoticeController>()); break;
        case 1: push(make<HotActiveViewController>()); break;
        case 2: push(make<AboutUsController>()); break;
        case 4: push(make<HelpCenterController>()); break;
        case 5: {
            // Example: "联系我们" is not "活动中心", so this page asks "<base>/article/450".
            auto page = make<GeneralViewController>();
            page->setTitle("联系我们");
            page->setID(format("%d", 450));
            push(page);
            break;
        }
        case 6: HotlineCall::offer(*this, KT_MorePageViewController::hotline()); break;
        default: break;  // "安全保障" opens nothing
    }
}
