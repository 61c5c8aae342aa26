/*
 * Drives the withdrawal page as a chain of loads. Each appearance, and each pull-down through
 * viewWillAppear, starts the card load; its handler checks the card status and then starts the
 * figures load, whose answer is stored in dic and redraws the table. The application row is kept
 * in topCell, so submitAction and the answer handler can read and empty its fields. submitAction
 * waits on both loads through their ready() callbacks before sending. Alert taps are routed by
 * which stored alert was tapped.
 */
#include "wallet/MyWithdrawDepositViewController.h"

#include "components/StatusOverlay.h"
#include "content/GeneralViewController.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/Submission.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/MyWithdrawDepositCell.h"
#include "wallet/WithdrawDepositVoucherViewController.h"

namespace {

// Read afresh from the stored defaults on each call; empty when no user id is stored.
std::string storedUserId() { return Defaults::standard().string(SessionKey::UserId); }

}  // namespace

void MyWithdrawDepositViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    configurationNavigationController();
    view()->setBackgroundColor(Color::rgb(252, 252, 252));
    // Only the header refresh is shown; the footer stays hidden.
    if (auto footer = refreshFooter()) footer->setHidden(true);
    // A tap anywhere on the table ends editing in the page, so the keyboard goes.
    tableView()->addGestureRecognizer(makeTapRecognizer(this, "handleTapGesture:", weakCall(this, &MyWithdrawDepositViewController::handleTapGesture)));
    auto record = make<Button>(Rect(0, 0, 60, 40), ButtonType::Custom);
    record->setTitle("提现记录");
    record->setTitleColor(Color::rgb(139, 161, 168));
    record->titleLabel()->setFont(Font::system(13));
    record->addTarget(this, "InputRecord", weakCall(this, &MyWithdrawDepositViewController::InputRecord));
    navigationItem().rightBarButtonItem = make<BarButtonItem>(record);
}

void MyWithdrawDepositViewController::configurationNavigationController() {
    installBackButton();
    setTitle("我要提现");
}

void MyWithdrawDepositViewController::cancelAction() {
    // Removes the "bank" flag that the alert paths set before leaving for the add-card and
    // verification pages.
    Defaults::standard().removeObjectForKey(SessionKey::Bank);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void MyWithdrawDepositViewController::InputRecord() {
    if (auto nav = navigationController()) nav->pushViewController(make<WithdrawDepositVoucherViewController>(), true);
}

void MyWithdrawDepositViewController::handleTapGesture() { view()->endEditing(true); }

// Both refresh directions rerun the appearance path, which restarts the card load and, through it,
// the figures; every branch of that chain reaches endRefreshing.
void MyWithdrawDepositViewController::loadNewData() { viewWillAppear(true); }
void MyWithdrawDepositViewController::loadMoreData() { viewWillAppear(true); }

// Ends both header and footer, so callers need not know which one is spinning.
void MyWithdrawDepositViewController::endRefreshing() {
    if (auto header = refreshHeader()) header->endRefreshing();
    if (auto footer = refreshFooter()) footer->endRefreshing();
}

// ---- loading

void MyWithdrawDepositViewController::viewWillAppear(bool animated) {
    MainViewController::viewWillAppear(animated);
    bank_.start(this, {.url = ServiceConfig::serviceBase() + "/bankTo",
                       .overlay = "数据加载中",
                       .tellsFailure = true,
                       .received = [this](const Value& answer) { showBank(answer); },
                       .refused =
                           [this](const Value& answer) {
                               endRefreshing();
                               // The load was started again by a tapped application through its
                               // ready callback, and the refusal was told there, so no second
                               // alert is shown.
                               if (bank_.askedAgain()) return;  // the tap that asked again told it
                               auto delegate = selfAs<AlertViewDelegate>();
                               // Missing real-name verification gets alertView1, whose tap fetches
                               // the verification page. Any other refusal gets alertView2, whose
                               // tap falls through to closeItself.
                               if (Envelope::read(answer) == Verdict::RealNameMissing)
                                   alertView1 = Envelope::tell(answer, {.delegate = delegate});
                               else
                                   alertView2 = Envelope::tell(answer, {.delegate = delegate});
                           },
                       .failed = [this] { endRefreshing(); }});
}

void MyWithdrawDepositViewController::showBank(const Value& answer) {
    const Value& status = answer["status"];
    // A nil or zero status means no bound card. alertView0 is shown, whose tap leads to the
    // add-card page, and the figures are not asked for.
    if (status.isNil() || status.intValue() == 0) {
        endRefreshing();
        alertView0 = AlertView::show("提示", "您未绑定银行卡,请绑定银行卡", selfAs<AlertViewDelegate>(), "确定");
        return;
    }
    if (storedUserId().empty()) {
        endRefreshing();  // the figures are not asked for: the pull-down ends here
        return;
    }
    // Asked for already with this one (both asked again together): once is enough.
    if (!cash_.sentSince(bank_)) loadCash();
}

void MyWithdrawDepositViewController::loadCash() {
    cash_.start(this, {.url = ServiceConfig::serviceBase() + "/cashTo",
                       .overlay = "数据加载中",
                       .tellsFailure = true,
                       .shows = Figures::Money | Figures::Account,
                       .received =
                           [this](const Value& answer) {
                               // Each received answer replaces dic whole; cellForRowAtIndexPath
                               // draws from it only while it is an object.
                               dic = answer;
                               tableView()->reloadData();
                           },
                       .ended = [this] { endRefreshing(); }});
}

// ---- rows

long MyWithdrawDepositViewController::numberOfRowsInSection(TableView&, long section) {
    // Section 0 holds the balance, the withdrawable amount and the free withdrawals left; section
    // 1 holds the application row.
    if (section == 0) return 3;
    if (section == 1) return 1;
    return 0;
}

double MyWithdrawDepositViewController::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    // The application row is 200 high; every other row, including all of section 0, is 41.
    return indexPath.section == 1 && indexPath.row == 0 ? 200 : 41;
}

