#pragma once
// GeneralViewController: the article page, also used for activities. It shows
// one item of the service as a table of one row: a header with the title and
// the date, and the HTML body in a web view as tall as its content, so the whole
// page scrolls as one.
//
// The opener makes it plainly, gives the id with setID and the title (the page's
// own title or its navigation item's), and pushes it. The title chooses the
// endpoint: "活动中心" reads an activity ("/activity/<id>", the item under
// "activity"), any other title an article ("/article/<id>", the answer itself).
// The id goes into the path as one segment; a page without an id asks nothing.
//
// A visitor may read it: the page stays when a session ends. A failed load
// leaves the page empty and says nothing.
//
// The body is shown without a base address and none of the service's scripts
// run. After each finished load (the web view may report more than once) the
// page turns the platform's text enlargement off, caps every picture at the
// screen width less 25 and takes the content's height as the row's height.
#include <memory>
#include <string>

#include "content/KT_HotActive.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"
#include "uikit/WebView.h"

class GeneralViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public WebViewDelegate,
                              public Session::OpenToVisitors {
public:
    static constexpr const char* kActivityTitle = "活动中心";

    void setID(const std::string& id) { ID = id; }
    const std::string& id() const { return ID; }

    void viewDidLoad() override;
    void cancelAction();
    void loadData();

    // Made on first use: grouped, the view's size, no separators, white.
    std::shared_ptr<TableView> tableView();

    long numberOfSectionsInTableView(TableView&) override { return 1; }
    long numberOfRowsInSection(TableView&, long) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, long section) override;
    double heightForHeaderInSection(TableView&, long) override { return 80; }
    double heightForFooterInSection(TableView&, long) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;

    void webViewDidFinishLoad(WebView& webView) override;

    // The scripts run after each finished load, in their order.
    static std::string textSizeAdjustScript();
    static std::string resizeImagesScript(double maxWidth);

    std::string ID;
    KT_HotActive hotActive;  // no opener sets it
    std::shared_ptr<WebView> webView;
    std::string createTime;     // "yyyy-MM-dd", empty when the item has no date
    std::string contentString;  // the HTML body
    std::string titleString;

private:
    // The web view, made once: as large as the page's view, not scrolling by itself.
    std::shared_ptr<WebView> ensureWebView();
    bool readsActivity();
    void showItem(const Value& item);
    std::shared_ptr<TableView> tableView_;
    PageLoad item_;
};
