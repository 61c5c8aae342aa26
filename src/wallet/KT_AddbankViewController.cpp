/*
 * Runs the bank-card binding form. viewDidLoad lays out the scrolling form once. Each
 * viewWillAppear calls load, which asks "/bankTo": apply fills the form and the bank list from the
 * answer, and refuse handles a refusal. The bank chooser, the card-number preview and the
 * submission in baocun all read state that apply leaves behind: dataArray, dic, number, and the
 * realNameMissing_ flag that refuse sets. The alert delegate is shared, so any alert shown with
 * this page as delegate pushes the verification page when tapped.
 */
#include "wallet/KT_AddbankViewController.h"

#include <utility>

#include "account/KT_RealNameController.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/Submission.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "wallet/KT_WebPayController.h"

namespace {

const Color kGrey = Color::rgb(102, 102, 102);
const Color kBackground = Color::rgb(245, 245, 245);

// Scales a design size to the screen through AdaptiveClass, so rows and labels keep their
// proportions on every width.
double S(float n) { return AdaptiveClass::cellHeight(n); }

std::shared_ptr<Label> greyLabel(Rect frame, const std::string& text) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setFont(AdaptiveClass::syFontSize(16));
    label->setTextColor(kGrey);
    return label;
}

}  // namespace

// Works on UTF-16 units, not UTF-8 bytes, so a multi-byte character is never split. For 16 digits,
// blanks go in at 0, 5, 10 and 15, and the walk stops at the new length of 20: " 1234 5678 9012
// 3456".
std::string KT_AddbankViewController::groupedCardNumber(const std::string& input) {
    std::u16string s = text::toUtf16(input);
    // The length grows with each blank put in, and the walk goes on over it.
    for (size_t i = 0; i < s.size(); ++i)
        if (i % 5 == 0) s.insert(s.begin() + static_cast<long>(i), u' ');
    return text::fromUtf16(s);
}

// Only chongzhi carries over; the new page starts with an empty form and loads again when it
// appears.
std::shared_ptr<ViewController> KT_AddbankViewController::anew() const {
    auto page = make<KT_AddbankViewController>();
    page->setChongzhi(chongzhi);
    return page;
}

// ---- building

void KT_AddbankViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(kBackground);
    // The form is built before the title and back button are set, so every field exists before
    // anything else touches the page.
    loadControll();
    setTitle("填写银行卡");
    BackButton::install(*this, weakCall(this, &KT_AddbankViewController::cancelAction));
}

