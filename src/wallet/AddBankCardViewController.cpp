/*
 * Builds the add-card form by hand (card number, bank, branch, a note, the bind button and a tip)
 * over a one-row grouped table that shows the holder's name. Each appearance loads "/bankTo"
 * through bank_; apply stores the answer and fills the form through fill_, which leaves alone what
 * the member changed since. The bank row's keyboard is the picker, and its opening waits on
 * bank_.ready. addBankCard checks the form, works out bankId and btype, and posts through
 * submission_, handing the answer to the card pay page. A refusal for missing real-name
 * verification sets this page as the alert's delegate, so its button runs realNameRouting.
 */
#include "wallet/AddBankCardViewController.h"

#include "account/NameCheckViewController.h"
#include "account/RealNameViewController.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/BackButton.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/UnknownOutcomes.h"
#include "ui/TTCategory.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "wallet/CardPayViewController.h"

std::shared_ptr<TableView> AddBankCardViewController::tableView() {
    if (!tableView_) {
        // Sized from the view's bounds, so it is first asked for in viewDidLoad, once the view
        // exists.
        tableView_ = TablePage::table(*this, view()->bounds(), TableViewStyle::Grouped);
        tableView_->scrollEnabled = false;
    }
    return tableView_;
}

void AddBankCardViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    setTitle("添加银行卡");
    // Held weakly, so a tap after the page is gone calls nothing.
    BackButton::install(*this, weakCall(this, &AddBankCardViewController::cancelAction), BackButton::Look::Older);
    view()->addSubview(tableView());
    buildForm();
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &AddBankCardViewController::fingerTapped)));
}

void AddBankCardViewController::buildForm() {
    auto root = view();
    const double W = Screen::width();
    // Rows are 41 high from y 114; each next row starts at the previous one's bottom (the bank row
    // at 155, the branch row at 196).
    topView = GroupView::initWithFrame(Rect(10, 114, W - 20, 41), "input_top.png", std::string("user.png"), "请输入银行账号");
    topView->textField->keyboardType = KeyboardType::NumberPad;
    root->addSubview(topView);

    midelView = GroupView::initWithFrame(Rect(10, bottom(*topView), W - 20, 41), "input_middle.png", std::string("lock.png"),
                                         "请输入选择银行");
    pickerView = make<PickerView>();
    pickerView->setDataSource(selfAs<PickerViewDataSource>());
    pickerView->setDelegate(selfAs<PickerViewDelegate>());
    pickerView->showsSelectionIndicator = true;
    // The picker replaces the keyboard of the bank row.
    midelView->textField->inputView = pickerView;
    // Makes textFieldShouldBeginEditing decide whether the bank row opens.
    midelView->textField->setDelegate(selfAs<TextFieldDelegate>());
    downImage = make<ImageView>(Rect(W - 50, 5, 25, 30));
    downImage->setImage(Image::named("down.png"));
    midelView->addSubview(downImage);
    root->addSubview(midelView);

    bottomView = GroupView::initWithFrame(Rect(10, bottom(*midelView), W - 20, 41), "input_bottom.png", std::string("lock.png"),
                                          "请输入开户行");
    root->addSubview(bottomView);

    auto note = make<Label>(Rect(13, bottom(*bottomView) + 10, width(*bottomView) - 6, 30));
    note->setText("注: 为了您的资金安全和权益, 开户名必须与实名认证一致。");
    note->setTextColor(Color::rgb(132, 132, 132));
    note->setFont(Font::system(12));
    note->setNumberOfLines(0);
    root->addSubview(note);

    SureButton = make<Button>(Rect(10, bottom(*note) + 10, W - 20, 41), ButtonType::Custom);
    SureButton->setTitle("前往绑定");
    SureButton->setTitleColor(Color::white());
    SureButton->titleLabel()->setFont(Font::system(15));
    SureButton->setBackgroundColor(PageLook::olderAccent());
    // For W 375 the button is 355 wide, so the radius is about 10.1.
    SureButton->layer().cornerRadius = width(*SureButton) / 35;
    SureButton->addTarget(this, "addBankCard", weakCall(this, &AddBankCardViewController::addBankCard));
    root->addSubview(SureButton);

    auto tip = make<Label>(Rect(10, bottom(*SureButton) + 10, width(*note), 50));
    tip->setText("☆为了保证您的账户安全,将会对您提供的银行卡进行扣款验证,扣款金额0.01元");
    tip->setTextColor(PageLook::olderAccent());
    tip->setFont(Font::system(13));
    tip->setNumberOfLines(0);
    root->addSubview(tip);
}

void AddBankCardViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Loaded on each appearance, so coming back from a verification page brings the new holder's
    // data.
    loadBankList();
}

void AddBankCardViewController::loadBankList() {
    bank_.start(this, {.url = ServiceConfig::serviceBase() + "/bankTo",
                       .received = [this](const Value& answer) { apply(answer); },
                       .refused =
                           [this](const Value& answer) {
                               // When a waiting tap already told this refusal, it is not told
                               // again.
                               if (bank_.askedAgain()) return;  // the tap that asked again told it
                               // Only for a missing real-name verification does the alert get this
                               // page as delegate, leading its button to realNameRouting.
                               auto delegate = Envelope::read(answer) == Verdict::RealNameMissing ? selfAs<AlertViewDelegate>()
                                                                                                  : nullptr;
                               Envelope::tell(answer, {.delegate = delegate});
                           }});
}

void AddBankCardViewController::apply(const Value& answer) {
    realName = answer["realName"].stringValue();
    // Kept whole: the binding posts its "realName", "idNo" and "registerTime".
    dic = answer;
    dataArray = answer["bankCardList"].elements();
    // Stays -1 when no bank matches, and the wheel is then left where it is.
    long shownBank = -1;  // the wheel starts at the bank the row shows
    // A loaded card number means a card is already on record; number then makes the binding a
    // "btype" of "1".
    if (!answer["cardNo"].isNil()) {
        number = answer["cardNo"].stringValue();
        fill_.fill(topView->textField, number);
        fill_.fill(bottomView->textField, answer["branch"].stringValue());
        const Value& loadedBank = answer["bankId"];
        // When several banks share the id, the last match is both shown and selected.
        if (!loadedBank.isNil() && !fill_.edited(midelView->textField))
            for (size_t i = 0; i < dataArray.size(); ++i)
                if (dataArray[i]["bankId"].stringValue() == loadedBank.stringValue()) {
                    fill_.fill(midelView->textField, dataArray[i]["bankName"].stringValue());
                    // With bankId "3" found at index 2, the wheel later starts on row 2.
                    shownBank = (long)i;
                }
        const Value& status = answer["status"];
        // Status 0 retitles the button to bind again; other statuses keep its title.
        if (!status.isNil() && status.intValue() == 0) {
            SureButton->setTitle("签约中,再次绑定");
            SureButton->setBackgroundColor(PageLook::olderAccent());
        }
    }
    // Reloaded before selecting, since the row count follows the new dataArray.
    pickerView->reloadAllComponents();
    if (shownBank >= 0) pickerView->selectRow(shownBank, 0);
    // Redraws the one row with the name just loaded.
    tableView()->reloadData();
}

std::shared_ptr<TableViewCell> AddBankCardViewController::cellForRowAtIndexPath(TableView& table, IndexPath) {
    static const std::string kId = "cell";
    auto cell = table.dequeueReusableCellWithIdentifier(kId);
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // Before any load, or with an empty name, the row shows the label alone.
    cell->textLabel()->setText(realName.empty() ? std::string("开户名:") : format("开户名: %@", realName));
    cell->textLabel()->setTextAlignment(TextAlignment::Center);
    cell->textLabel()->setFont(Font::system(15));
    return cell;
}

// ---- the bank picker

std::string AddBankCardViewController::titleForRow(PickerView&, long row, long) {
    // Guards rows past the list, which can shrink between loads.
    if (row < 0 || (size_t)row >= dataArray.size()) return "";
    return dataArray[(size_t)row]["bankName"].stringValue();
}

bool AddBankCardViewController::textFieldShouldBeginEditing(TextField& field) {
    if (&field != midelView->textField.get()) return true;
    // Weak, so a field gone before the banks arrive is not made first responder.
    auto weak = std::weak_ptr<TextField>(std::static_pointer_cast<TextField>(field.shared_from_this()));
    // False until the banks came; the held closure then opens the row's picker once they do.
    return bank_.ready([weak] {
        if (auto bank = weak.lock()) bank->becomeFirstResponder();
    });
}

