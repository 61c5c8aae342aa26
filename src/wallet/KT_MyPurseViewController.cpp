#include "wallet/KT_MyPurseViewController.h"

#include <algorithm>
#include <string_view>

#include "account/KT_AccountCenterViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/Dates.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/ValueFields.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Text.h"
#include "invest/KT_ZidongTouziController.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "rewards/KT_HongbaoAndJiangliViewController.h"
#include "ui/AdaptiveClass.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "ui/TablePage.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/ImageJpeg.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "ui/KT_FourthCell.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_MoneyRecordController.h"
#include "wallet/KT_MyfirstCell.h"
#include "ui/KT_RealNameCell.h"
#include "ui/Money.h"
#include "wallet/KT_ThriedCell.h"
#include "wallet/KT_TouziDetailViewController.h"

namespace {

const char* const kPlaceholder = "loginli.png";

double scaled(float n) { return AdaptiveClass::cellHeight(n); }

// A date of milliseconds as "MM/dd": nothing for a null or absent time.
std::string shortDate(const Value& millis) {
    if (millis.isNil()) return {};
    return Dates::formatMillis(millis.doubleValue(), "MM/dd");
}

// The balance row's text: "0.00元" when there is none, else the figure as sent.
std::string balanceText(const Value& balance) {
    if (balance.isNil()) return "0.00元";
    std::string text = balance.describe();
    text += "元";
    return text;
}

// The members of the summary the page shows, found in one pass over the answer
// (absent when not sent; a null stays a null).
enum SummaryField { Litpic, Username, RealName, RealStatus, TotalIncome, TenderMoney, TenderTime, RepaymentMoney,
                    RepaymentTime, AbleMoney, SummaryFieldCount };

class SummaryFields : public ValueRefs<SummaryFieldCount> {
public:
    explicit SummaryFields(const Value& answer) : ValueRefs(keys(), answer, NullIsKept) {}

private:
    static const FieldKeys& keys() {
        static const FieldKeys table{
            {"litpic", Litpic},           {"username", Username},           {"realName", RealName},
            {"realStatus", RealStatus},   {"totalIncome", TotalIncome},     {"tenderMoney", TenderMoney},
            {"tenderTime", TenderTime},   {"repaymentMoney", RepaymentMoney}, {"repaymentTime", RepaymentTime},
            {"ableMoney", AbleMoney},
        };
        return table;
    }
};

// A member who passed the real-name check: "realStatus" 1.
bool verified(const Value& realStatus) { return !realStatus.isNil() && realStatus.intValue() == 1; }

ImagePtr emptyImage() { return Image::drawn("", Size{0, 0}); }

}  // namespace

std::shared_ptr<ViewController> KT_MyPurseViewController::anew() const {
    auto page = Nib::controller<KT_MyPurseViewController>("KT_MyPurseViewController");
    page->setTitle(title());
    page->tabBarItem() = const_cast<KT_MyPurseViewController*>(this)->tabBarItem();
    return page;
}

// ---- building

void KT_MyPurseViewController::loadView() {
    // The interface file: a grouped table filling the page.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Grouped);
}