std::shared_ptr<TableViewCell> MyWithdrawDepositViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    const bool haveFigures = dic.isObject();
    if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < 3) {
        // Each row has its own reuse id, so a reused cell comes back with the same kind of value
        // label: the balance for row 0, a limit otherwise.
        static const char* const kIds[] = {"balanceCell", "limit1Cell", "limit2Cell"};
        static const char* const kTitles[] = {"可用余额", "可提现额度", "本月可免费提现次数"};
        const std::string id = kIds[indexPath.row];
        auto cell = std::dynamic_pointer_cast<MyWithdrawDepositCell>(table.dequeueReusableCellWithIdentifier(id));
        if (!cell) cell = make<MyWithdrawDepositCell>(TableViewCellStyle::Default, id);
        cell->leftLabel()->setText(kTitles[indexPath.row]);
        // The label is added on every pass, new or reused; the accessor always returns the same
        // label.
        cell->addSubview(cell->leftLabel());
        auto value = indexPath.row == 0 ? cell->balanceLabel() : cell->limitLabel();
        cell->addSubview(value);
        // Without figures (none yet, or taken off) the row shows none of a reuse's.
        if (!haveFigures) value->setText("");
        else if (indexPath.row == 0) value->setText(format("￥%@", dic["ableMoney"]));
        else if (indexPath.row == 1) value->setText(format("￥%@", dic["cashMoney"]));
        else value->setText(format("%d", dic["cashChargeTimes"].intValue() - dic["userCashChargeTimes"].intValue()));
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row == 0) {
        static const std::string kId = "printMoneyCell1";
        // topCell becomes whichever application cell the table hands out, so submitAction reads
        // the fields of the row drawn last.
        topCell = std::dynamic_pointer_cast<ApplyWithdrawCell>(table.dequeueReusableCellWithIdentifier(kId));
        if (!topCell) topCell = make<ApplyWithdrawCell>(TableViewCellStyle::Default, kId);
        if (haveFigures) {
            topCell->bankLabel->setText(format("提现至: %@", dic["bankName"]));
            topCell->nameLabel->setText(format("(开户名:%@", dic["realname"]));
            // What there is of a short card number; nothing of a missing one.
            const std::string tail = text::lastChars(dic["cardNo"].stringValue(), 4);
            // A card number ending in "1234" shows as "尾号:1234)".
            topCell->NumLabel->setText(format("尾号:%@)", tail));
        } else {
            for (auto& label : {topCell->bankLabel, topCell->nameLabel, topCell->NumLabel}) label->setText("");
        }
        topCell->submitButton->addTarget(this, "submitAction:", weakCall(this, &MyWithdrawDepositViewController::submitAction));
        // Making this page the amount field's delegate is what runs textFieldDidEndEditing when
        // its editing ends.
        topCell->topView->textField->setDelegate(selfAs<TextFieldDelegate>());
        return topCell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "cell");
    return cell;
}