// Each row is placed 15 points under the previous one's maxY, so moving or resizing a row shifts
// all the rows below it. The content height is a fixed 1000 and does not follow the rows.
void KT_AddbankViewController::loadControll() {
    const double W = Screen::width();
    const double x = 10;
    const double width = W - 20;
    const double rowHeight = S(48);
    // Held weakly so the card field's change handler cannot keep the page alive or call into a
    // page that is gone.
    auto weak = weakAs<KT_AddbankViewController>();

    scrollView = make<ScrollView>(view()->bounds());
    // As large as the page's view, also once the page is laid out below its bar.
    scrollView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    scrollView->setContentSize(Size{W, 1000});
    scrollView->setBackgroundColor(kBackground);
    view()->addSubview(scrollView);

    auto hint = greyLabel(Rect(x, 15, width, S(20)), "请确保一下信息真实有效");
    scrollView->addSubview(hint);

    nameView = GroupView::initWithFrame(Rect(x, hint->frame().maxY() + 15, width, rowHeight), "Input_box.png", "姓名", "你的真实姓名", 40);
    scrollView->addSubview(nameView);
    cdView = GroupView::initWithFrame(Rect(x, nameView->frame().maxY() + 15, width, rowHeight), "Input_box.png", "身份证",
                                      "你的真实身份证号码", 50);
    scrollView->addSubview(cdView);

    // The bank chooser row.
    oneView = make<ImageView>(Rect(x, cdView->frame().maxY() + 15, width, rowHeight));
    oneView->setImage(Image::named("Input_box.png"));
    oneView->setUserInteractionEnabled(true);
    auto chooseLabel = make<Label>(Rect(10, S(14), S(70), S(20)));
    chooseLabel->setText("选择银行");
    chooseLabel->setFont(AdaptiveClass::syFontSize(16));
    oneView->addSubview(chooseLabel);
    auto divider = make<ImageView>(Rect(chooseLabel->frame().maxX() + 5, S(10), 1.5, S(28)));
    divider->setImage(Image::named("downLine.png"));
    oneView->addSubview(divider);
    BankImage = make<ImageView>(Rect(divider->frame().maxX() + 7, S(11), S(25), S(25)));
    oneView->addSubview(BankImage);
    const double arrowX = width - 45;
    bankLabel = make<Label>(Rect(BankImage->frame().maxX() + 5, S(14), arrowX - BankImage->frame().maxX() - 5, S(20)));
    bankLabel->setFont(AdaptiveClass::syFontSize(16));
    oneView->addSubview(bankLabel);
    // The transparent button covers the whole row, and the arrow button sits on top of it. Both
    // call choiceBank, so a tap anywhere on the row toggles the list.
    chooserButton = make<Button>(Rect(0, 0, width, rowHeight), ButtonType::Custom);
    chooserButton->addTarget(this, "choiceBank", weakCall(this, &KT_AddbankViewController::choiceBank));
    oneView->addSubview(chooserButton);
    btn = make<Button>(Rect(arrowX, 10, S(30), 25), ButtonType::Custom);
    btn->setBackgroundImage(Image::named("down.png"));
    btn->setTitle("0");  // the chooser's state, in a font too small to be seen
    btn->titleLabel()->setFont(AdaptiveClass::syFontSize(1));
    btn->addTarget(this, "choiceBank", weakCall(this, &KT_AddbankViewController::choiceBank));
    oneView->addSubview(btn);
    scrollView->addSubview(oneView);

    twoView = GroupView::initWithFrame(Rect(x, oneView->frame().maxY() + 15, width, rowHeight), "Input_box.png", std::string(),
                                       "请输入您的开户行");
    twoView->textField->setDelegate(selfAs<TextFieldDelegate>());
    scrollView->addSubview(twoView);
    topView = GroupView::initWithFrame(Rect(x, twoView->frame().maxY() + 15, width, rowHeight), "Input_box.png", std::string(),
                                       "请输入银行卡号");
    topView->textField->setDelegate(selfAs<TextFieldDelegate>());
    topView->textField->keyboardType = KeyboardType::NumberPad;
    // Fires on every keystroke, so the grouped preview follows the number as it is typed.
    topView->textField->addTarget(this, "textFieldChanged:", [weak](Control& field) {
        if (auto self = weak.lock()) self->textFieldChanged(static_cast<TextField&>(field));
    }, EditingChanged);
    scrollView->addSubview(topView);

    // Directly under the card row; added to the form once there is a number to show.
    Rect card = topView->frame();
    // Made here but not yet added. The password hint below is placed from BView's frame, so the
    // space stays reserved whether the preview shows or not.
    BView = make<View>(Rect(card.minX(), card.maxY(), card.width(), card.height()));
    BView->setBackgroundColor(Color::rgb(254, 214, 121));
    bigLabel = make<Label>(Rect(8, 0, card.width() - 16, card.height()));
    bigLabel->setFont(AdaptiveClass::blodFontSize(22));
    bigLabel->setTextColor(Color::rgb(214, 147, 34));
    BView->addSubview(bigLabel);

    auto passwordHint = greyLabel(Rect(x, BView->frame().maxY() + 15, width, S(20)), "交易密码用户投资及提现时使用");
    scrollView->addSubview(passwordHint);
    threeView = GroupView::initWithFrame(Rect(x, passwordHint->frame().maxY() + 15, width, rowHeight), "Input_box.png",
                                         "设置交易密码", "8~20个字符", 100);
    threeView->textField->secureTextEntry = true;
    threeView->textField->setDelegate(selfAs<TextFieldDelegate>());
    scrollView->addSubview(threeView);

    button = PageLook::filledButton(Rect(x, threeView->frame().maxY() + 25, width, rowHeight), "确认", PageLook::liveAccent(),
                                    Font::system(15), 4);
    button->addTarget(this, "baocun", weakCall(this, &KT_AddbankViewController::baocun));
    scrollView->addSubview(button);

    auto banks = greyLabel(Rect(12, button->frame().maxY() + 15, W - 24, S(60)),
                           "目前支持: 工商银行、农业银行、中国银行、招商银行、邮储、光大、交通、建设、民生、中信、兴业、平安、浦发");
    banks->setNumberOfLines(0);
    scrollView->addSubview(banks);

    auto tip = make<View>(Rect(x, banks->frame().maxY() + 15, width, S(100)));
    tip->setBackgroundColor(Color::rgb(254, 233, 182));
    auto tipIcon = make<ImageView>(Rect(10, 8, S(20), S(20)));
    tipIcon->setImage(Image::named("00.png"));
    tip->addSubview(tipIcon);
    auto tipTitle = make<Label>(Rect(tipIcon->frame().maxX() + 8, 8, 260, S(20)));
    tipTitle->setText("温馨提示");
    tipTitle->setFont(AdaptiveClass::syFontSize(16));
    tipTitle->setTextColor(PageLook::liveAccent());
    tip->addSubview(tipTitle);
    auto tipText = greyLabel(Rect(10, tipTitle->frame().maxY() + 8, width - 20, S(100) - tipTitle->frame().maxY() - 16),
                             "为保证你的账户安全,将会对你提供的银行卡进行扣款验证,扣款金额3.0元");
    tipText->setNumberOfLines(0);
    tip->addSubview(tipText);
    scrollView->addSubview(tip);
}