void KT_MyPurseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    load1111();
    BackView = make<View>(Rect(0, 0, Screen::width(), Screen::height()));
    BackView->setBackgroundColor(Color::rgb(245, 245, 245));
    // Shown only after a failed check: then a tap on the cover checks again.
    reloadLabel = make<Label>(Rect(0, Screen::height() / 2 - 60, Screen::width(), 20));
    reloadLabel->setText("加载失败,点击重新加载");
    reloadLabel->setFont(AdaptiveClass::syFontSize(15));
    reloadLabel->setTextColor(Color::rgb(153, 153, 153));
    reloadLabel->setTextAlignment(TextAlignment::Center);
    reloadLabel->setHidden(true);
    BackView->addSubview(reloadLabel);
    BackView->addGestureRecognizer(makeTapRecognizer(this, "reload", [weak = weakAs<KT_MyPurseViewController>()](GestureRecognizer&) {
        auto self = weak.lock();
        if (self && self->reloadLabel && !self->reloadLabel->hidden()) self->checkSession();
    }));

    navigationItem().title = "会员中心";
    if (auto nav = navigationController()) {
        nav->navigationBar()->titleFont = Font::system(17);
        nav->navigationBar()->titleColor = Color::white();
    }
    auto settings = make<Button>(Rect(0, 0, 20, 20), ButtonType::Custom);
    settings->setBackgroundImage(Image::named("Set_up.png"));
    settings->addTarget(this, "SetAction", weakCall(this, &KT_MyPurseViewController::SetAction));
    navigationItem().rightBarButtonItem = make<BarButtonItem>(settings);
    // A zero-size button without action, so no back control shows.
    auto none = make<Button>(Rect(0, 0, 0, 0), ButtonType::Custom);
    none->setImage(Image::named("return.png"));
    navigationItem().leftBarButtonItem = make<BarButtonItem>(none);

    // The navigation controller adds the bar's 64 points to this inset (the table
    // lies under a see-through bar), so the band's top 64 points lie under the bar.
    tableView->contentInset = EdgeInsets{scaled(177), 0, 0, 0};
    // The header lives in the inset, above the rows: the table starts scrolled to it,
    // so the avatar, the phone and the verification show when the page first appears.
    tableView->setContentOffset(Point{0, -tableView->contentInset.top});
    tableView->setBackgroundColor(Color::rgb(245, 245, 245));
    loadCustomHeaderView();
    view()->addSubview(BackView);
}

void KT_MyPurseViewController::load1111() {
    tableView->setBackgroundColor(Color::rgb(224, 224, 224));
    tableView->registerNib<KT_MyfirstCell>("KT_MyfirstCell", "firstcell");
    tableView->registerNib<KT_ThriedCell>("KT_ThriedCell", "thriedcell");
    tableView->registerNib<KT_FourthCell>("KT_FourthCell", "fourthCell");
    tableView->registerNib<KT_RealNameCell>("KT_RealNameCell", "realcell");
    oneArray = {"fa-database", "fa-cubes", "fa-list", "fa-toggle-on"};
    firstArray = {"充值提现", "红包及奖励", "资金记录", "自动投资"};
    colorArray = {Color::rgb(247, 167, 85), Color::rgb(253, 129, 87), Color::rgb(10, 85, 175), Color::rgb(36, 162, 45)};
}

void KT_MyPurseViewController::loadCustomHeaderView() {
    const double W = Screen::width();
    auto band = make<View>(Rect(0, -(scaled(182) + 64), W, scaled(182) + 64));
    band->setBackgroundColor(PageLook::liveAccent());
    tableView->addSubview(band);

    // The band sits above the content; its parts are placed from the band's top.
    iconImage = make<ImageView>(Rect((W - scaled(80)) / 2, 74, scaled(80), scaled(80)));
    iconImage->layer().cornerRadius = iconImage->frame().width() / 2;
    iconImage->setClipsToBounds(true);
    iconImage->layer().borderWidth = 2;
    iconImage->layer().borderColor = Color::rgb(252, 204, 205);
    iconImage->setUserInteractionEnabled(true);
    iconImage->setImage(Image::named(kPlaceholder));
    auto avatarButton = make<Button>(Rect(0, 0, scaled(80), scaled(80)), ButtonType::Custom);
    // A title no eye sees (clear), naming the button for assistive reading and the host.
    avatarButton->setTitle("头像");
    avatarButton->setTitleColor(Color::clear());
    avatarButton->addTarget(this, "shangchuanImage", weakCall(this, &KT_MyPurseViewController::shangchuanImage));
    iconImage->addSubview(avatarButton);
    band->addSubview(iconImage);

    nameLabel = make<Label>(Rect(0, iconImage->frame().maxY() + 10, W, scaled(20)));
    nameLabel->setTextColor(Color::white());
    nameLabel->setFont(AdaptiveClass::syFontSize(16));
    nameLabel->setTextAlignment(TextAlignment::Center);
    band->addSubview(nameLabel);

    signBtn = make<Button>(Rect((W - 80) / 2, nameLabel->frame().maxY() + 10, 80, scaled(30)), ButtonType::Custom);
    signBtn->setTitleColor(Color::white());
    signBtn->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    signBtn->layer().cornerRadius = scaled(15);
    signBtn->layer().borderWidth = 1;
    signBtn->layer().borderColor = Color::rgb(252, 204, 205);
    band->addSubview(signBtn);

    auto strip = make<View>(Rect(0, signBtn->frame().maxY() + 10, W, scaled(15)));
    strip->setBackgroundColor(W == 414 ? PageLook::liveAccent() : Color::rgb(255, 146, 38));
    band->addSubview(strip);
}

