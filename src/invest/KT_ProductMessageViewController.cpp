/*
 * Shows a project's description and its repayment plan, both from one request to repaymentInfo for
 * the page's aID. viewDidLoad clears the description and starts load, so aID must be set before
 * the view loads. showPlan copies the four description texts into itemDetailDic, keeps the three
 * totals with a ￥ in front, collects each object in repaymentDetailList and reloads. Section 0 is
 * a single description cell sized from itemDetailDic, and section 1 has a header row, one row per
 * repayment and a subtotal row.
 */
#include "invest/KT_ProductMessageViewController.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "invest/KT_ProductMessageTableViewCell.h"
#include "invest/KT_RepaymentPlanCell.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/PageLook.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
const char* const kDescriptionKeys[] = {"debtMess", "content", "useReason", "paymentSource"};

// "%@" of a value, a JSON null read as missing.
std::string textOf(const Value& v) { return v.isNull() ? Value().describe() : v.describe(); }
}  // namespace

std::string KT_ProductMessageViewController::subtotalText(const std::string& total) {
    // Drops the first character, the ￥ that showPlan puts in front, and shows a rest of "(null)"
    // as 0. For example, "￥1200.00" gives "1200.00" and "￥(null)" gives "0".
    std::string rest = text::substringFrom(total, 1);
    return rest == "(null)" ? "0" : rest;
}

void KT_ProductMessageViewController::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::rgb(245, 245, 245));
    tableView = TablePage::install(*this, root, TableViewStyle::Plain);
}

void KT_ProductMessageViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    itemDetailDic.clear();
    leftButton();
    // Loading starts here rather than on appearing, so the plan is asked for once each time the
    // view loads.
    load();
}

void KT_ProductMessageViewController::initializeData() {
    // Both identifiers must be registered before cellForRowAtIndexPath dequeues them.
    tableView->registerNib<KT_RepaymentPlanCell>("KT_RepaymentPlanCell", "KT_RepaymentPlanCell");
    tableView->registerNib<KT_ProductMessageTableViewCell>("KT_ProductMessageTableViewCell", "KT_ProductMessageTableViewCell");
    tableView->setTableFooterView(make<View>(Rect()));
}

void KT_ProductMessageViewController::leftButton() {
    BackButton::install(*this, weakCall(this, &KT_ProductMessageViewController::cancelAction));
}

void KT_ProductMessageViewController::configurationNavigationController() {
    applyLiveBarLook();
    setTitle("项目信息");
}

void KT_ProductMessageViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ProductMessageViewController::load() {
    // The answer is read whatever its envelope says: a refusal shows no plan.
    plan_.start(this, {.url = ServiceConfig::serviceBase() + "/repaymentInfo/" + Url::encodePathSegment(aID),
                       .overlay = "数据加载中,请稍后",
                       .readsEnvelope = false,
                       .received = [this](const Value& answer) { showPlan(answer); }});
}

void KT_ProductMessageViewController::showPlan(const Value& answer) {
    // Every key is stored even when the answer lacks it, so the description cell always finds all
    // four.
    for (const char* key : kDescriptionKeys) itemDetailDic[key] = textOf(answer[key]);
    account = "￥" + textOf(answer["account"]);
    capital = "￥" + textOf(answer["capital"]);
    interest = "￥" + textOf(answer["interest"]);
    for (const auto& entry : answer["repaymentDetailList"].elements())
        if (entry.isObject()) repayments.emplace_back(entry);
    tableView->reloadData();
}

// ---- table

long KT_ProductMessageViewController::numberOfRowsInSection(TableView&, long section) {
    // With 3 repayments, section 1 has 5 rows: row 0 holds the column titles, rows 1 to 3 the
    // repayments, and row 4 the subtotal.
    return section == 0 ? 1 : (long)repayments.size() + 2;
}

std::shared_ptr<TableViewCell> KT_ProductMessageViewController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KT_ProductMessageTableViewCell>(
            table.dequeueReusableCellWithIdentifier("KT_ProductMessageTableViewCell", ip));
        // If the dequeue gives no cell of this class, a blank cell stands in.
        if (!cell) return make<TableViewCell>();
        cell->selectionStyle = TableViewCellSelectionStyle::None;
        cell->setDataDic(itemDetailDic);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KT_RepaymentPlanCell>(table.dequeueReusableCellWithIdentifier("KT_RepaymentPlanCell", ip));
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // Font and alignment are reset on every use because the subtotal row changes the first two
    // labels' alignment, which a reused cell would otherwise keep.
    const Font f = AdaptiveClass::ultimateEditionBySize(13, false);
    auto labels = {cell->periods, cell->repaymentDate, cell->repaymentAmount, cell->repaymentMoney, cell->repaymentInterest};
    for (auto& l : labels) {
        l->setFont(f);
        l->setTextAlignment(TextAlignment::Center);
    }
    const long n = (long)repayments.size();
    Color colour = Color::rgb(102, 102, 102);
    if (ip.row == 0) {
        colour = Color::rgb(51, 51, 51);
        cell->periods->setText("期数");
        cell->repaymentDate->setText("还款日期");
        cell->repaymentAmount->setText("还款总额");
        cell->repaymentMoney->setText("还款本金");
        cell->repaymentInterest->setText("还款利息");
    } else if (ip.row <= n) {
        // Row r shows repayment r - 1, because the title row takes row 0.
        const Repayment& r = repayments[(size_t)ip.row - 1];
        cell->periods->setText(format("%@", r.orderNum));
        cell->repaymentDate->setText(format("第%@天", r.repaymentDateInt));
        cell->repaymentAmount->setText(r.account.stringValue());
        cell->repaymentMoney->setText(r.capital.stringValue());
        cell->repaymentInterest->setText(r.interest.stringValue());
    } else {
        // The subtotal row is drawn in the page's accent colour.
        colour = PageLook::liveAccent();
        // "小" and "计" read as one word across the column border.
        cell->periods->setText("小");
        cell->periods->setTextAlignment(TextAlignment::Right);
        cell->repaymentDate->setText("计");
        cell->repaymentDate->setTextAlignment(TextAlignment::Left);
        cell->repaymentAmount->setText(subtotalText(account));
        cell->repaymentMoney->setText(subtotalText(capital));
        cell->repaymentInterest->setText(subtotalText(interest));
    }
    // The colour chosen for the row goes to all five labels last.
    for (auto& l : labels) l->setTextColor(colour);
    return cell;
}

double KT_ProductMessageViewController::heightForRowAtIndexPath(TableView&, IndexPath ip) {
    // The description row's height comes from the same dictionary the cell shows, so both follow
    // one answer.
    if (ip.section == 0) return KT_ProductMessageTableViewCell::getProductMessageTableViewCellHeightBy(itemDetailDic);
    return AdaptiveClass::cellHeight(48);
}

std::shared_ptr<View> KT_ProductMessageViewController::viewForHeaderInSection(TableView&, long section) {
    // A new label is made for each header request, and the leading spaces indent the title.
    auto label = make<Label>(Rect(0, 0, Screen::width(), 30));
    label->setBackgroundColor(Color::rgb(235, 235, 235));
    label->setFont(Font::system(15));
    label->setTextColor(Color::gray());
    label->setText(section == 0 ? "   项目详情" : "   还款计划");
    return label;
}
