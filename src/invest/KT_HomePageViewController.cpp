#include "invest/KT_HomePageViewController.h"

#include "content/GeneralViewController.h"
#include "content/KT_ActiveDetailViewController.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "invest/HomePageScrollViewModel.h"
#include "invest/KT_DataShowTableViewCell.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ScrollViewTableViewCell.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/AdaptiveClass.h"
#include "ui/Session.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "ui/WindowCovers.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"

void KT_HomePageViewController::loadView() {
    KT_GeneralViewController::loadView();
    tableView = TablePage::table(*this, view()->bounds(), TableViewStyle::Plain);
    view()->addSubview(tableView);
}

void KT_HomePageViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(252, 252, 252));
    view()->translatesAutoresizingMaskIntoConstraints = true;

    double w = AdaptiveClass::cellWidth(90);
    logoImageView = make<ImageView>(Rect((Screen::width() - w) / 2, AdaptiveClass::cellWidth(30), w, AdaptiveClass::cellWidth(30.6)));
    logoImageView->setImage(Image::named("imageBackHome"));
    logoImageView->setUserInteractionEnabled(false);
    view()->addSubview(logoImageView);

    tableView->registerNib<KT_DataShowTableViewCell>("KT_DataShowTableViewCell", "dataCell");
    tableView->setTableFooterView(make<View>(Rect()));
    if (auto footer = pager.footer()) footer->setHidden(true);
    tableView->separatorStyle = TableViewCellSeparatorStyle::None;
}

void KT_HomePageViewController::configurationNavigationController() {
    if (!applyLiveBarLook()) return;
    navigationItem().title = "青禾通";
}

void KT_HomePageViewController::configurationRefreshing() { pager.attachRefreshing(this, tableView); }

void KT_HomePageViewController::viewWillAppear(bool animated) {
    KT_GeneralViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    requestNotice();
    Defaults::standard().removeObjectForKey(SessionKey::TimeFlag);
    Defaults::standard().synchronize();
    probeUserCenter();
}

void KT_HomePageViewController::viewWillDisappear(bool animated) {
    KT_GeneralViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

// ---- the index: banners and the featured project

void KT_HomePageViewController::loadDataWithPageNumber(long long) {
    // The card and the banners show whatever the answer holds; a refused answer
    // holds no project, and the card's button then asks for the index again.
    index_.start(this, {.url = format("%@/index?way=1", ServiceConfig::serviceBase()),
                        .overlay = "数据加载中,请稍后",
                        // The featured project's progress.
                        .shows = Figures::Money,
                        .received = [this](const Value& answer) { showIndex(answer); },
                        .refused = [this](const Value& answer) { showIndex(answer); },
                        .ended = [this] { stopRefreshing(); }});
}

void KT_HomePageViewController::showIndex(const Value& answer) {
    // A missing list is no banners, a missing project no card.
    dic = answer["indexBorrow"];
    ID = dic["id"];
    name = dic["name"];
    dataArray.clear();
    Log::line(answer.describe());
    for (const auto& banner : answer["indexImageItemList"].elements())
        if (banner.isObject()) dataArray.push_back(banner);
    secondModel = dic.isObject() ? std::make_shared<HomePageSecondModel>(dic) : nullptr;
    tableView->reloadData();
    stopRefreshing();
}

void KT_HomePageViewController::stopRefreshing() {
    if (auto h = pager.header()) h->endRefreshing();
    if (auto f = pager.footer()) f->endRefreshing();
}

void KT_HomePageViewController::sessionEnded() {
    isLogin = false;
    // The login page comes on top: a notice up goes, to come again when the
    // page next appears.
    if (backImageView_) backImageView_->removeFromSuperview();
    // A lost session may have been the index's own answer.
    stopRefreshing();
}

std::shared_ptr<TableViewCell> KT_HomePageViewController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KT_ScrollViewTableViewCell>(table.dequeueReusableCellWithIdentifier("scrollCell"));
        if (!cell) cell = make<KT_ScrollViewTableViewCell>(TableViewCellStyle::Default, "scrollCell");
        std::vector<HomePageScrollViewModel> banners;
        banners.reserve(dataArray.size());
        for (const auto& d : dataArray) banners.emplace_back(d);
        cell->setScrollViewArray(banners);
        // The row lives in this page's table: it must not keep the page alive.
        std::weak_ptr<KT_HomePageViewController> weak = weakAs<KT_HomePageViewController>();
        cell->ActiviteBlock = [weak](const std::string& id) {
            if (auto self = weak.lock()) self->openActivity(id);
        };
        cell->ActicleBlock = [weak](const std::string& id) {
            if (auto self = weak.lock()) self->openArticle(id);
        };
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KT_DataShowTableViewCell>(table.dequeueReusableCellWithIdentifier("dataCell", ip));
    if (!cell) return nullptr;
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    cell->setSecondModel(secondModel);
    cell->investButton->addTarget(this, "investAction", weakCall(this, &KT_HomePageViewController::investAction));
    return cell;
}

