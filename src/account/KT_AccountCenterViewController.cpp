#include "account/KT_AccountCenterViewController.h"

#include "account/KT_ChangeJIaoyiPasswordController.h"
#include "account/KT_ChangeLoginPasswordViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/LoadText.h"
#include "ui/PageLook.h"
#include "ui/Session.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "ui/WindowCovers.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"
#include "wallet/KT_AddbankViewController.h"
#include "ui/KT_FourthCell.h"
#include "wallet/KT_MyBankViewController.h"
#include "ui/KT_RealNameCell.h"

namespace {
const char* const kLoggedOutMark = "王";
const Color kPageBackground = Color::rgb(245, 245, 245);
}  // namespace

void KT_AccountCenterViewController::loadView() {
    // The page's interface file: a grouped table filling the view.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Grouped);
}

void KT_AccountCenterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("账户设置");
    BackButton::install(*this, weakCall(this, &KT_AccountCenterViewController::cancelAction));

    tableView->setBackgroundColor(kPageBackground);
    tableView->registerNib<KT_FourthCell>("KT_FourthCell", "centercell");
    tableView->registerNib<KT_RealNameCell>("KT_RealNameCell", "realcell");
    nameArray = {"绑卡认证", "修改登录密码", "修改交易密码"};
    tupianArray = {"shiming.png", "xiugaidenglu.png", "wangjimima.png"};
}

void KT_AccountCenterViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto& defaults = Defaults::standard();
    if (defaults.string(SessionKey::Select) == kLoggedOutMark) {
        if (auto tabs = tabBarController()) tabs->setSelectedIndex(0);
    }
    if (defaults.integerForKey(SessionKey::RealName) == 1) showRealNameGuide();
    loadUser();
}

void KT_AccountCenterViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // The guide is shown once after each successful verification.
    Defaults::standard().removeObjectForKey(SessionKey::RealName);
}

void KT_AccountCenterViewController::showRealNameGuide() {
    auto window = Application::shared().keyWindow();
    if (!window) return;
    auto guide = make<ImageView>(window->bounds());
    guide->setImage(Image::named("shimingrenzheng-2.png"));
    guide->setUserInteractionEnabled(true);
    guide->setTag(kGuideTag);
    // The close mark of the picture lies under this tap area.
    auto close = make<Button>(Rect(AdaptiveClass::cellWidth(320), AdaptiveClass::cellWidth(185),
                                   AdaptiveClass::cellWidth(54), AdaptiveClass::cellWidth(54)),
                              ButtonType::System);
    // The guide belongs to the window and may outlive the page: its close needs no page.
    close->addTarget(this, "removeImageView", [](Control&) { removeGuide(); });
    guide->addSubview(close);
    // The newcomer's: it goes with the session, and with the root it was laid over.
    WindowCovers::lay(guide, WindowCovers::Owner::Member);
}

void KT_AccountCenterViewController::removeImageView() { removeGuide(); }

void KT_AccountCenterViewController::removeGuide() {
    auto window = Application::shared().keyWindow();
    if (!window) return;
    for (auto& v : window->subviews()) {
        if (v->tag() == kGuideTag) {
            v->removeFromSuperview();
            return;
        }
    }
}

void KT_AccountCenterViewController::loadUser() {
    user_.start(this, {.url = ServiceConfig::serviceBase() + "/user",
                       .overlay = "数据加载中",
                       .overlaySpins = true,
                       // The binding and verification row.
                       .shows = Figures::Account,
                       .received =
                           [this](const Value& answer) {
                               dataDic = answer;
                               tableView->reloadData();
                           },
                       // A refusal keeps the rows; the binding row says so when tapped.
                       .refusal = Refusal::Quiet,
                       // The binding row shows how the load ended (a tap asks again).
                       .ended = [this] { tableView->reloadData(); }});
}

int KT_AccountCenterViewController::bankStatus() const { return dataDic["bankStatus"].intValue(); }

void KT_AccountCenterViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- table

long KT_AccountCenterViewController::numberOfRowsInSection(TableView&, long) { return (long)nameArray.size(); }

