#pragma once
// KODUMorePageViewController: an older "更多" page: seven rows under the brand
// picture ("网站公告", "活动中心", "关于我们", "安全保障", "帮助中心", "联系我们",
// "客服电话" with the hotline beside it). The rows open the notices, the activity
// centre, about us, the help centre and the article "联系我们" (article 450);
// "安全保障" opens nothing; "客服电话" offers the call as the more tab does
// (sheet, alert, "tel://"). A right swipe goes to the purse tab with a 0.5 s
// transition moving in from the left. No login handling: a visitor sees it all.
#include <memory>
#include <string>
#include <vector>

#include "ui/Session.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class KODUMorePageViewController : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public Session::OpenToVisitors {
public:
    static constexpr long kPurseTab = 2;

    void viewDidLoad() override;
    void fingerTapped(GestureRecognizer& recognizer);

    // Made on first use: grouped, as large as the page's view.
    std::shared_ptr<TableView> tableView();
    std::vector<std::string> dataArray;

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;
    double heightForHeaderInSection(TableView&, long) override;
    double heightForFooterInSection(TableView&, long) override { return 70; }
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

private:
    void push(const std::shared_ptr<ViewController>& page);
    std::shared_ptr<TableView> tableView_;
};
