/*
 * Runs the older cash-award page. viewDidLoad sets the captions and the empty notice and starts
 * the first load. loadDataWithPageNumber asks the pager for a page: the pager fills records from
 * "cashList", and the whole answer is kept in dic for the totals. Section 0 holds three total rows
 * drawn by CashBonusCell from explainArray and from dic through totalKey. Section 1 holds one
 * CashBonusDetailCell per record. The order of the captions must match the order of totalKey's
 * keys, because both are indexed by the same row.
 */
#include "rewards/CashBonusViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "rewards/CashBonusCell.h"
#include "rewards/CashBonusDetailCell.h"
#include "ui/ListRequest.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"

void CashBonusViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    pager.dismissesOverlay = false;
    view()->setBackgroundColor(Color::white());
    configurationNavigationController();
    // These captions fix section 0 at three rows. Each caption's index is the row whose total
    // totalKey picks.
    explainArray = {"累计现金奖励", "累计好友投资奖励", "累计投资奖励"};
    pager.setEmptyNotice(view(), "还没有现金奖励信息哦!");
    // The first page is requested only after the captions and the notice are set.
    loadNewData();
}

void CashBonusViewController::configurationNavigationController() {
    installBackButton();
    navigationItem().title = "现金奖励";
}

void CashBonusViewController::loadDataWithPageNumber(long long page) {
    // A page of kFullPage (4) awards or more counts as full. The callback replaces dic with each
    // answer, so the totals always come from the last answer received.
    pager.request(this, page,
                  ListRequest::records<CashBonusModel>(
                      {.url = format("%@/awardCash?pager.pageNumber=%lld&orderBy=createDate&orderSort=DESC",
                                     ServiceConfig::serviceBase(), page),
                       .readsEnvelope = false,
                       .fullPage = kFullPage,
                       .refusal = Refusal::Quiet,  // an answer that is no dictionary: an empty page, no message
                       .failureAlert = "网络请求失败,请检查网络是否流畅!",
                       .shows = Figures::Money},
                      records, "cashList", [this](const Value& answer) { dic = answer; }));
}

const char* CashBonusViewController::totalKey(long row) {
    // The keys are in caption order: row 0 is the cash total, row 1 the friends' investment total,
    // row 2 the investment total.
    static const char* const keys[] = {"sumCashMoney", "sumFriendsTzMoney", "sumTzMoney"};
    // A row outside 0 to 2 gets an empty key instead of reading past the array.
    return row >= 0 && row < 3 ? keys[row] : "";
}

long CashBonusViewController::numberOfRowsInSection(TableView&, long section) {
    return section == 0 ? (long)explainArray.size() : (long)records.size();
}

std::optional<std::string> CashBonusViewController::titleForHeaderInSection(TableView&, long section) {
    // Section 0 gets an empty title and a 0.001 header, so only the detail section shows the
    // heading "奖励明细".
    return section == 0 ? std::string("") : std::string("奖励明细");
}

std::shared_ptr<TableViewCell> CashBonusViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    const size_t row = (size_t)indexPath.row;
    if (indexPath.section == 0) {
        static const std::string kId = "Cell1";
        // The cast is null when nothing was dequeued or the dequeued cell is of another type. In
        // both cases a new cell is made.
        auto cell = std::dynamic_pointer_cast<CashBonusCell>(table.dequeueReusableCellWithIdentifier(kId));
        if (!cell) cell = make<CashBonusCell>(TableViewCellStyle::Default, kId);
        cell->selectionStyle = TableViewCellSelectionStyle::None;
        cell->explainLabel->setText(row < explainArray.size() ? explainArray[row] : "");
        const Value& total = dic[totalKey(indexPath.row)];
        // A total missing from the answer leaves the row blank instead of "￥" with nothing after
        // it. For example, an answer without "sumTzMoney" leaves row 2 empty.
        cell->explainValueLabel->setText(total.isNil() ? std::string() : format("￥%@", total));
        return cell;
    }
    static const std::string kId = "Cell2";
    auto cell = std::dynamic_pointer_cast<CashBonusDetailCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<CashBonusDetailCell>(TableViewCellStyle::Default, kId);
    // If the row is past the end of records, the cell is returned without a fill and keeps
    // whatever it showed before.
    if (row < records.size()) cell->setCashBonusModel(records[row]);
    return cell;
}