// ---- the session check

void KT_MyPurseViewController::setNavigationBarTransparent(bool onlyOnTop) {
    auto nav = navigationController();
    if (!nav || (onlyOnTop && nav->topViewController().get() != this)) return;
    if (!clearBarImage_) clearBarImage_ = emptyImage();
    auto bar = nav->navigationBar();
    bar->backgroundImage = clearBarImage_;
    bar->shadowImage = clearBarImage_;
}

void KT_MyPurseViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    setNavigationBarTransparent();
    if (Defaults::standard().string(SessionKey::TimeFlag) == "down") {
        if (auto tabs = tabBarController()) tabs->setSelectedIndex(0);
        return;
    }
    checkSession();
}

void KT_MyPurseViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->backgroundImage = Image::named("Top_Article.png");
        bar->shadowImage = nullptr;
    }
}

void KT_MyPurseViewController::checkSession() {
    if (reloadLabel) reloadLabel->setHidden(true);
    // The session the check asks about (none for a visitor): only its own
    // refusal ends it, and a visitor's presents the login page.
    const std::string token = Defaults::standard().string(SessionKey::Token);
    auto refusedSession = [token] {
        if (Defaults::standard().string(SessionKey::Token) == token) Session::end();
    };
    check_.start(this, {.url = ServiceConfig::serviceBase() + "/userCenter",
                        // An upload's notices are the ones to see while it is out.
                        .overlay = uploads_.inFlight() ? "" : "网络加载,请稍后",
                        // The balance, the summary, the verification and the avatar.
                        .shows = Figures::Money | Figures::Account,
                        .received = [this](const Value& answer) { showSummary(answer); },
                        // The purse is the session's own check: any answer but "R0001" ends it.
                        .refused = [refusedSession](const Value&) { refusedSession(); },
                        // "U0000" of a held session has ended it already (the token went).
                        .sessionLost = refusedSession,
                        // No answer is no refusal: the session and what shows stay. With
                        // nothing shown yet, the cover says so and offers to check again.
                        .failed =
                            [this] {
                                if (BackView && BackView->superview()) showCover(true);
                            }});
}

void KT_MyPurseViewController::showCover(bool reloadable) {
    if (!BackView) return;
    if (BackView->superview() != view()) view()->addSubview(BackView);
    if (reloadLabel) reloadLabel->setHidden(!reloadable);
}

void KT_MyPurseViewController::sessionEnded() {
    // Whatever of the ended session is under way says nothing more here (an
    // upload's answer speaks to its own session only).
    check_.reset();
    avatarBeforePick_ = nullptr;
    avatarUrlBeforePick_.clear();
    blankSummary();
    if (!isViewLoaded()) return;
    StatusOverlay::dismiss(this);
    // No address: a picture of the member still on its way is dropped too.
    iconImage->setImageWithURL("", Image::named(kPlaceholder));
    showCover(false);
}

void KT_MyPurseViewController::blankSummary() {
    dic = Value();
    rows_ = RowTexts{};
    if (!isViewLoaded()) return;
    nameLabel->setText("");
    signBtn->removeAllTargets();
    signBtn->setTitle("");
    signBtn->setEnabled(false);
    tableView->reloadData();
}

bool KT_MyPurseViewController::sessionHolds() {
    if (Session::active()) return true;
    Session::presentLogin();
    return false;
}

