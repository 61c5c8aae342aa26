/*
 * Drives the red-packet list of one state. loadView installs a table in a view that stretches it
 * to the page. viewDidLoad styles the table, attaches the shared pager and asks for the first
 * page. Each page comes from "/hbList" with the state and page number, and the request is given
 * dataArray and the key "userHongbaoItem". Rows are drawn by KT_HongbaoViewCell from dataArray.
 */
#include "rewards/KT_HongbaoViewController.h"

#include "components/RefreshControl.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "rewards/KT_HongbaoViewCell.h"
#include "ui/AdaptiveClass.h"
#include "ui/ListRequest.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"

namespace {
// The page's view keeps its table filling it when the container sizes the page.
class StatePageView : public View {
public:
    using View::View;
    // Lays the view out first, then stretches each subview whose autoresizingMask equals 18 to the
    // new bounds, so the table from loadView follows every size the container gives the page;
    // other subviews keep their frames.
    void setFrame(Rect frame) override {
        View::setFrame(frame);
        for (const auto& sub : subviews())
            if (sub->autoresizingMask == 18) sub->setFrame(bounds());
    }
    // Reports the class name of a plain view rather than its own.
    std::string className() const override { return "View"; }
};
}  // namespace

void KT_HongbaoViewController::loadView() {
    // The interface file: a plain table filling the page.
    tableView = TablePage::install(*this, make<StatePageView>(screenBounds()), TableViewStyle::Plain);
}

void KT_HongbaoViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    // The rows come from the cell's interface file under kReuseIdentifier; cellForRowAtIndexPath
    // dequeues with the same identifier, and a cast that fails there yields an empty plain cell.
    tableView->registerNib<KT_HongbaoViewCell>(KT_HongbaoViewCell::kNibName, kReuseIdentifier);
    tableView->setTableFooterView(make<View>());
    tableView->setBackgroundColor(Color::rgb(245, 245, 245));
    // The pager must know the table and the notice before loadNewData asks for the first page.
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

// statue goes into the query URL-encoded. pageSize=10 in the URL and fullPage (kPageSize, 10) must
// change together, so the count asked for and the count treated as a full page stay equal.
void KT_HongbaoViewController::loadDataWithPageNumber(long long page) {
    Log::f("hbList: asking for state %@, page %lld", statue, page);
    pager.request(this, page,
                  ListRequest::records<KT_Hongbao>(
                      {.url = format("%@/hbList?status=%@&pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(),
                                     Url::encodeQueryValue(statue), page),
                       .overlay = "数据加载中,请稍后",
                       .overlaySpins = true,
                       .readsEnvelope = false,
                       .fullPage = (size_t)kPageSize,
                       .refusal = Refusal::Quiet,  // an answer that is no dictionary: an empty page, no message
                       .shows = Figures::Money},
                      dataArray, "userHongbaoItem", [this](const Value& answer) {
                          // Logs the size of the answer's own array, read from the answer rather
                          // than from dataArray.
                          Log::f("hbList status %@: %@ red packets", statue, (long)answer["userHongbaoItem"].elements().size());
                      }));
}

std::shared_ptr<TableViewCell> KT_HongbaoViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_HongbaoViewCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier, indexPath));
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    cell->setBackgroundColor(Color::rgb(245, 245, 245));
    // Only rows within dataArray are filled: with 10 entries, rows 0 to 9 are.
    if ((size_t)indexPath.row < dataArray.size()) cell->setHongbao(dataArray[(size_t)indexPath.row]);
    return cell;
}

// Every row gets the same height: 116 passed through AdaptiveClass::cellHeight.
double KT_HongbaoViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(116); }