// ---- the amount check and the application

void MyWithdrawDepositViewController::textFieldDidEndEditing(TextField& textField) {
    const std::string amount = textField.text();
    // An empty amount is not sent for checking.
    if (amount.empty()) return;
    // The service's check of the amount: only a refusal is told.
    amountCheck_.get(this, format("%@/cashChange?cashMoney=%@", ServiceConfig::serviceBase(), Url::encodeQueryValue(amount)),
                     {.refused = [](const Value& answer) {
                         Envelope::tell(answer, {.orEmpty = true});
                     },
                      // A check changes nothing.
                      .againIsHarmless = true});
}

void MyWithdrawDepositViewController::submitAction() {
    if (!topCell || submission_.inFlight()) return;  // one application at a time
    // The application goes to the card and against the balance the loads bring:
    // it waits for them, or is told how they ended and they are asked for again.
    auto again = [this] { submitAction(); };
    if (!bank_.ready(again)) return;
    // When the figures were never asked for, showBank runs again on the stored card answer. With
    // no card it brings back alertView0; with no user id stored it only returns, so nothing is
    // sent.
    if (cash_.state() == PageLoad::State::NotYet) {
        showBank(bank_.data());  // no card bound: told again, with the way to bind one
        return;
    }
    if (!cash_.ready(again)) return;
    // Both values are read at the moment of the tap, from the row drawn last.
    const std::string amount = topCell->topView->textField->text();
    const std::string password = topCell->bottomView->textField->text();
    // Whatever the service answers is told with its message.
    auto told = [this](const Value& answer) {
        // The redraw uses dic as it stands; new figures arrive through the Figures::Money change
        // given below.
        tableView()->reloadData();
        Envelope::tell(answer, {.ending = "!"});
        // Both fields are emptied after success and after a refusal, so a further application
        // needs them typed again.
        if (topCell) {
            topCell->topView->textField->setText("");
            topCell->bottomView->textField->setText("");
        }
    };
    submission_.get(this,
                    format("%@/cashSave?cashMoney=%@&safepwd=%@", ServiceConfig::serviceBase(), Url::encodeQueryValue(amount),
                           Url::encodeQueryValue(password)),
                    {.success = told,
                     .refused = told,
                     .unknown = unknownOutcome::kWithdrawal,
                     // The balance and the free withdrawals left, as the service has them now.
                     .changes = Figures::Money});
}

// ---- alerts

void MyWithdrawDepositViewController::alertViewClickedButtonAtIndex(AlertView& alert, long) {
    // Any overlay left from the loads is removed before the tap is acted on.
    StatusOverlay::dismiss(this);
    // Alerts are told apart by identity against the stored pointers; an alert not matched here
    // falls through to closing the page.
    if (&alert == alertView1.get()) {
        // Which verification page: the answer carries no envelope to read.
        verification_.start(this, {.url = format("%@/userReal/%@", ServiceConfig::serviceBase(),
                                                 Url::encodePathSegment(storedUserId())),
                                   .readsEnvelope = false,
                                   .received = [this](const Value& answer) {
                                       // The flag is set only once the verification answer
                                       // arrives; a fetch that never answers leaves it unset.
                                       Defaults::standard().setObject("1", SessionKey::Bank);
                                       kit::goOn(*this, AddBankCardViewController::verificationPage(answer));
                                   }});
        return;
    }
    if (&alert == alertView0.get()) {
        // Set before leaving for the add-card page; cancelAction removes it.
        Defaults::standard().setObject("1", SessionKey::Bank);
        kit::goOn(*this, make<AddBankCardViewController>());
        return;
    }
    // Any other alert, including alertView2 from a refused card load, closes the page.
    kit::closeItself(*this);
}

// ---- not wired

void MyWithdrawDepositViewController::explainButtonAction() {
    auto page = make<GeneralViewController>();
    page->setID("497");
    page->setTitle("提现说明");
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void MyWithdrawDepositViewController::keyboardShown(Rect keyboardEnd, double) {
    auto root = view();
    // Shifts the whole page up by the gap between its height and the keyboard's top edge: a
    // 568-high page with a keyboard starting at 352 moves by -216.
    root->setTransform(Transform::translate(0, keyboardEnd.minY() - root->frame().height()));
}

void MyWithdrawDepositViewController::keyBoardDidApper() {
    // Scrolls so that the bottom of the application row, section 1 row 0, comes into view.
    tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 1), TableViewScrollPosition::Bottom, true);
}
