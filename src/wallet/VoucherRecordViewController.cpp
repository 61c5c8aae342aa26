/*
 * Shows all of the user's top-ups in one unpaged list. viewWillAppear requests them through a
 * PageLoad, whose answer handler replaces the total and the rows and reloads the table. The header
 * is rebuilt from the stored total each time the table asks for it, and the pull-down and footer
 * handlers only end their spinners.
 */
#include "wallet/VoucherRecordViewController.h"

#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "wallet/VoucherRecordCell.h"
#include "wallet/VoucherRecordHeaderView.h"

void VoucherRecordViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    configurationNavigationController();
    // There is no paging, so the footer is hidden.
    if (auto footer = refreshFooter()) footer->setHidden(true);
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
}

void VoucherRecordViewController::configurationNavigationController() {
    installBackButton();
    setTitle("充值记录");
}

void VoucherRecordViewController::endRefreshing() {
    if (auto header = refreshHeader()) header->endRefreshing();
    if (auto footer = refreshFooter()) footer->endRefreshing();
}

// Nothing is loaded here; the list is refreshed only by viewWillAppear.
void VoucherRecordViewController::loadNewData() { endRefreshing(); }
void VoucherRecordViewController::loadMoreData() { endRefreshing(); }

void VoucherRecordViewController::viewWillAppear(bool animated) {
    MainViewController::viewWillAppear(animated);
    // Without a stored user id no request is made, and the rows of the last answer stay.
    if (!Defaults::standard().has(SessionKey::UserId)) return;
    // The result code is not read: an answer without a list shows no rows.
    recharges_.start(this, {.url = ServiceConfig::serviceBase() + "/rechargeList?type=1",
                            .tellsFailure = true,
                            .readsEnvelope = false,
                            .shows = Figures::Money,
                            .received = [this](const Value& answer) {
                                rechargeMoneySum = answer["rechargeMoneySum"].isNil() ? Value() : answer["rechargeMoneySum"];
                                // Cleared before filling, so each answer replaces the rows rather
                                // than adding to them.
                                records.clear();
                                for (const auto& item : answer["userRechargesList"].elements())
                                    records.push_back(VoucherRecordModel::initWithDictionary(item));
                                tableView()->reloadData();
                            }});
}

std::shared_ptr<TableViewCell> VoucherRecordViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = std::dynamic_pointer_cast<VoucherRecordCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<VoucherRecordCell>(TableViewCellStyle::Default, kId);
    if ((size_t)indexPath.row < records.size()) cell->setVoucherRecordModel(records[(size_t)indexPath.row]);
    return cell;
}

std::shared_ptr<View> VoucherRecordViewController::viewForHeaderInSection(TableView&, long) {
    // A new header is made on each call, so it shows the total of the latest answer.
    auto header = make<VoucherRecordHeaderView>(Rect(0, 0, Screen::width(), 41));
    // An absent total shows "￥0.00"; otherwise the sum is shown as sent, after "￥".
    header->sumMoneyLabel()->setText(rechargeMoneySum.isNil() ? std::string("￥0.00") : format("￥%@", rechargeMoneySum));
    // A sum wider than its place starts sooner and pushes "元" along.
    FigureLayout::amountRow(*header->totalRechargeLabel(), *header->sumMoneyLabel(), *header->yuanLabel(),
                            header->totalRechargeLabel()->frame(), header->sumMoneyLabel()->frame(), header->yuanLabel()->frame());
    return header;
}
