/*
 * Shows the member's bound bank card as four read-only rows (holder, card number, bank, branch)
 * filled from the "/bankTo" answer, with a note under the table and a button that offers the
 * hotline. Each time the page is about to appear, the answer is fetched again, stored in `dic` and
 * the table reloaded. The rows read `dic` on every reload, so they stay empty until an answer
 * arrives.
 */
#include "wallet/ChangeBankCardViewController.h"

#include "components/IconFont.h"
#include "foundation/Format.h"
#include "net/AppConfig.h"
#include "net/ServiceConfig.h"
#include "ui/BackButton.h"
#include "ui/Envelope.h"
#include "ui/HotlineCall.h"
#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "wallet/RecordListParts.h"

// Built on first use, so viewDidLoad and the load's callback get the same table. Scrolling is off
// because the four rows fit above the note, which sits at a fixed y of 249.
std::shared_ptr<TableView> ChangeBankCardViewController::tableView() {
    if (!tableView_) {
        tableView_ = TablePage::table(*this, view()->bounds(), TableViewStyle::Grouped);
        tableView_->scrollEnabled = false;
    }
    return tableView_;
}

void ChangeBankCardViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    setTitle("我的银行卡");
    BackButton::install(*this, weakCall(this, &ChangeBankCardViewController::cancelAction));
    contentArray = {"开户名", "银行账号", "所属银行", "开户支行"};
    view()->addSubview(tableView());

    const double W = Screen::width();
    auto note = make<Label>(Rect(13, 249, W - 16, 30));
    note->setText("注: 为了您的资金安全和权益, 开户名必须与实名认证一致。");
    note->setTextColor(Color::rgb(132, 132, 132));
    note->setFont(Font::system(12));
    note->setNumberOfLines(0);
    view()->addSubview(note);

    // Placed 10 points under the note's bottom edge, so the note must be laid out first.
    auto button = make<Button>(Rect(10, bottom(*note) + 10, W - 20, 41), ButtonType::Custom);
    button->setBackgroundColor(PageLook::olderAccent());
    button->setTitleColor(Color::white());
    button->titleLabel()->setFont(Font::system(15));
    button->setTitle(format("%@  绑定成功,如需修改请联系我们", IconFont::iconString("fa-check-square-o")));
    // The corner radius follows the width: at a width of 350 the radius is 10.
    button->layer().cornerRadius = width(*button) / 35;
    button->addTarget(this, "changeBankCard", weakCall(this, &ChangeBankCardViewController::changeBankCard));
    view()->addSubview(button);
}

void ChangeBankCardViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Runs on every appearance, so a card changed elsewhere shows when the member comes back.
    card_.start(this, {.url = ServiceConfig::serviceBase() + "/bankTo",
                       .shows = Figures::Account,
                       .received =
                           [this](const Value& answer) {
                               // Only the answer the load hands over is kept; the table then reads
                               // the new values at once.
                               dic = answer;
                               tableView()->reloadData();
                           },
                       .refusal = Refusal::ToldWithCancel});
}

void ChangeBankCardViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::string ChangeBankCardViewController::detailForRow(long row) const {
    switch (row) {
    case 0: return dic["realName"].stringValue();
    case 1: return dic["cardNo"].stringValue();
    // The answer carries only the bound bank's id. Its name is looked up in "bankCardList", and
    // the last entry whose id matches wins. With no "bankId", or no match, the row stays empty.
    case 2: {
        std::string name;
        const Value& bound = dic["bankId"];
        if (bound.isNil()) return name;
        for (const auto& bank : dic["bankCardList"].elements())
            if (bank["bankId"].stringValue() == bound.stringValue()) name = bank["bankName"].stringValue();
        return name;
    }
    case 3: return dic["branch"].stringValue();
    default: return {};
    }
}

std::shared_ptr<TableViewCell> ChangeBankCardViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = table.dequeueReusableCellWithIdentifier(kId);
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Value1, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    const size_t row = (size_t)indexPath.row;
    // The guard keeps a row index past the four titles from reading outside contentArray.
    cell->textLabel()->setText(row < contentArray.size() ? contentArray[row] : std::string());
    cell->textLabel()->setFont(Font::system(15));
    cell->detailTextLabel()->setText(detailForRow(indexPath.row));
    cell->detailTextLabel()->setFont(Font::system(14));
    return cell;
}

// The button does not edit the card; it only offers the hotline number from the app configuration.
void ChangeBankCardViewController::changeBankCard() { HotlineCall::offer(*this, AppConfig::hotline()); }