void KT_MyPurseViewController::showSummary(const Value& answer) {
    Defaults::standard().setObject("2", SessionKey::Select);
    if (BackView) BackView->removeFromSuperview();
    if (reloadLabel) reloadLabel->setHidden(true);
    // The bar is the purse's to clear only while the purse shows: an answer that comes
    // after the member went on leaves the next page's bar as it is.
    setNavigationBarTransparent(true);
    dic = answer;
    const SummaryFields fields(dic);

    const Value& litpic = fields[Litpic];
    if (uploads_.inFlight()) {
        // The picked picture shows until the service has it.
    } else if (litpic.isString() && !litpic.rawString().empty()) {
        if (!avatarPlaceholder_) avatarPlaceholder_ = Image::named(kPlaceholder);
        iconImage->setImageWithURL(ServiceConfig::pictureUrl(litpic.rawString()), avatarPlaceholder_);
    } else {
        iconImage->setImage(Image::named(kPlaceholder));
    }

    nameLabel->setText(maskedName(fields[Username]));

    const Value& income = fields[TotalIncome];
    rows_.income = income.doubleValue() == 0 ? std::string("0.00") : amountText(income);
    rows_.tender = amountText(fields[TenderMoney]);
    rows_.repayment = amountText(fields[RepaymentMoney]);
    rows_.tenderDate = shortDate(fields[TenderTime]);
    rows_.repaymentDate = shortDate(fields[RepaymentTime]);
    rows_.balance = balanceText(fields[AbleMoney]);

    signBtn->removeAllTargets();
    if (verified(fields[RealStatus])) {
        signBtn->setTitle(fields[RealName].stringValue());
        signBtn->setEnabled(false);
    } else {
        signBtn->setTitle("绑卡认证");
        signBtn->setEnabled(true);
        signBtn->addTarget(this, "shimingrenzheng", weakCall(this, &KT_MyPurseViewController::shimingrenzheng));
    }
    tableView->reloadData();
}

bool KT_MyPurseViewController::isVerified() const { return verified(dic["realStatus"]); }

std::string KT_MyPurseViewController::maskedName(const Value& username) {
    std::string name = username.stringValue();
    // Plain ASCII (a phone number, as most are) counts one unit a byte: the mask goes in place.
    if (std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        if (name.size() > 3) name.replace(3, std::min<size_t>(4, name.size() - 3), "****");
        return name;
    }
    if (text::length(name) <= 3) return name;
    return text::replaceRange(name, 3, 4, "****");
}

std::string KT_MyPurseViewController::amountText(const Value& amount) {
    return Money::roundedText(Money::Amount::sent(amount));
}

// ---- rows

long KT_MyPurseViewController::numberOfRowsInSection(TableView&, long section) {
    return section == 2 ? (long)firstArray.size() : 1;
}

std::shared_ptr<TableViewCell> KT_MyPurseViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = table.dequeueReusableCell<KT_MyfirstCell>("firstcell", indexPath);
        if (!cell) return make<TableViewCell>();
        cell->selectionStyle = TableViewCellSelectionStyle::None;
        cell->moneyLabel->setText(rows_.income);
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = table.dequeueReusableCell<KT_ThriedCell>("thriedcell", indexPath);
        if (!cell) return make<TableViewCell>();
        cell->selectionStyle = TableViewCellSelectionStyle::None;
        // The cells are this page's table's own: their buttons get their targets once, when made.
        if (cell->hongbaoButton->targetCount() == 0)
            cell->hongbaoButton->addTarget(this, "hongbaoProfit", weakCall(this, &KT_MyPurseViewController::hongbaoProfit));
        if (cell->touziButton->targetCount() == 0)
            cell->touziButton->addTarget(this, "touziDetail", weakCall(this, &KT_MyPurseViewController::touziDetail));
        cell->accountMoney->setText(rows_.tender);
        cell->hongbaoLabel->setText(rows_.repayment);
        cell->six->setText(rows_.tenderDate);
        cell->five->setText(rows_.repaymentDate);
        return cell;
    }
    const size_t row = (size_t)indexPath.row;
    if (row >= firstArray.size()) return make<TableViewCell>();
    if (iconArray.size() != oneArray.size()) {
        iconArray.clear();
        for (size_t i = 0; i < oneArray.size() && i < colorArray.size(); ++i)
            iconArray.push_back(IconFont::imageWithIcon(oneArray[i], std::nullopt, colorArray[i], Size{scaled(25), scaled(20)}));
    }
    const ImagePtr icon = row < iconArray.size() ? iconArray[row] : nullptr;
    if (row == 0) {
        auto cell = table.dequeueReusableCell<KT_RealNameCell>("realcell", indexPath);
        if (!cell) return make<TableViewCell>();
        cell->nameLabel->setText(firstArray[0]);
        cell->statueLabel->setText(rows_.balance);
        // The row shows the balance; the verification mark belongs to account settings.
        cell->statueImage->setImage(nullptr);
        cell->iconImage->setImage(icon);
        return cell;
    }
    auto cell = table.dequeueReusableCell<KT_FourthCell>("fourthCell", indexPath);
    if (!cell) return make<TableViewCell>();
    cell->nameLabel->setText(firstArray[row]);
    cell->iconImage->setImage(icon);
    return cell;
}