// ---- loading

void KT_AddbankViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Loads on every appearance. Coming back from the verification page therefore picks up the new
    // verification state and the bank list.
    load();
}

void KT_AddbankViewController::load() {
    // Cleared first, so only a refusal of this load can set it again. A verified answer then
    // unlocks "确认" and the chooser.
    realNameMissing_ = false;
    // No overlay; a failed transport changes nothing (the next appearance, or "确认", asks again).
    bank_.start(this, {.url = ServiceConfig::serviceBase() + "/bankTo",
                       .received = [this](const Value& answer) { apply(answer); },
                       .refused = [this](const Value& answer) { refuse(answer); }});
}

void KT_AddbankViewController::refuse(const Value& answer) {
    // Only the missing-verification alert leads on; any other just closes.
    // It leads to the verification page once: back here unverified, the alert
    // of the next load only closes (else the member could never leave), and
    // "确认" offers the way again.
    std::shared_ptr<AlertViewDelegate> delegate;
    // The alert gets this page as its delegate only for the missing verification, and only before
    // any alert has led away. With no delegate, tapping the alert just closes it.
    const bool missing = Envelope::read(answer) == Verdict::RealNameMissing;
    if (missing) {
        realNameMissing_ = true;
        if (!sentToVerification_) delegate = selfAs<AlertViewDelegate>();
    }
    // A load that "确认" asked for again was told already; only the missing
    // verification says more.
    if (bank_.askedAgain() && !missing) return;
    Envelope::tell(answer, {.delegate = delegate});
}

