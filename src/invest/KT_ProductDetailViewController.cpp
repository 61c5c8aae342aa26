#include "invest/KT_ProductDetailViewController.h"

#include "foundation/Format.h"
#include "foundation/Url.h"
#include "foundation/ValueFields.h"
#include "invest/KT_InvestmentRecordViewController.h"
#include "invest/KT_ItemMaterialPublicityViewController.h"
#include "invest/KT_PDetailSubscribeCell.h"
#include "invest/KT_ProductDetailGeneralCell.h"
#include "invest/KT_ProductDetailSecondCell.h"
#include "invest/KT_ProductDetailTopCell.h"
#include "invest/KT_ProductMessageViewController.h"
#include "invest/KT_SubscribeViewController.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/Envelope.h"
#include "ui/LoadText.h"
#include "ui/PageLook.h"
#include "ui/Session.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "wallet/KT_AddbankViewController.h"

namespace {
const Color kOrange = PageLook::liveAccent();
const Color kBackground = Color::rgb(245, 245, 245);

const std::string kInvest = "立即投资";
const std::string kLogin = "请先登录";
const std::string kBind = "绑卡认证";
const std::string kOther = "申购其他项目";
const std::string kLoading = "数据加载中";

// The parts of the detail answer the page keeps beside the record, found in one
// pass over its members (absent when missing).
struct DetailParts {
    const Value* verify;
    const Value* content;
    const Value* images;
    explicit DetailParts(const Value& answer) {
        enum { Verify, Content, Images, Count };
        static const FieldKeys keys{{"borrowVerifyJson", Verify}, {"content", Content}, {"borImage", Images}};
        const ValueRefs<Count> parts(keys, answer, ValueRefs<Count>::NullIsKept);
        verify = &parts[Verify];
        content = &parts[Content];
        images = &parts[Images];
    }
};
}  // namespace

void KT_ProductDetailViewController::loadView() {
    // The page's interface file: a plain table filling the view.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Plain);
}

void KT_ProductDetailViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    // The top row reaches under the status bar; orange shows above it while pulled.
    tableView->contentInset.top = -20;
    view()->setBackgroundColor(kOrange);
    registerCells();
}

void KT_ProductDetailViewController::registerCells() {
    tableView->registerNib<KT_ProductDetailTopCell>("KT_ProductDetailTopCell", "dataCell");
    tableView->registerNib<KT_ProductDetailSecondCell>("KT_ProductDetailSecondCell", "KT_ProductDetailSecondCell");
    tableView->registerNib<KT_ProductDetailGeneralCell>("KT_ProductDetailGeneralCell", "KT_ProductDetailGeneralCell");
    tableView->registerNib<KT_PDetailSubscribeCell>("KT_PDetailSubscribeCell", "KT_PDetailSubscribeCell");
}

void KT_ProductDetailViewController::viewWillAppear(bool animated) {
    KT_GeneralViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    loadUserCenter();
    loadNewData();
}