double KT_MyPurseViewController::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    return indexPath.section == 1 ? scaled(76) : scaled(48);
}

double KT_MyPurseViewController::heightForHeaderInSection(TableView&, long section) { return section == 2 ? 8 : 0.001; }

double KT_MyPurseViewController::heightForFooterInSection(TableView&, long) { return 0.001; }

void KT_MyPurseViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 2) return;
    if (!sessionHolds()) return;
    switch (indexPath.row) {
    case 0:
    case 3: {
        // Whether the member is verified is the summary's to say: the tap waits for
        // it (or is told how it ended, and it is asked for again).
        const long row = indexPath.row;
        if (!check_.ready([this, row] { openVerifiedRow(row); })) return;
        openVerifiedRow(row);
        return;
    }
    case 1: push(Nib::controller<KT_HongbaoAndJiangliViewController>("KT_HongbaoAndJiangliViewController")); return;
    case 2: push(Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController")); return;
    default: return;
    }
}

void KT_MyPurseViewController::openVerifiedRow(long row) {
    if (!isVerified()) {
        AlertView::show("提示", "请先进行绑卡认证", selfAs<AlertViewDelegate>(), "取消", {"确定"});
        return;
    }
    if (row == 0) {
        auto page = make<KT_ChongzhiAndTixianController>();
        page->setMoney(rows_.balance);
        push(page);
    } else {
        push(Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController"));
    }
}

// ---- routes

void KT_MyPurseViewController::push(const std::shared_ptr<ViewController>& page) {
    auto nav = navigationController();
    if (!nav) return;
    page->hidesBottomBarWhenPushed = true;
    nav->pushViewController(page, true);
}

void KT_MyPurseViewController::SetAction() {
    if (!sessionHolds()) return;
    push(make<KT_AccountCenterViewController>());
}

void KT_MyPurseViewController::shimingrenzheng() {
    if (!sessionHolds()) return;
    push(make<KT_AddbankViewController>());
}

void KT_MyPurseViewController::hongbaoProfit() {
    if (!sessionHolds()) return;
    push(Nib::controller<KT_HuiKuanController>("KT_HuiKuanController"));
}

void KT_MyPurseViewController::touziDetail() {
    if (!sessionHolds()) return;
    push(Nib::controller<KT_TouziDetailViewController>("KT_TouziDetailViewController"));
}

void KT_MyPurseViewController::login() { Session::pushLogin(navigationController()); }

void KT_MyPurseViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_MyPurseViewController::alertViewClickedButtonAtIndex(AlertView&, long index) {
    if (index == 0) return;
    push(make<KT_AddbankViewController>());
}

// ---- the avatar

void KT_MyPurseViewController::shangchuanImage() {
    std::vector<std::string> sources;
    if (ImagePicker::isSourceTypeAvailable(ImagePickerSourceType::Camera)) sources = {"拍照", "从相册选择"};
    else sources = {"从相册选择"};
    auto sheet = make<ActionSheet>("选择", selfAs<ActionSheetDelegate>(), "取消", "", sources);
    sheet->showInView(view());
}

void KT_MyPurseViewController::actionSheetClickedButtonAtIndex(ActionSheet&, long index) {
    ImagePickerSourceType source = ImagePickerSourceType::PhotoLibrary;
    if (ImagePicker::isSourceTypeAvailable(ImagePickerSourceType::Camera)) {
        if (index == 2) return;
        if (index == 0) source = ImagePickerSourceType::Camera;
    } else if (index == 1) {
        return;
    }
    auto picker = make<ImagePicker>();
    picker->setDelegate(selfAs<ImagePickerDelegate>());
    picker->allowsEditing = true;
    picker->sourceType = source;
    presentViewController(picker, true);
}

void KT_MyPurseViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker& picker,
                                                                                    const PickedMediaInfo& info) {
    // The member's crop when there is one: that is the picture they chose.
    saveImage(info.editedImage ? info.editedImage : info.originalImage, kAvatarFileName);
    picker.dismissViewControllerAnimated(true);
    tableView->reloadData();
}