// The answer is kept whole because baocun later sends its "registerTime" and "phone".
void KT_AddbankViewController::apply(const Value& answer) {
    dic = answer;

    const Value& status = answer["status"];
    const bool signing = !status.isNull() && status.intValue() == 0;  // a missing status reads as 0
    threeView->NameLabel->setText(signing ? "输入交易密码" : "设置交易密码");

    // Rebuilt from each answer, so a load never adds duplicate banks; entries that are not objects
    // are skipped.
    dataArray.clear();
    for (const auto& element : answer["bankCardList"].elements())
        if (element.isObject()) dataArray.push_back(KT_BankModel::initWithDictionary(element));

    // fill_ writes a field only where the member has not typed since, so a slow answer never
    // overwrites their input.
    if (!answer["realName"].isNull()) {
        fill_.fill(nameView->textField, answer["realName"].stringValue());
        fill_.fill(cdView->textField, answer["idNo"].stringValue());
    }

    if (!answer["cardNo"].isNull()) {
        // A card number from the load marks this as a rebinding: baocun then sends "btype" "1"
        // instead of "0".
        number = answer["cardNo"].stringValue();
        fill_.fill(topView->textField, number);
        // Tests the field rather than the answer, because fill_ may have kept the member's own
        // text.
        if (!topView->textField->text().empty()) showPreview();
        fill_.fill(twoView->textField, answer["branch"].stringValue());
        // The bank: the chooser waits for the load, so nothing was chosen meanwhile.
        const std::string bankId = answer["bankId"].stringValue();
        // Sets the chosen bank's name, icon and BankId just as a tap in the list would; with
        // several matches, the last one wins.
        for (const auto& bank : dataArray)
            if (bank.bankId == bankId) chooseBank(bank);
        if (signing) button->setTitle("签约中,再次绑定");
    }

    // Only an open list exists, so a closed chooser needs no reload.
    if (tableView) tableView->reloadData();
}

// ---- the chooser

bool KT_AddbankViewController::chooserOpen() const { return btn && Value(btn->currentTitle()).intValue() != 0; }

// The list is removed from the form, and the arrow and its hidden "0" title go back, so
// chooserOpen reads closed again.
void KT_AddbankViewController::closeChooser() {
    if (tableView) tableView->removeFromSuperview();
    btn->setBackgroundImage(Image::named("down.png"));
    btn->setTitle("0");
}

// A second tap closes the list. Opening it needs the verification and a finished load, because the
// banks arrive with the card data.
void KT_AddbankViewController::choiceBank() {
    if (chooserOpen()) {
        closeChooser();
        return;
    }
    // The banks to choose from come with the card data.
    if (realNameMissing_) {
        // This page is the delegate, so tapping the alert leads to the verification page, on every
        // tap.
        AlertView::show("提示", "请先进行实名认证", selfAs<AlertViewDelegate>(), "确定");
        return;
    }
    // When the load is not ready, ready takes this call to repeat later, and the list does not
    // open now.
    if (!bank_.ready([this] { choiceBank(); })) return;
    // Dismissing the keyboard keeps it from covering the list.
    view()->endEditing(true);
    btn->setBackgroundImage(Image::named("up"));
    btn->setTitle("1");
    // The list is 300 points high, hangs right under the chooser row and is added to the scroll
    // view, so it lies over the fields below until it is closed.
    tableView = make<TableView>(Rect(10, oneView->frame().maxY(), Screen::width() - 20, 300), TableViewStyle::Plain);
    tableView->registerClass<TableViewCell>("cell");
    tableView->setDataSource(selfAs<TableViewDataSource>());
    tableView->setDelegate(selfAs<TableViewDelegate>());
    tableView->setBackgroundColor(kBackground);
    tableView->setTableFooterView(make<View>());
    scrollView->addSubview(tableView);
}

long KT_AddbankViewController::numberOfRowsInSection(TableView&, long) { return (long)dataArray.size(); }

std::shared_ptr<TableViewCell> KT_AddbankViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("cell", indexPath);
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "cell");
    const size_t row = (size_t)indexPath.row;
    cell->textLabel()->setText(row < dataArray.size() ? dataArray[row].bankName : std::string());
    cell->textLabel()->setFont(AdaptiveClass::syFontSize(16));
    return cell;
}

void KT_AddbankViewController::didSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
    const size_t row = (size_t)indexPath.row;
    // A row outside dataArray, after a reload that shrank it, changes nothing.
    if (row >= dataArray.size()) return;
    const KT_BankModel bank = dataArray[row];
    closeChooser();
    chooseBank(bank);
}

void KT_AddbankViewController::chooseBank(const KT_BankModel& bank) {
    bankLabel->setText(bank.bankName);
    // The icon is the image named after the bank, so a bank with no such image shows none.
    BankImage->setImage(Image::named(format("%@.png", bank.bankName)));
    // baocun refuses to submit until this is set.
    BankId = bank.bankId;
}

// ---- the card-number preview

