// A pull that does not wait for the app to settle: the list is pulled through its
// refresh header (or footer) as any pull, and the driver comes back with the load
// still out, so the screen can be read and a second pull made meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestHost.h"
#include "components/RefreshControl.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

namespace {

// A list whose header and footer each send a request and end refreshing on its answer.
class PulledPage : public ViewController, public TableViewDataSource {
public:
    explicit PulledPage(std::string url) : url_(std::move(url)) {}
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        table = make<TableView>(view()->bounds(), TableViewStyle::Plain);
        table->setDataSource(selfAs<TableViewDataSource>());
        view()->addSubview(table);
        header = RefreshHeader::attach(table, this, "loadNewData", [this] { load(header); });
        footer = RefreshFooter::attach(table, this, "loadMoreData", [this] { load(footer); });
    }
    long numberOfRowsInSection(TableView&, long) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
        return make<TableViewCell>(TableViewCellStyle::Default, "row");
    }
    int sent = 0, answered = 0;
    std::shared_ptr<TableView> table;
    std::shared_ptr<RefreshHeader> header;
    std::shared_ptr<RefreshFooter> footer;

private:
    void load(std::shared_ptr<RefreshComponent> component) {
        HttpRequest request;
        request.url = url_;
        ++sent;
        HttpClient::shared().send(request, [this, component](const HttpResponse&) {
            ++answered;
            component->endRefreshing();
        });
    }
    std::string url_;
};

}  // namespace

TEST(DriverPull, WithoutSettlingTheLoadIsStillOutAndASecondPullDoesNothing) {
    TestHost host(TestHost::Options::unlaunched());
    host.service().hang("GET", "/held");
    auto page = make<PulledPage>(host.service().baseUrl() + "/held");
    host.showPage(page);
    ASSERT_TRUE(host.showing("下拉可以刷新"));

    // Down, then up: each pull leaves its load out and its component saying so;
    // a second pull while it is out starts nothing.
    struct Way {
        const char* name;
        bool (TestHost::*pull)(Driver::PullOptions);
        const char* loading;
        const char* idle;
    };
    const Way ways[] = {{"down", &TestHost::pull, "正在刷新数据中...", "下拉可以刷新"},
                        {"up", &TestHost::pullUp, "正在加载更多的数据...", "点击或上拉加载更多"}};
    int sent = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE((host.*way.pull)({.settle = false}));
        EXPECT_EQ(page->sent, ++sent);
        EXPECT_EQ(HttpClient::shared().inFlight(), 1u);
        EXPECT_TRUE(host.showing(way.loading));
        EXPECT_FALSE((host.*way.pull)({.settle = false}));
        EXPECT_EQ(page->sent, sent);

        ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1; }));
        EXPECT_EQ(page->answered, sent - 1);
        host.service().release(FakeService::json("{}"));
        host.settle();
        EXPECT_EQ(page->answered, sent);
        EXPECT_TRUE(host.showing(way.idle));
        EXPECT_FALSE(host.showing(way.loading));
    }

    // A pull that settles comes back with its load answered.
    host.service().clearStubs();
    host.service().stub("GET", "/held", "{}");
    ASSERT_TRUE(host.pull());
    EXPECT_EQ(page->answered, 3);
    EXPECT_TRUE(host.showing("下拉可以刷新"));

    // Without a list on screen it fails as any pull does.
    host.showPage(make<ViewController>());
    EXPECT_THROW(host.pull({.settle = false}), DriverError);
}