void KT_ProductDetailViewController::viewWillDisappear(bool animated) {
    KT_GeneralViewController::viewWillDisappear(animated);
    // Runs on the back button, a swipe back and a push alike: the next page finds the bar.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

// ---- hooks of the page base

void KT_ProductDetailViewController::initializeData() {
    view()->setBackgroundColor(kBackground);
    tableView->setBackgroundColor(kBackground);
    tableView->separatorStyle = TableViewCellSeparatorStyle::None;
}

void KT_ProductDetailViewController::loadNewData() {
    setPageNumber(1);
    setIsPullRefresh(true);
    loadDataWithPageNumber(pageNumber());
}

void KT_ProductDetailViewController::loadMoreData() {
    setIsPullRefresh(false);
    setPageNumber(pageNumber() + 1);
    loadDataWithPageNumber(pageNumber());
}

void KT_ProductDetailViewController::loadDataWithPageNumber(long long) { loadDetail(); }

void KT_ProductDetailViewController::leftButton() {
    // The bar is hidden: back button and title are drawn on the table and scroll with it.
    headerBackButton = make<Button>(Rect(0, 20, 50, 50), ButtonType::Custom);
    headerBackButton->setBackgroundColor(Color::clear());
    headerBackButton->addTarget(this, "cancelAction:", weakCall(this, &KT_ProductDetailViewController::cancelAction));
    auto arrow = make<ImageView>(Rect(15, 35, 10, 17));
    arrow->setImage(Image::named("return.png"));
    headerTitleLabel = make<Label>(Rect(25, 35, Screen::width() - 50, 17));
    headerTitleLabel->setText(nameString);
    headerTitleLabel->setTextAlignment(TextAlignment::Center);
    headerTitleLabel->setTextColor(Color::white());
    headerTitleLabel->setFont(Font::system(17));
    // The white title and arrow stand on the top row's orange; until that row has
    // come (its load still out or failed) a band of it stands behind them.
    auto band = make<View>(Rect(0, 0, Screen::width(), 70));
    band->setBackgroundColor(kOrange);
    band->setUserInteractionEnabled(false);
    tableView->addSubview(band);
    tableView->addSubview(arrow);
    tableView->addSubview(headerTitleLabel);
    tableView->addSubview(headerBackButton);
}

void KT_ProductDetailViewController::configurationNavigationController() {
    if (auto bar = applyLiveBarLook()) {
        bar->barStyle = 1;  // black
        bar->translucent = true;
    }
    setTitle(nameString);
}

void KT_ProductDetailViewController::configurationRefreshing() {
    header_ = RefreshHeader::attach(tableView, this, "loadNewData", weakCall(this, &KT_ProductDetailViewController::loadNewData));
}

// ---- requests

void KT_ProductDetailViewController::loadUserCenter() {
    // Any answer but "R0001" changes nothing and says nothing.
    userCentre_.start(this, {.url = ServiceConfig::serviceBase() + "/userCenter",
                             .overlay = "网络加载,请稍后",
                             .shows = Figures::Account,
                             .received =
                                 [this](const Value& answer) {
                                     realStatu = answer["realStatus"].describe();
                                     tableView->reloadData();
                                 },
                             .refusal = Refusal::Quiet,
                             // The button shows how it ended (a tap asks again).
                             .ended = [this] { tableView->reloadData(); }});
}

void KT_ProductDetailViewController::loadDetail() {
    detail_.start(this, {.url = ServiceConfig::serviceBase() + "/borrow/" + Url::encodePathSegment(idString),
                         .overlay = "数据加载中,请稍后",
                         // The open amount, the member's balance and red packets.
                         .shows = Figures::Money,
                         .received = [this](const Value& answer) { showDetail(answer); },
                         // A refusal is told; the rows and the button keep what the last detail brought.
                         // Every end reloads the rows, an answer's included.
                         .ended =
                             [this] {
                                 endRefreshing();
                                 tableView->reloadData();  // the button shows how it ended
                             }});
}

void KT_ProductDetailViewController::showDetail(const Value& answer) {
    const DetailParts parts(answer);
    verifyInfo = VerifyInfo::objectWithKeyValues(*parts.verify);
    const Value& content = *parts.content;
    if (content.isString()) baseInfo = content.rawString();  // into the text it had
    else baseInfo = content.stringValue();
    userArray = BorImage::objectArrayWithKeyValuesArray(*parts.images);
    detail = InvestDetail::initWithDictionary(answer);
    // The load's `ended`, which comes right after, reloads the rows once.
}

void KT_ProductDetailViewController::endRefreshing() {
    if (header_) header_->endRefreshing();
}

void KT_ProductDetailViewController::sessionEnded() {
    // The member's real-name status, balance and red packets went with the
    // session, at once (also while the detail is asked for again, or if that
    // fails): the project's own figures stay. The detail is asked for again as a
    // visitor sees it.
    realStatu.reset();
    if (detail) {
        auto project = std::make_shared<InvestDetail>(*detail);
        project->userFlg = Value();
        project->userAbleMoney = Value();
        project->userHongbaoItem = Value();
        detail = project;
    }
    if (!isViewLoaded()) return;  // its loading will ask for the detail
    endRefreshing();
    tableView->reloadData();
    loadNewData();
}

// ---- the action button

std::string KT_ProductDetailViewController::buttonTitle() const { return currentButtonTitle(); }

bool KT_ProductDetailViewController::loggedOut() const {
    // Without a session the member is logged out, whatever an earlier detail said;
    // with one, only a detail that came says so. A detail that has not come (or
    // failed) does not take the member for logged out.
    if (!Session::active()) return true;
    return detail && detail->userFlg.longLongValue() == 0;
}

std::string KT_ProductDetailViewController::currentButtonTitle() const {
    const InvestDetail& d = detail ? *detail : InvestDetail::empty();
    const long long userFlg = d.userFlg.longLongValue();
    if (loggedOut()) return kLogin;
    // A member's road needs the detail and the real-name status: until both came
    // the button names none (never "绑卡认证" for a verified member).
    if (auto unknown = LoadText::unknown({&detail_, &userCentre_}, kLoading)) return *unknown;
    if (!realStatu || leadingInteger(*realStatu) == 0) return kBind;
    if (d.showBorrowStatus.rawString() == "募集中" && userFlg == 1) return kInvest;
    return kOther;
}

void KT_ProductDetailViewController::commonAction(Button& sender) {
    const std::string title = sender.currentTitle();
    if (title == kLogin && !Session::active()) {
        presentLogin();  // a visitor: nothing of the detail is needed
        return;
    }
    // Every other road reads the detail, and all but the login the real-name
    // status: while either has not come, the member is told and it is asked for again.
    // A tap while one is under way waits for it, then acts as the button says by then.
    auto again = [this, weak = std::weak_ptr<Button>(std::static_pointer_cast<Button>(sender.shared_from_this()))] {
        if (auto button = weak.lock()) commonAction(*button);
    };
    if (!detail_.ready(again)) return;
    if (title != kLogin && !userCentre_.ready(again)) return;
    auto nav = navigationController();
    // What the button says now that the data is there (a tap on its loading text).
    const std::string now = currentButtonTitle();
    if (now == kInvest) {
        pushSubscribe();
    } else if (now == kLogin) {
        presentLogin();
    } else if (now == kBind) {
        if (nav) nav->pushViewController(make<KT_AddbankViewController>(), true);
    } else {
        if (nav) nav->popViewControllerAnimated(true);
    }
}

void KT_ProductDetailViewController::presentLogin() { Session::presentLogin(Session::LoginHandOff::Opener); }

void KT_ProductDetailViewController::pushSubscribe() {
    auto subscribe = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
    subscribe->detail = detail;
    subscribe->projectName = nameString;
    if (auto nav = navigationController()) nav->pushViewController(subscribe, true);
}

void KT_ProductDetailViewController::subscribeBtnAction() {
    // The confirmation is made from the detail.
    if (!detail_.ready([this] { subscribeBtnAction(); })) return;
    pushSubscribe();
}

void KT_ProductDetailViewController::pushToLogin() { Session::pushLogin(navigationController()); }

void KT_ProductDetailViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- table

long KT_ProductDetailViewController::numberOfRowsInSection(TableView&, long) { return 6; }

std::shared_ptr<TableViewCell> KT_ProductDetailViewController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    std::shared_ptr<TableViewCell> cell;
    switch (ip.row) {
    case 0:
        if (auto top = table.dequeueReusableCell<KT_ProductDetailTopCell>("dataCell", ip)) {
            top->setInvestDetail(detail);
            cell = std::move(top);
        }
        break;
    case 1:
        if (auto second = table.dequeueReusableCell<KT_ProductDetailSecondCell>("KT_ProductDetailSecondCell", ip)) {
            second->setAModel(detail);
            cell = std::move(second);
        }
        break;
    case 2:
    case 3:
    case 4:
        if (auto link = table.dequeueReusableCell<KT_ProductDetailGeneralCell>("KT_ProductDetailGeneralCell", ip)) {
            if (ip.row == 2) link->leftImageString("fa-file-text", "项目基本信息");
            else if (ip.row == 3) link->leftImageName("Project_Information.png", "项目材料公示");
            else link->leftImageName("Investment_Record.png", "投资记录");
            cell = std::move(link);
        }
        break;
    default:
        if (auto action = table.dequeueReusableCell<KT_PDetailSubscribeCell>("KT_PDetailSubscribeCell", ip)) {
            action->subscribeBtn->setTitle(currentButtonTitle());
            // The row is only ever this table's: its button gets the page's action once.
            if (action->subscribeBtn->targetCount(TouchUpInside) == 0)
                action->subscribeBtn->addTarget(this, "commonAction:", [weak = weakAs<KT_ProductDetailViewController>()](Control& sender) {
                    auto self = weak.lock();
                    auto button = dynamic_cast<Button*>(&sender);
                    if (self && button) self->commonAction(*button);
                });
            cell = std::move(action);
        }
        break;
    }
    if (!cell) cell = make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    return cell;
}