void KT_MyPurseViewController::saveImage(const ImagePtr& image, const std::string& name) {
    const std::string data = ImageJPEGRepresentation(image, 0.0001);
    if (data.empty()) {
        Log::f("avatar: the picture cannot be encoded");
        AlertView::show("提示", "头像上传失败", nullptr, "确定");
        return;
    }
    const std::string path = Paths::join(Paths::documentsDirectory(), name);
    // By the data folder's rules: a folder in the file's place is kept aside, not left to fail every pick.
    if (const std::string kept = Paths::keepAsideFolder(path); !kept.empty()) Log::f("avatar: %@ is a folder; %@", path, kept);
    if (std::string error; !Paths::writeFileAtomically(path, data, &error)) Log::f("avatar: cannot write %@ (%@)", path, error);
    auto& defaults = Defaults::standard();
    defaults.setObject(path, SessionKey::Avatar);
    defaults.synchronize();
    avatarBeforePick_ = iconImage->image();
    avatarUrlBeforePick_ = iconImage->imageURL();
    iconImage->setImage(image);
    upload("imgFile", name, "image/jpeg", data);
}

void KT_MyPurseViewController::upload(const std::string& name, const std::string& filename, const std::string& mimeType,
                                      const std::string& data) {
    StatusOverlay::showInfoWithStatus("正在上传请稍后", this);
    uploads_.upload(this, ServiceConfig::serviceBase() + "/upHeadImg", HttpPart{name, filename, mimeType, data},
                    {.success =
                         [this](const Value& answer) {
                             StatusOverlay::showStatus("\n  头像上传完成  \n", this);
                             const Value& url = answer["url"];
                             if (url.isString() && !url.stringValue().empty())
                                 iconImage->setImageWithURL(ServiceConfig::pictureUrl(url.stringValue()),
                                                            Image::named(kPlaceholder));
                             else
                                 iconImage->setImage(Image::named(kPlaceholder));
                         },
                     .refused =
                         [this](const Value& answer) {
                             Log::f("upHeadImg: code %@", Envelope::code(answer));
                             const std::string message = Envelope::messageOrEmpty(answer);
                             uploadFailed(message.empty() ? "头像上传失败" : message);
                         },
                     // Told by the kit: the network when it never went out. One that went
                     // out may have been kept: the summary asked for again shows the
                     // service's picture, whichever it is.
                     .failed =
                         [this](bool notKnown) {
                             if (!notKnown) uploadFailed(std::string());
                         },
                     .unknown = unknownOutcome::kAvatar,
                     .changes = Figures::Account,
                     // A second pick sends a second upload; each answer is applied as it comes.
                     .overlaps = true});
}

void KT_MyPurseViewController::uploadFailed(const std::string& message) {
    // Refused, or never sent: the service kept its old picture. Show that one again.
    if (!avatarUrlBeforePick_.empty()) iconImage->setImageWithURL(avatarUrlBeforePick_, Image::named(kPlaceholder));
    else iconImage->setImage(avatarBeforePick_ ? avatarBeforePick_ : Image::named(kPlaceholder));
    if (!message.empty()) AlertView::show("提示", message, nullptr, "确定");
}
