// The product detail's three sub-pages: the materials grid with its photo
// browser, the investor list with its paging, and project information with the
// repayment plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "DetailTestSupport.h"
#include "components/ImageCache.h"
#include "components/PhotoBrowser.h"
#include "foundation/Format.h"
#include "invest/KT_InvestmentRecordCell.h"
#include "invest/KT_InvestmentRecordViewController.h"
#include "invest/KT_ItemMaterialPublicityViewController.h"
#include "invest/KT_ItemMaterialpublicityCell.h"
#include "invest/KT_ProductMessageTableViewCell.h"
#include "invest/KT_ProductMessageViewController.h"
#include "invest/KT_RepaymentPlanCell.h"
#include "ui/AdaptiveClass.h"
#include "ui/ReminderView.h"
#include "uikit/Label.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"

using namespace detailtest;

namespace {

// Builds one picture per address, all with the same name, and keeps empty addresses as given so
// the tests can check that the grid drops them. For example, {"/a", "", "/c"} gives three
// pictures, the middle one with an empty address.
std::vector<BorImagePtr> pictures(std::initializer_list<const char*> urls) {
    std::vector<BorImagePtr> out;
    for (const char* url : urls) {
        auto image = std::make_shared<BorImage>();
        image->name = "材料";
        image->url = url;
        out.push_back(image);
    }
    return out;
}

// The pictures are handed over before the push, so the page already has them when it first
// appears. Callers reach the navigation stack through page->navigationController().
std::shared_ptr<KT_ItemMaterialPublicityViewController> openMaterials(TestHost& host, std::vector<BorImagePtr> images) {
    auto page = Nib::controller<KT_ItemMaterialPublicityViewController>("KT_ItemMaterialPublicityViewController");
    page->setImagesArray(images);
    pushOnPlainStack(host, page);
    return page;
}

}  // namespace

// ---- materials