double KT_HomePageViewController::heightForRowAtIndexPath(TableView&, IndexPath ip) {
    return ip.row == 0 ? Screen::width() * 5 / 9 : KT_DataShowTableViewCell::getDataShowTableViewCellHeight();
}

void KT_HomePageViewController::didSelectRowAtIndexPath(TableView&, IndexPath) {
    Log::line("-[KT_HomePageViewController tableView:didSelectRowAtIndexPath:]");
}

void KT_HomePageViewController::openActivity(const std::string& id) {
    auto page = make<KT_ActiveDetailViewController>();
    page->setId(id);
    page->navigationItem().title = "活动中心";
    page->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KT_HomePageViewController::openArticle(const std::string& id) {
    auto page = make<GeneralViewController>();
    page->setID(id);
    page->setTitle("内容详情");
    page->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KT_HomePageViewController::investAction() {
    // Told, and the index asked for again, while no index has come.
    if (!index_.ready([this] { investAction(); })) return;
    // An index without a project, or one without an id: there is no detail to open.
    std::string id = ID.stringValue();
    if (id.empty()) return;
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = id;
    detail->nameString = name.stringValue();
    detail->Mask = std::string("1");
    detail->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// ---- the pop-up notice

std::shared_ptr<KT_BackImageHomeView> KT_HomePageViewController::BackimageView() {
    if (!backImageView_) backImageView_ = make<KT_BackImageHomeView>(Screen::bounds());
    return backImageView_;
}

void KT_HomePageViewController::requestNotice() {
    // Only an answer "R0001" offers a notice; nothing else shows anything.
    notice_.start(this, {.url = format("%@/scrollpic?way=4", ServiceConfig::serviceBase()),
                         .received = [this](const Value& answer) { handleNotice(answer); },
                         .refused = [](const Value& answer) { Log::f("________%@", answer.describe()); }});
}

void KT_HomePageViewController::handleNotice(const Value& answer) {
    Log::f("________%@", answer.describe());
    if (answer["typeTarget"].isNull()) return;
    // The login page stays on top: the notice waits until it is closed (the
    // page then appears again and asks for it anew).
    if (Session::loginPresented()) return;
    // Without a picture there is no notice to show, and nothing to remember.
    const Value& picture = answer["imageUrl"];
    std::string imageUrl = picture.isNil() ? "" : picture.stringValue();
    if (imageUrl.empty()) return;
    auto& defaults = Defaults::standard();
    if (defaults.string(SessionKey::ImageClick) == "Yes" && defaults.stringForKey(SessionKey::ImageUrl) == imageUrl) return;

    defaults.setObject(imageUrl, SessionKey::ImageUrl);
    defaults.setObject("NO", SessionKey::ImageClick);
    defaults.synchronize();

    auto notice = BackimageView();
    notice->setImage(Image::named("app_note.png"));
    notice->setCurrentNavigationController(navigationController());
    notice->setDic(answer);
    // Over the whole window; it goes with the root it was laid over.
    WindowCovers::lay(notice, WindowCovers::Owner::App);
}

void KT_HomePageViewController::probeUserCenter() {
    auto self = selfAs<KT_HomePageViewController>();
    Session::probeLoginState(*this, [self](bool loggedIn) { self->isLogin = loggedIn; },
        "0", "+++++++++");
}