void AddBankCardViewController::didSelectRow(PickerView&, long row, long) {
    if (row < 0 || (size_t)row >= dataArray.size()) return;
    midelView->textField->setText(dataArray[(size_t)row]["bankName"].stringValue());
    // The picked bank's id is what the binding sends.
    bankId = dataArray[(size_t)row]["bankId"].stringValue();
}

// ---- leaving and editing

void AddBankCardViewController::fingerTapped() { view()->endEditing(true); }

void AddBankCardViewController::cancelAction() {
    view()->endEditing(true);
    auto nav = navigationController();
    if (!nav) return;
    // Opened from the older top-up or withdrawal pages: the key is cleared and the whole stack
    // goes back to its root.
    if (Defaults::standard().integerForKey(SessionKey::Bank) == 1) {
        Defaults::standard().removeObjectForKey(SessionKey::Bank);
        nav->popToRootViewControllerAnimated(true);
    } else {
        nav->popViewControllerAnimated(true);
    }
}

// ---- binding

void AddBankCardViewController::addBankCard() {
    if (submission_.inFlight()) return;  // one binding at a time
    // The holder's name, ID number and registration time come from the load.
    if (!bank_.ready([this] { addBankCard(); })) return;
    const std::string card = topView->textField->text();
    const std::string bankName = midelView->textField->text();
    const std::string branch = bottomView->textField->text();
    if (card.empty() || branch.empty()) {
        AlertView::show("提示", "输入信息不能为空", nullptr, "确定");
        return;
    }
    // "0" for a first card, "1" when the load brought one.
    const std::string btype = number.empty() ? "0" : "1";
    // The id follows the shown bank name; with an empty or unmatched name, bankId keeps any
    // earlier value.
    for (const auto& bank : dataArray)
        if (!bankName.empty() && bank["bankName"].stringValue() == bankName) bankId = bank["bankId"].stringValue();
    if (bankId.empty()) {
        AlertView::show("提示", "请选择银行", nullptr, "确定");
        return;
    }
    // Fields the load lacked go as empty texts; the card number is sent under two keys.
    submission_.post(this, ServiceConfig::serviceBase() + "/bankSignSave",
                     {{"btype", btype},
                      {"cashBank.cardNo", card},
                      {"cashBank.bankName", bankName},
                      {"cashBank.branch", branch},
                      {"cashBank.bankId", bankId},
                      {"realName", dic["realName"].stringValue()},
                      {"idNo", dic["idNo"].stringValue()},
                      {"registerTime", dic["registerTime"].stringValue()},
                      {"cardNo", card}},
                     {.success = [this](const Value& answer) {
                         // Opens the card pay page to pay the verification debit, or tells that
                         // nothing was there to pay.
                         CardPayViewController::payOrder(*this, answer, unknownOutcome::kBinding);
                     },
                      .unknown = unknownOutcome::kBinding,
                      .changes = Figures::Account});
}

// ---- real-name verification

void AddBankCardViewController::alertViewClickedButtonAtIndex(AlertView&, long) { realNameRouting(); }

void AddBankCardViewController::realNameRouting() {
    // Which verification page: the answer carries no envelope to read.
    const std::string userId = Defaults::standard().string(SessionKey::UserId);
    // The user id is encoded as a path segment, so its reserved characters cannot split the path.
    verification_.start(this, {.url = format("%@/userReal/%@", ServiceConfig::serviceBase(), Url::encodePathSegment(userId)),
                               .readsEnvelope = false,
                               .received = [this](const Value& answer) {
                                   // Without a navigation controller the answer is dropped and
                                   // nothing is pushed.
                                   if (auto nav = navigationController()) nav->pushViewController(verificationPage(answer), true);
                               }});
}

std::shared_ptr<ViewController> AddBankCardViewController::verificationPage(const Value& userReal) {
    // sceneStatus 4 with realStatus 0 gives the name check; sceneStatus 3, or any realStatus other
    // than 0, gives the real-name page.
    if (userReal["sceneStatus"].intValue() > 3 && userReal["realStatus"].intValue() == 0) return make<NameCheckViewController>();
    return make<RealNameViewController>();
}