TEST(MaterialsGrid, ThreeThumbnailsALineUnderTheHeaderAndPicturesWithoutAddressLeftOut) {
    TestHost host;
    ImageCache::shared().clear();
    // Four pictures are passed, the second without an address. The urlArray check below shows that
    // only three survive and that they keep their order.
    auto page = openMaterials(host, pictures({"/upload/a.png", "", "/upload/c.png", "/upload/d.png"}));
    EXPECT_EQ(page->title(), "项目资料公示");
    EXPECT_EQ(page->urlArray, (std::vector<std::string>{"/upload/a.png", "/upload/c.png", "/upload/d.png"}));
    auto& grid = *page->collectionView;
    ASSERT_EQ(grid.numberOfItemsInSection(0), 3);

    // Three items share the screen width less 40. On a 375-point screen that is (375 - 40) / 3 ≈
    // 111.67 points each.
    const double itemWidth = (Screen::width() - 40) / 3;
    Rect first = grid.frameForItemAtIndexPath(IndexPath{0, 0});
    EXPECT_DOUBLE_EQ(first.width(), itemWidth);
    EXPECT_DOUBLE_EQ(first.height(), 100);
    EXPECT_DOUBLE_EQ(first.minX(), 10);
    // The first line starts 10 points below the header, whose height is
    // AdaptiveClass::cellHeight(50).
    EXPECT_DOUBLE_EQ(first.minY(), AdaptiveClass::cellHeight(50) + 10);
    // The third item shares the first item's top edge, which proves all three fit on a single
    // line.
    EXPECT_DOUBLE_EQ(grid.frameForItemAtIndexPath(IndexPath{0, 2}).minY(), first.minY());  // one line
    // The header text is matched exactly, including its four leading spaces.
    EXPECT_TRUE(host.showing("    项目资料公示"));

    auto cell = std::dynamic_pointer_cast<KT_ItemMaterialpublicityCell>(grid.cellForItemAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    // Item 1 shows "/upload/c.png", not the empty address, because the picture without an address
    // was dropped before the indexes were assigned.
    EXPECT_EQ(cell->imageUrl(), host.pictureBase() + "/upload/c.png");
    // Nothing answers for the picture: the placeholder stays.
    EXPECT_EQ(cell->aImageView->image()->name(), "占位图片.jpg");
}

// The browser lies over the whole page: back and the edge swipe are refused
// naming it, and the pages under it stay, until a tap on the picture closes it.
TEST(MaterialsGrid, TheBrowserKeepsBackAndTheSwipeFromThePagesUnderIt) {
    TestHost host;
    auto page = openMaterials(host, pictures({"/upload/a.png", "/upload/c.png"}));
    auto nav = page->navigationController();
    // The stack depth is recorded so the later checks can prove that nothing was popped while the
    // browser showed.
    const size_t pages = nav->viewControllers().size();
    // Tapping by class name hits the first thumbnail, so the browser opens at picture 1 of 2.
    host.tap("KT_ItemMaterialpublicityCell");
    // The page holds the browser weakly, so lock() gives null if no browser is alive.
    auto browser = page->browser.lock();
    ASSERT_TRUE(browser && browser->isShowing()) << host.screen();
    // Each action is paired with the exact first line of the refusal the driver must throw; "1/2"
    // is the browser's counter.
    const std::vector<std::pair<const char*, std::function<void()>>> acts = {
        {"cannot go back: PhotoBrowser holding \"1/2\" covers the screen", [&] { host.back(); }},
        {"cannot swipe back: PhotoBrowser holding \"1/2\" covers the screen", [&] { host.swipeBack(); }},
    };
    for (const auto& [refusal, act] : acts) {
        SCOPED_TRACE(refusal);
        try {
            // If the action returns normally, the driver acted through the browser, and the next
            // line records a failure.
            act();
            ADD_FAILURE() << "acted\n" << host.screen();
        } catch (const DriverError& e) {
            // Only the first line of the message is compared; everything after the first newline
            // is ignored.
            EXPECT_EQ(e.message().substr(0, e.message().find('\n')), refusal);
        }
        // After each refusal, the top page, the stack depth and the browser must all be unchanged.
        EXPECT_EQ(host.top(), page);
        EXPECT_EQ(nav->viewControllers().size(), pages);
        EXPECT_TRUE(browser->isShowing());
    }
    // Tapping the counter closes the browser; only after that may back pop the page, exactly one
    // level.
    host.tap("1/2");
    EXPECT_FALSE(browser->isShowing());
    host.back();
    EXPECT_EQ(nav->viewControllers().size(), pages - 1);
}

TEST(MaterialsGrid, EmptyListShowsTheHeaderOnly) {
    TestHost host;
    auto page = openMaterials(host, {});
    EXPECT_EQ(page->collectionView->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(host.showing("    项目资料公示"));
    // Even with zero items, the section header keeps a non-empty frame.
    EXPECT_FALSE(page->collectionView->frameForSupplementaryElementOfKind(CollectionView::elementKindSectionHeader, 0).isEmpty());
}

TEST(MaterialsGrid, TapOpensTheBrowserAtThatPictureWithTheThumbnailAsPlaceholder) {
    TestHost host;
    ImageCache::shared().clear();
    // Only the first picture's address is stubbed to answer, so c.png gets no picture and its
    // placeholder stays.
    host.service().stubRaw("GET", "/mobile/upload/a.png", 200, "image/png", "PNG-A");
    auto page = openMaterials(host, pictures({"/upload/a.png", "", "/upload/c.png"}));

    // Grid item 1 is c.png once the empty address is dropped, so the browser opens at index 1 of 2
    // and its counter reads "2/2".
    page->collectionView->tapItem(IndexPath{0, 1});
    host.settle();
    auto browser = page->browser.lock();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(browser->isShowing());
    EXPECT_EQ(browser->imageCount, 2);
    EXPECT_EQ(browser->currentImageIndex, 1);
    EXPECT_EQ(browser->currentURL(), host.pictureBase() + "/upload/c.png");
    EXPECT_TRUE(host.showing("2/2"));
    // The picture failed to load: the browser keeps the grid's placeholder.
    EXPECT_EQ(browser->imageView()->image()->name(), "占位图片.jpg");

    // The first picture did load: the thumbnail is what shows while the full picture comes.
    browser->showImageAtIndex(0);
    host.settle();
    EXPECT_TRUE(host.showing("1/2"));
    // The browser shows the very image object the cache holds for a.png, not a copy.
    EXPECT_EQ(browser->imageView()->image(), ImageCache::shared().cached(host.pictureBase() + "/upload/a.png"));

    host.tap("1/2");
    EXPECT_FALSE(browser->isShowing());
    EXPECT_EQ(host.top(), page);
}

TEST(PhotoBrowserComponent, ClampsTheStartAndIgnoresIndexesOutOfRange) {
    TestHost host;
    // Records every index the browser asks a placeholder for and names each image after its index,
    // so the test can see which index was used.
    struct Source : PhotoBrowserDelegate {
        std::vector<long> asked;
        ImagePtr placeholderImageForIndex(PhotoBrowser&, long index) override {
            asked.push_back(index);
            return Image::named("p" + std::to_string(index));
        }
    };
    auto source = std::make_shared<Source>();
    auto browser = make<PhotoBrowser>();
    browser->imageCount = 3;
    // The start index 7 lies beyond the three pictures, and show() moves it to the last one, index
    // 2.
    browser->currentImageIndex = 7;
    browser->setDelegate(source);
    browser->show();
    ASSERT_TRUE(browser->isShowing());
    EXPECT_EQ(browser->currentImageIndex, 2);
    EXPECT_EQ(browser->imageView()->image()->name(), "p2");
    // Indexes 3 and -1 are out of range: the delegate is not asked again, so asked still holds
    // only 2.
    browser->showImageAtIndex(3);
    browser->showImageAtIndex(-1);
    EXPECT_EQ(source->asked, (std::vector<long>{2}));
    browser->close();

    // With zero pictures, show() leaves the browser hidden.
    auto none = make<PhotoBrowser>();
    none->show();  // no pictures: nothing to show
    EXPECT_FALSE(none->isShowing());
}

// ---- investors

namespace {

// n investors named "u<first>".. for one page.
std::string investorPage(int first, int n, const std::string& extra = "") {
    // The entries are joined with commas, without a leading or trailing one.
    std::string list;
    for (int i = 0; i < n; ++i) {
        if (!list.empty()) list += ",";
        // Investor first+i is named "u" plus that number and gets 100 times it as the amount; for
        // first = 11 that is "u11" with "1100.00". The "money" member is the non-numeric "x".
        list += format(R"({"username":"u%d","createDate":1763769600000,"account":"%d.00","money":"x"})", first + i, 100 * (first + i));
    }
    // The list is wrapped in a success envelope after "apr", and any extra members go after the
    // closing bracket.
    return okJson(R"("apr":"12.00","borrowTenderItemList":[)" + list + "]" + extra);
}

class InvestorList : public ::testing::Test {
protected:
    void SetUp() override { host.logIn(); }
    // Serves the pages in turn for every request of the list, whatever its page.
    void serve(std::vector<std::string> pages) {
        // The counter lives in a shared_ptr so every copy of the handler advances the same count.
        // Each request takes the next body, and the last body repeats: with three bodies, the
        // fourth request gets the third again.
        host.service().stubPrefixHandler("GET", "/rest/borrowTenderList/", [pages, n = std::make_shared<size_t>(0)](const FakeService::Request&) {
            const std::string& body = pages[std::min(*n, pages.size() - 1)];
            ++*n;
            return FakeService::json(body);
        });
    }
    // The ID is set before the push so the very first request carries it.
    void open(const std::string& id = "1001") {
        page = Nib::controller<KT_InvestmentRecordViewController>("KT_InvestmentRecordViewController");
        page->ID = id;
        pushOnPlainStack(host, page);
    }
    // Takes the value between "&pageNumber=" (12 characters) and the next '&';
    // "...&pageNumber=2&pageSize=10" yields "2". Requests without the marker are skipped.
    std::vector<std::string> pagesAsked() {
        std::vector<std::string> out;
        for (auto& r : host.service().requests()) {
            auto at = r.path.find("&pageNumber=");
            if (at != std::string::npos) out.push_back(r.path.substr(at + 12, r.path.find('&', at + 1) - at - 12));
        }
        return out;
    }
    // The footer counts as shown only when it exists and is not hidden.
    bool footerShows() {
        auto footer = RefreshFooter::of(page->tableView);
        return footer && !footer->hidden();
    }
    // Counts the visible ReminderView direct subviews, so a duplicated notice would show as a
    // count above one.
    size_t notices() {
        size_t count = 0;
        for (auto& v : page->view()->subviews())
            if (std::dynamic_pointer_cast<ReminderView>(v) && !v->hidden()) ++count;
        return count;
    }
    TestHost host;
    std::shared_ptr<KT_InvestmentRecordViewController> page;
};

}  // namespace

TEST_F(InvestorList, SendsTheServicesOwnFormWithTheTokenLast) {
    serve({investorPage(1, 3)});
    // The '&' inside the ID is sent as %26, while the parameters keep the service's own '&' form
    // and the token follows the '?' at the end.
    open("10&01");
    auto request = host.service().requests().front();
    EXPECT_EQ(request.target, "/rest/borrowTenderList/10%2601&pageNumber=1&pageSize=10&orderBy=&orderSort=?token=T0KEN-abc123");
    EXPECT_EQ(page->title(), "投资记录");
}

TEST_F(InvestorList, RowsShowInvestorsAsSentUnderTheCaptionRow) {
    // UTC is pinned so that createDate 0 prints as the epoch on every machine.
    PinnedTimeZone zone("UTC");
    host.service().stubPrefix("GET", "/rest/borrowTenderList/",
                              okJson(R"("borrowTenderItemList":[{"username":"138****0001","createDate":0,"account":"1,000.50"},)"
                                     R"({"username":"李*","createDate":null,"account":250}])"));
    open();
    // Two investors plus the caption row give three rows; the investors start at row 1.
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(host.showing("投资人/投资时间"));
    auto first = std::dynamic_pointer_cast<KT_InvestmentRecordCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userNameLabel->text(), "138****0001");
    EXPECT_EQ(first->createDateLabel->text(), "1970-01-01 00:00:00");
    // The amount is shown exactly as sent, comma included, and the numeric 250 below shows as
    // "250".
    EXPECT_EQ(first->successMoneyLabel->text(), "1,000.50");
    auto second = std::dynamic_pointer_cast<KT_InvestmentRecordCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->createDateLabel->text(), "");  // no time: nothing rather than 1970
    EXPECT_EQ(second->successMoneyLabel->text(), "250");
    // Two rows are fewer than a full page of ten, so no footer.
    EXPECT_FALSE(footerShows());
}