double KT_ProductDetailViewController::heightForRowAtIndexPath(TableView&, IndexPath ip) {
    switch (ip.row) {
    case 0: return AdaptiveClass::cellHeight(220) + 64;
    case 1: return KT_ProductDetailSecondCell::rowHeight();
    case 2:
    case 3:
    case 4: return AdaptiveClass::cellHeight(58);
    default: return KT_PDetailSubscribeCell::getKT_PDetailSubscribeCell();
    }
}

void KT_ProductDetailViewController::didSelectRowAtIndexPath(TableView& table, IndexPath ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (loggedOut()) {
        AlertView::show("提示", "请登录后查看", nullptr, "确定");
        return;
    }
    auto nav = navigationController();
    if (!nav) return;
    if (ip.row == 2) {
        if (!detail_.ready([this, ip] { didSelectRowAtIndexPath(*tableView, ip); })) return;  // the text and the verifications come with the detail
        auto info = Nib::controller<KT_ProductMessageViewController>("KT_ProductMessageViewController");
        info->baseInfo = baseInfo;
        info->verifyInfo = verifyInfo;
        info->aID = idString;
        nav->pushViewController(info, true);
    } else if (ip.row == 3) {
        if (!detail_.ready([this, ip] { didSelectRowAtIndexPath(*tableView, ip); })) return;  // the pictures come with the detail
        auto materials = Nib::controller<KT_ItemMaterialPublicityViewController>("KT_ItemMaterialPublicityViewController");
        materials->setImagesArray(userArray);
        nav->pushViewController(materials, true);
    } else if (ip.row == 4) {
        // The project's id came with the page.
        auto investors = Nib::controller<KT_InvestmentRecordViewController>("KT_InvestmentRecordViewController");
        investors->ID = idString;
        nav->pushViewController(investors, true);
    }
}