void KT_AddbankViewController::showPreview() {
    // The preview is added only the first time; later calls just update its text.
    if (BView->superview() != scrollView) scrollView->addSubview(BView);
    bigLabel->setText(groupedCardNumber(topView->textField->text()));
}

void KT_AddbankViewController::textFieldDidBeginEditing(TextField& field) {
    if (&field == topView->textField.get()) showPreview();
}

void KT_AddbankViewController::textFieldChanged(TextField& field) {
    if (&field == topView->textField.get()) showPreview();
}

bool KT_AddbankViewController::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---- submitting

void KT_AddbankViewController::baocun() {
    // The checks run in this order: a submission in flight, the missing verification, a finished
    // load, empty fields, the password length, and then the bank.
    if (submission_.inFlight()) return;  // one binding order per tap
    if (realNameMissing_) {
        // The card can be bound only once the member is verified: there, on every tap.
        AlertView::show("提示", "请先进行实名认证", selfAs<AlertViewDelegate>(), "确定");
        return;
    }
    // The form is completed from the load ("registerTime", "phone", the bank list).
    if (!bank_.ready([this] { baocun(); })) return;
    const std::string cardNo = topView->textField->text();
    const std::string branch = twoView->textField->text();
    const std::string bankName = bankLabel->text();
    const std::string realName = nameView->textField->text();
    const std::string idNo = cdView->textField->text();
    const std::string password = threeView->textField->text();
    if (cardNo.empty() || branch.empty() || bankName.empty() || realName.empty() || idNo.empty()) {
        AlertView::show("提示", "请填写完整信息", nullptr, "确定");
        return;
    }
    // The length is in characters as text::length counts them, so "abcdefg" (7) is refused and 8
    // to 20 characters pass.
    const size_t length = text::length(password);
    if (length < 8 || length > 20) {
        AlertView::show("提示", "交易密码必须为8-20个字符", nullptr, "确定");
        return;
    }
    if (BankId.empty()) {
        AlertView::show("提示", "请选择银行", nullptr, "确定");
        return;
    }

    StatusOverlay::showInfoWithStatus("数据正在提交,请稍后", this);
    // The card number goes both as "cashBank.cardNo" and as "cardNo". A success hands the answer's
    // order to the web payment page, and an unknown result is reported as a binding.
    submission_.post(this, ServiceConfig::serviceBase() + "/bankSignSave",
                     {{"btype", number.empty() ? "0" : "1"},
                      {"cashBank.cardNo", cardNo},
                      {"cashBank.bankName", bankName},
                      {"cashBank.branch", branch},
                      {"bankId", BankId},
                      {"realName", realName},
                      {"idNo", idNo},
                      // As the service sent them; nothing when the load lacked them.
                      {"registerTime", dic["registerTime"].stringValue()},
                      {"cardNo", cardNo},
                      {"safepwd", password},
                      {"phone", dic["phone"].stringValue()}},
                     {.success = [this](const Value& answer) { KT_WebPayController::payOrder(*this, answer, unknownOutcome::kBinding); },
                      // The card and the password may have been saved: the account settings say.
                      .unknown = unknownOutcome::kBinding,
                      .changes = Figures::Account});
}

// ---- leaving

void KT_AddbankViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    // Pushes the verification page whatever button was tapped, and tells it by flag whether the
    // top-up page opened this one.
    auto realName = make<KT_RealNameController>();
    realName->setFlagstr(chongzhi == "1" ? "chongzhi" : "bank");
    // From now on the load's alert only closes, so the member is not sent back to verification on
    // every return.
    sentToVerification_ = true;
    if (auto nav = navigationController()) nav->pushViewController(realName, true);
}

void KT_AddbankViewController::cancelAction() {
    // The overlay is dismissed before leaving, so it does not stay over the page underneath.
    StatusOverlay::dismiss(this);
    auto nav = navigationController();
    if (!nav) return;
    // Opened from the top-up page, the page returns to the stack's root; otherwise it returns to
    // the page under it.
    if (Value(chongzhi).intValue() == 1) nav->popToRootViewControllerAnimated(true);
    else nav->popViewControllerAnimated(true);
}