TEST_F(InvestorList, FooterShowsExactlyWhenThePageJustReceivedWasFull) {
    struct Case {
        std::vector<std::string> pages;
        int pullUps;
        long rows;
        bool footer;
        std::vector<std::string> asked;
    };
    // The footer shows only when the last page received held ten. In the fourth case, two pull-ups
    // ask for pages 2 and 3, giving 10 + 10 + 3 = 23 rows, and the footer hides because page 3
    // held three.
    const std::vector<Case> cases = {
        {{investorPage(1, 8)}, 0, 8, false, {"1"}},
        {{investorPage(1, 9)}, 0, 9, false, {"1"}},
        {{investorPage(1, 10)}, 0, 10, true, {"1"}},
        {{investorPage(1, 10), investorPage(11, 10), investorPage(21, 3)}, 2, 23, false, {"1", "2", "3"}},
        {{investorPage(1, 10), investorPage(11, 0)}, 1, 10, false, {"1", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages.size());
        // Clearing the stubs keeps the previous case's handler, with its own counter, from
        // answering.
        host.service().clearStubs();
        serve(c.pages);
        open();
        for (int i = 0; i < c.pullUps; ++i) ASSERT_TRUE(host.pullUp());
        EXPECT_EQ((long)page->records.size(), c.rows);
        EXPECT_EQ(footerShows(), c.footer);
        EXPECT_EQ(pagesAsked(), c.asked);
        // One more row than records, for the caption row.
        EXPECT_EQ(page->tableView->numberOfRowsInSection(0), c.rows + 1);
    }
}

TEST_F(InvestorList, FailedPullUpAsksForTheSamePageAgain) {
    serve({investorPage(1, 10)});
    open();
    // The exact path for page 2 answers 500 while the prefix handler still serves page 1.
    host.service().stubRaw("GET", "/rest/borrowTenderList/1001&pageNumber=2&pageSize=10&orderBy=&orderSort=", 500, "text/plain",
                           "down");
    ASSERT_TRUE(host.pullUp());
    // After the failure the page number stays 1, so the next pull-up asks for page 2 again, giving
    // "1", "2", "2" and 10 + 2 records.
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(page->records.size(), 10u);
    host.service().clearStubs();
    serve({investorPage(11, 2)});
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(page->records.size(), 12u);
}

TEST_F(InvestorList, EmptyListShowsOneNoticeAndStaysPullable) {
    serve({investorPage(1, 0)});
    open();
    ASSERT_TRUE(page->reminderView());
    // The text is compared exactly, including its leading space and trailing period.
    EXPECT_EQ(page->reminderView()->contentString(), " 暂无投资记录.");
    EXPECT_EQ(notices(), 1u);
    EXPECT_EQ(page->view()->backgroundColor(), Color::white());

    // An error envelope is no list either.
    serve({R"({"rcd":"E0001","rmg":"暂不可用"})"});
    // An error envelope on a pull keeps the single notice and adds no second one.
    ASSERT_TRUE(host.pull());
    EXPECT_EQ(notices(), 1u);

    serve({investorPage(1, 2)});
    ASSERT_TRUE(host.pull());
    // A non-empty list removes the notice.
    EXPECT_EQ(notices(), 0u);
    EXPECT_EQ(page->records.size(), 2u);
}

// ---- project information

namespace {

// The ID and the base info are set before the push, so the first request uses them.
std::shared_ptr<KT_ProductMessageViewController> openInfo(TestHost& host, const std::string& id = "1001") {
    auto page = Nib::controller<KT_ProductMessageViewController>("KT_ProductMessageViewController");
    page->aID = id;
    page->baseInfo = "text";
    pushOnPlainStack(host, page);
    return page;
}

// Scrolls the row to the middle first so cellForRowAtIndexPath has a cell to return; the result is
// null if the row is not a KT_RepaymentPlanCell.
std::shared_ptr<KT_RepaymentPlanCell> planRow(const std::shared_ptr<KT_ProductMessageViewController>& page, long row) {
    page->tableView->scrollToRowAtIndexPath(IndexPath{1, row}, TableViewScrollPosition::Middle);
    return std::dynamic_pointer_cast<KT_RepaymentPlanCell>(page->tableView->cellForRowAtIndexPath(IndexPath{1, row}));
}

// Texts are returned in column order: period, date, total, capital, interest.
std::vector<std::string> texts(const std::shared_ptr<KT_RepaymentPlanCell>& cell) {
    return {cell->periods->text(), cell->repaymentDate->text(), cell->repaymentAmount->text(), cell->repaymentMoney->text(),
            cell->repaymentInterest->text()};
}

}  // namespace

TEST(ProjectInformation, PlanHasHeadingInstalmentsAndSubtotalWithoutTheCurrencySign) {
    TestHost host;
    host.service().stubPrefix(
        "GET", "/rest/repaymentInfo/",
        okJson(R"("debtMess":null,"content":"项目描述","useReason":"周转","paymentSource":"经营收入",)"
               R"("account":"1000.00","interest":null,"repaymentDetailList":[)"
               R"({"orderNum":1,"repaymentDateInt":30,"account":"10.00","capital":"0.00","interest":"10.00"},)"
               R"({"orderNum":2,"repaymentDateInt":60,"account":"10.00","capital":"0.00","interest":"10.00"},)"
               R"({"orderNum":3,"repaymentDateInt":90,"account":"1010.00","capital":"1000.00","interest":"10.00"}])"));
    auto page = openInfo(host, "1001");
    // The host is not logged in here, and the token goes out as "(null)".
    EXPECT_EQ(host.service().requests().front().target, "/rest/repaymentInfo/1001?token=(null)");
    EXPECT_EQ(page->title(), "项目信息");
    EXPECT_TRUE(host.showing("   项目详情"));
    // Three instalments plus the heading and the subtotal give five rows.
    ASSERT_EQ(page->tableView->numberOfRowsInSection(1), 5);

    auto heading = planRow(page, 0);
    ASSERT_TRUE(heading);
    EXPECT_EQ(texts(heading), (std::vector<std::string>{"期数", "还款日期", "还款总额", "还款本金", "还款利息"}));
    auto second = planRow(page, 2);
    // A repaymentDateInt of 60 shows as "第60天".
    EXPECT_EQ(texts(second), (std::vector<std::string>{"2", "第60天", "10.00", "0.00", "10.00"}));
    EXPECT_EQ(second->periods->textAlignment(), TextAlignment::Center);
    auto subtotal = planRow(page, 4);
    // No "capital" and a null "interest": "0" in both columns.
    EXPECT_EQ(texts(subtotal), (std::vector<std::string>{"小", "计", "1000.00", "0", "0"}));
    EXPECT_EQ(subtotal->periods->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(subtotal->repaymentDate->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(subtotal->repaymentAmount->textColor(), Color::rgb(255, 127, 0));

    auto description = std::dynamic_pointer_cast<KT_ProductMessageTableViewCell>(
        page->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    // The plan rows were scrolled into view, so the description row may be off screen; scroll to
    // the top and ask again.
    if (!description) {
        page->tableView->scrollToRowAtIndexPath(IndexPath{0, 0}, TableViewScrollPosition::Top);
        description = std::dynamic_pointer_cast<KT_ProductMessageTableViewCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    }
    ASSERT_TRUE(description);
    EXPECT_EQ(description->zaiWuRenXinXiLabel->text(), "");  // a null debtor text shows nothing
    EXPECT_EQ(description->xiangMuMiaoShuLabel->text(), "项目描述");
    EXPECT_EQ(description->huanKuanLaiYuanLabel->text(), "经营收入");
}

TEST(ProjectInformation, TransportFailureLeavesHeadingAndEmptySubtotal) {
    TestHost host;
    host.service().stubRaw("GET", "/rest/repaymentInfo/1001", 500, "text/plain", "down");
    auto page = openInfo(host);
    // With no plan, section 1 holds only the heading and a subtotal with empty amounts, and no
    // alert is raised.
    ASSERT_EQ(page->tableView->numberOfRowsInSection(1), 2);
    EXPECT_EQ(texts(planRow(page, 1)), (std::vector<std::string>{"小", "计", "", "", ""}));
    EXPECT_FALSE(host.alert());
}

TEST(ProjectInformation, DescriptionHeightFollowsTheTextsAndEmptyBlocksTakeOneLine) {
    using Cell = KT_ProductMessageTableViewCell;
    // Builds the four-key dictionary the height function reads.
    auto height = [](const char* debt, const char* content, const char* use, const char* source) {
        return Cell::getProductMessageTableViewCellHeightBy({{"debtMess", debt}, {"content", content}, {"useReason", use}, {"paymentSource", source}});
    };
    const double allEmpty = height("", "", "", "");
    // Missing, null, and a source of "0" all count as no text.
    EXPECT_DOUBLE_EQ(height("(null)", "(null)", "<null>", "0"), allEmpty);
    // The baseline for four empty blocks: eleven cellHeight(10) gaps, four one-line blocks of
    // cellHeight(cellHeight(20)), and cellHeight(80).
    EXPECT_DOUBLE_EQ(allEmpty, 11 * AdaptiveClass::cellHeight(10) + 4 * AdaptiveClass::cellHeight(AdaptiveClass::cellHeight(20)) +
                                   AdaptiveClass::cellHeight(80));
    const std::string longText(400, 'x');
    // A 400-character description must add more than 100 points over a single character.
    EXPECT_GT(height("", longText.c_str(), "", ""), height("", "x", "", "") + 100);
}
