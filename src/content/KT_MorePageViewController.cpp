#include "content/KT_MorePageViewController.h"

#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "content/AboutUsController.h"
#include "content/HelpCenterController.h"
#include "content/HotActiveViewController.h"
#include "content/KT_MoreCell.h"
#include "content/WebNoticeController.h"
#include "foundation/Defaults.h"
#include "net/AppConfig.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "rewards/KT_YaoqingFriendController.h"
#include "ui/AdaptiveClass.h"
#include "ui/HotlineCall.h"
#include "ui/PageLook.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Nib.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
const Color kGrey245 = Color::rgb(245, 245, 245);
const char* const kLoggedOut = "3";  // "select" after a refused probe or a logout

struct Row {
    const char* text;
    const char* picture;  // a picture of the app, or
    const char* icon;     // an icon of the icon font in `colour`
    Color colour;
};
const Row kRows[2][4] = {
    {{"活动中心", "remen.png", nullptr, {}}, {"消息公告", nullptr, "fa-bullhorn", PageLook::liveAccent()}, {}, {}},
    {{"邀请好友", nullptr, "fa-share-square", Color::rgb(81, 159, 233)},
     {"关于我们", nullptr, "fa-user", Color::rgb(34, 209, 221)},
     {"帮助中心", nullptr, "fa-question-circle", Color::rgb(76, 227, 170)},
     {"客服电话", "dianhua.png", nullptr, {}}},
};
}  // namespace

std::string KT_MorePageViewController::hotline() { return AppConfig::hotline(); }

void KT_MorePageViewController::loadView() {
    // The interface file: a grouped table filling the page.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Grouped);
}

void KT_MorePageViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    // No bar buttons: zero-size plain buttons that do nothing.
    navigationItem().leftBarButtonItem = make<BarButtonItem>(make<Button>(Rect(0, 0, 0, 0), ButtonType::System));
    navigationItem().rightBarButtonItem = make<BarButtonItem>(make<Button>(Rect(0, 0, 0, 0), ButtonType::System));
    navigationItem().title = "更多";
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->backgroundImage = Image::named("Top_Article.png");
        bar->titleFont = Font::system(17);
        bar->titleColor = Color::white();
    }
    tableView->setBackgroundColor(kGrey245);
    tableView->registerNib<KT_MoreCell>(KT_MoreCell::kNibName, KT_MoreCell::kReuseIdentifier);
    tableView->registerNib<KT_QuitLoginCell>(KT_QuitLoginCell::kNibName, KT_QuitLoginCell::kReuseIdentifier);
}

void KT_MorePageViewController::viewWillAppear(bool animated) {
    KT_GeneralViewController::viewWillAppear(animated);
    probeLogin();
}

void KT_MorePageViewController::probeLogin() {
    // Any answer but "R0001" and "U0000", or a failure, changes nothing and says nothing.
    login_.start(this, {.url = ServiceConfig::serviceBase() + "/userCenter",
                        .received =
                            [this](const Value&) {
                                isLogin = true;
                                tableView->reloadData();
                            },
                        .refusal = Refusal::Quiet,
                        .sessionLost =
                            [this] {
                                auto& defaults = Defaults::standard();
                                defaults.setObject(kLoggedOut, SessionKey::Select);
                                defaults.synchronize();
                                isLogin = false;
                                tableView->reloadData();
                            }});
}

void KT_MorePageViewController::inviteFriends() {
    if (!Session::active()) {
        AlertView::show("提示", "登录账户后邀请好友", nullptr, "确定");
        return;
    }
    // A session is stored: only a probe that said it holds lets the member invite.
    // A tap while the probe is out waits for it; after a failed or refused one
    // the member is told and it is asked for again.
    if (!isLogin && !login_.ready([this] { inviteFriends(); })) return;
    push(Nib::controller<KT_YaoqingFriendController>("KT_YaoqingFriendController"));
}

long KT_MorePageViewController::numberOfRowsInSection(TableView&, long section) { return section == 0 ? 2 : 4; }

std::shared_ptr<TableViewCell> KT_MorePageViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_MoreCell>(table.dequeueReusableCellWithIdentifier(KT_MoreCell::kReuseIdentifier, indexPath));
    if (!cell) return make<TableViewCell>();
    if (indexPath.section < 0 || indexPath.section > 1 || indexPath.row < 0 || indexPath.row >= (indexPath.section == 0 ? 2 : 4))
        return cell;
    const Row& row = kRows[indexPath.section][indexPath.row];
    cell->nameLabel->setText(row.text);
    const double side = AdaptiveClass::cellHeight(25);
    cell->iconImage->setImage(row.picture ? Image::named(row.picture)
                                          : IconFont::imageWithIcon(row.icon, std::nullopt, row.colour, Size{side, side}));
    return cell;
}

std::shared_ptr<View> KT_MorePageViewController::viewForFooterInSection(TableView&, long section) {
    if (section != 1) return nullptr;
    const double w = Screen::width();
    Aview = make<View>(Rect(0, 0, w, AdaptiveClass::cellHeight(80)));
    Aview->setBackgroundColor(kGrey245);
    quitButton = PageLook::filledButton(Rect(10, 20, w - 20, AdaptiveClass::cellHeight(48)), "退出登录", PageLook::liveAccent(),
                                        AdaptiveClass::syFontSize(16), 4);
    quitButton->addTarget(this, "quitLogin", weakCall(this, &KT_MorePageViewController::quitLogin));
    if (isLogin) Aview->addSubview(quitButton);
    else quitButton->removeFromSuperview();
    return Aview;
}

double KT_MorePageViewController::heightForFooterInSection(TableView&, long section) {
    return section == 1 ? AdaptiveClass::cellHeight(80) : 0;
}

double KT_MorePageViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(48); }

void KT_MorePageViewController::push(const std::shared_ptr<ViewController>& page) {
    page->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KT_MorePageViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        if (indexPath.row == 0) push(make<HotActiveViewController>());
        else if (indexPath.row == 1) push(make<WebNoticeController>());
        return;
    }
    switch (indexPath.row) {
        case 0: inviteFriends(); break;
        case 1: push(make<AboutUsController>()); break;
        case 2: push(make<HelpCenterController>()); break;
        case 3: showHotlineSheet(); break;
        default: break;
    }
}

void KT_MorePageViewController::showHotlineSheet() {
    // Not kept in `actionSheet`: that one is the logout confirmation.
    HotlineCall::offer(*this, hotline());
}

void KT_MorePageViewController::quitLogin() {
    // Ask first: the service hears of the logout only once the user has confirmed.
    actionSheet = make<ActionSheet>("确定退出登录?", selfAs<ActionSheetDelegate>(), "取消", "确定");
    actionSheet->showInView(view());
}

void KT_MorePageViewController::actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) {
    if (index != 0) return;  // "取消"
    if (&sheet == actionSheet.get()) confirmLogout();
}

void KT_MorePageViewController::confirmLogout() {
    StatusOverlay::showStatus("\n  用户已退出登录  \n", this);
    isLogin = false;
    if (quitButton) quitButton->setHidden(true);
    auto& defaults = Defaults::standard();
    defaults.setObject(kLoggedOut, SessionKey::Select);
    defaults.synchronize();
    // The service hears of it with the token still stored; whatever it answers,
    // the session ends on the device and one login page is presented.
    Session::logout(*this);
}

void KT_MorePageViewController::sessionEnded() {
    login_.reset();  // a probe of the ended session under way says nothing more
    isLogin = false;
    if (tableView) tableView->reloadData();  // none before the tab first shows
}