std::shared_ptr<TableViewCell> KT_AccountCenterViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<KT_RealNameCell>(table.dequeueReusableCellWithIdentifier("realcell", indexPath));
        if (!cell) return make<TableViewCell>();
        cell->nameLabel->setText("绑定认证");
        cell->iconImage->setImage(Image::named("shiming.png"));
        const int status = bankStatus();
        if (auto unknown = LoadText::unknown({&user_}, "")) {
            // Not "未认证" for a member whose record has not come: nothing, or how the load ended.
            cell->statueLabel->setText(*unknown);
            cell->statueLabel->setTextColor(Color::rgb(153, 153, 153));
            cell->statueImage->setImage(Image::named(KT_RealNameCell::kDefaultStatueImage));
        } else if (status == 1) {
            cell->statueLabel->setText("已认证");
            cell->statueLabel->setTextColor(PageLook::olderAccent());
            cell->statueImage->setImage(Image::named("renz.png"));
        } else {
            cell->statueLabel->setText(status == 0 ? "未认证" : "认证中");
            cell->statueLabel->setTextColor(Color::rgb(211, 95, 20));
            // The picture stays the cell's own mark.
            cell->statueImage->setImage(Image::named(KT_RealNameCell::kDefaultStatueImage));
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KT_FourthCell>(table.dequeueReusableCellWithIdentifier("centercell", indexPath));
    if (!cell) return make<TableViewCell>();
    const size_t row = (size_t)indexPath.row;
    cell->nameLabel->setText(row < nameArray.size() ? nameArray[row] : "");
    if (row == 2) cell->iconImage->setImage(IconFont::imageWithIcon("fa-shield", std::nullopt, Color::rgb(39, 228, 223), Size{21, 21}));
    else cell->iconImage->setImage(Image::named(row < tupianArray.size() ? tupianArray[row] : ""));
    return cell;
}

double KT_AccountCenterViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(48); }

double KT_AccountCenterViewController::heightForHeaderInSection(TableView&, long) { return 10; }

double KT_AccountCenterViewController::heightForFooterInSection(TableView&, long) { return AdaptiveClass::cellHeight(70); }

std::shared_ptr<View> KT_AccountCenterViewController::viewForFooterInSection(TableView&, long) {
    const double width = Screen::width();
    auto footer = make<View>(Rect(0, 0, width, 70));
    footer->setBackgroundColor(kPageBackground);
    auto quit = PageLook::filledButton(Rect(20, 15, width - 40, AdaptiveClass::cellHeight(48)), "退出登录", PageLook::liveAccent(),
                                       AdaptiveClass::syFontSize(16), 4);
    quit->addTarget(this, "quitLogin", weakCall(this, &KT_AccountCenterViewController::quitLogin));
    footer->addSubview(quit);
    return footer;
}

void KT_AccountCenterViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto nav = navigationController();
    if (!nav) return;
    std::shared_ptr<ViewController> next;
    switch (indexPath.row) {
    case 0:
        // Which page the row opens is the user record's to say.
        if (!user_.ready([this, indexPath] {
                if (tableView) didSelectRowAtIndexPath(*tableView, indexPath);
            }))
            return;
        if (bankStatus() == 1) next = make<KT_MyBankViewController>();
        else next = make<KT_AddbankViewController>();
        break;
    case 1: next = make<KT_ChangeLoginPasswordViewController>(); break;
    case 2: next = make<KT_ChangeJIaoyiPasswordController>(); break;
    default: return;
    }
    nav->pushViewController(next, true);
}

// ---- logout

void KT_AccountCenterViewController::quitLogin() {
    // Ask first: the service hears of the logout only once the user has confirmed.
    auto sheet = make<ActionSheet>("确定退出登录?", selfAs<ActionSheetDelegate>(), "取消", "确定");
    sheet->showInView(view());
}

void KT_AccountCenterViewController::actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) {
    if (index != sheet.destructiveButtonIndex()) return;
    StatusOverlay::showStatus("\n  用户已退出登录  \n", this);
    auto& defaults = Defaults::standard();
    defaults.setObject(kLoggedOutMark, SessionKey::Select);
    // The service hears of it while the token is still there; then the session
    // ends on every tab, this page with it, and one login page comes up.
    Session::logout(*this);
}
