#pragma once
// Pager: the paging rules shared by every paged list, whatever page it sits on.
//
// A list asks for pages one request at a time. A pull-down (or the first load)
// asks for page 1 and replaces the list; a pull-up asks for the page after the
// last one and appends it. The pager remembers, for every request, which page it
// asked for and whether it replaces the list (its Load), and promises:
//
//  - An answer to a load sent before a session began or ended is dropped: a
//    list that stays across sessions (Session::Stays) asks for the page again.
//  - Only the latest load counts. A replacing load supersedes every load still
//    out; the answer of a superseded load is dropped whole (isCurrent() is false
//    and received/refused/failed do nothing for it).
//  - A pull-up is refused while another load is out (its page would land on a
//    list about to be replaced or still growing); refusing changes nothing.
//  - pageNumber is the page last asked for while a load is out, and the page of
//    the rows shown once it has ended: a load that fails (transport) or that the
//    service refuses for a pull-up leaves pageNumber as it was before the load,
//    so the next pull-up asks for the same page again.
//  - Every answer that counts reloads the rows (the page has already changed
//    them), so the table never shows rows the page no longer holds.
//  - The footer shows exactly when the page just received was full; it is
//    hidden after a refused pull-down (the list was emptied) and left as it was
//    after a failure or a refused pull-up. An empty later page appends nothing:
//    the rows stay and the footer hides.
//  - Header and footer stop refreshing, the status overlay is dismissed and the
//    empty-list notice (if the list has one) is shown or removed by row count.
//
// How a list page uses it (dataArray and its records are the page's). A
// Paged<...> page (PagedList.h) already has the pull-down and the pull-up:
// loadNewData sends loadDataWithPageNumber(pager.loadNew()), loadMoreData sends
// the page pager.loadMore() answers, if any. What the list writes is:
//
//   void loadDataWithPageNumber(long long page) override {
//       pager.request(this, page, ListRequest::records<SomeRecord>(
//           {.url = format("%@/...pager.pageNumber=%lld&pager.pageSize=10", ServiceConfig::serviceBase(), page),
//            .overlay = "数据加载中",
//            .fullPage = 10},
//           dataArray, "someList"));
//   }
//
// (ui/ListRequest.h fills the request's clear, append and rows from the list's rows.)
//
// request() reads the answer through Envelope: "U0000" ends the session the
// load went out with (Session::endIfLost) and the load as refused; another code
// is refused (the alert "提示" / "rmg" / "确定" unless the list names its own); a
// failed transport is logged and told by the list's `failureAlert`, if it has
// one. A list tells its end only while its page is on screen: nothing is told
// over the page the member went on to.
//
// A control that needs what the list brought (the invitation's link comes with
// the friends list) asks ready(then), as a PageLoad's control does: true once a
// page has arrived; while the first load is out the tap waits for it under a
// spinner notice and acts when it comes (or its end is told once); after a
// failed or refused load the tap is told (the transport-failure alert, or
// "rmg") and the list's first page is asked for again, quietly (askedAgain()).
//
// A list whose rows show figures a submission may change (a record of money,
// a project's open amount, a red packet) names them in its request (`shows`,
// Figures.h). Once such a submission is answered, the list asks for its first
// page again, replacing what it holds: at once and quietly while its page is on
// screen or a load of it is out since before the answer, right after its page's
// next viewDidAppear otherwise (unless the page asked already). A load sent
// after the answer is left alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "components/RefreshControl.h"
#include "foundation/Value.h"
#include "ui/EmptyListNotice.h"
#include "ui/Envelope.h"
#include "ui/Figures.h"
#include "ui/Session.h"
#include "ui/WaitingTap.h"
#include "ui/WeakCall.h"
#include "uikit/TableView.h"

class ViewController;

class Pager {
public:
    // One list request, for request().
    struct Request {
        std::string url;
        // The overlay while the load is out; none when empty. Spinning: showWithStatus, else showInfoWithStatus.
        std::string overlay{};
        bool overlaySpins = false;
        // Whether answers carry the envelope; without, any answer but "U0000" is a page.
        bool readsEnvelope = true;
        // A replacing load empties the rows before its answer is read.
        std::function<void()> clear{};
        // Adds the records of an arrived page; answers how many entries the page brought.
        std::function<size_t(const Value& answer)> append{};
        // The rows the list holds.
        std::function<size_t()> rows{};
        size_t fullPage = 10;
        // A refused answer, after the rows were reloaded; empty: told as `refusal` says.
        std::function<void(const Value& answer)> refused{};
        Refusal refusal = Refusal::Told;
        // After a failed transport was handled.
        std::function<void()> failed{};
        // The message of the alert ("提示" / message / "确定") that tells a failed
        // transport; none when empty. Told only while the page is on screen, and
        // not for a load that ready() asked for again.
        std::string failureAlert{};
        // What the rows show that a submission may change: the first page asked
        // for again after one (see above).
        Figures::Kinds shows = 0;
    };
    // Sends the load of page `number` for `page` and handles its answer as above.
    void request(ViewController* page, long long number, Request listRequest);
    // Whether a page of the list has arrived and the last load did not fail or get refused.
    bool arrived() const { return arrived_; }
    // The guard of a control that needs what the list brought (see above).
    bool ready(std::function<void()> then);
    // Whether the load out (or the one being handled) was asked for again by ready().
    bool askedAgain() const { return quiet_; }

public:
    // The members of the paging pattern.
    long long pageNumber() const { return pageNumber_; }
    // Sets the page number as the page of the rows shown (a page's set-up sets 0).
    void setPageNumber(long long n);
    bool isPullRefresh() const { return isPullRefresh_; }
    void setIsPullRefresh(bool b) { isPullRefresh_ = b; }

    // The list furniture the pager drives; each may be null, all are held weakly.
    void attach(const std::shared_ptr<TableView>& table, const std::shared_ptr<RefreshHeader>& header,
                const std::shared_ptr<RefreshFooter>& footer);
    // A pull-down header calling page->loadNewData() and a pull-up footer calling
    // page->loadMoreData() (both holding the page weakly), attached with the
    // table; the page owns the overlay. Answers the footer.
    template <typename Page>
    std::shared_ptr<RefreshFooter> attachRefreshing(Page* page, const std::shared_ptr<TableView>& table) {
        auto header = RefreshHeader::attach(table, page, "loadNewData", weakCall(page, &Page::loadNewData));
        auto footer = RefreshFooter::attach(table, page, "loadMoreData", weakCall(page, &Page::loadMoreData));
        attach(table, header, footer);
        setOverlayOwner(page);
        return footer;
    }
    // The usual furniture of a live list: the above, with the footer hidden until
    // a full page arrives; page number 0.
    template <typename Page>
    void attachList(Page* page, const std::shared_ptr<TableView>& table) {
        attachRefreshing(page, table)->setHidden(true);
        setPageNumber(0);
    }
    std::shared_ptr<TableView> table() const { return table_.lock(); }
    std::shared_ptr<RefreshHeader> header() const { return header_.lock(); }
    std::shared_ptr<RefreshFooter> footer() const { return footer_.lock(); }
    // What reloads the rows; by default the attached table's reloadData().
    void setReload(std::function<void()> reload) { reload_ = std::move(reload); }
    // The list's empty-list notice: over host (the page's view), right above the
    // attached table (attached before or after), with the page's text.
    void setEmptyNotice(const std::shared_ptr<View>& host, const std::string& text,
                        std::optional<Color> background = Color::white(), std::optional<Rect> frame = std::nullopt);
    EmptyListNotice& emptyNotice() { return notice_; }
    // Whether an ended load dismisses the status overlay (on by default).
    bool dismissesOverlay = true;
    // The page whose overlay an ended load dismisses (another page's notice
    // stays); without one, whatever shows.
    void setOverlayOwner(const ViewController* page) { overlayOwner_ = page; }

    // Starting loads.
    // Pull-down and first load: pageNumber 1, isPullRefresh true; answers 1.
    long long loadNew();
    // Pull-up: isPullRefresh false, pageNumber + 1; answers the new page number.
    // Refused (nothing) while a load is out; the footer stops refreshing then.
    std::optional<long long> loadMore();
    // Whether a load is out.
    bool isLoading() const { return inFlight_; }

private:
    // One request of a list: the page it asked for and whether it replaces the list.
    struct Load {
        uint64_t id = 0;
        long long pageNumber = 0;
        bool replace = true;
    };

    // The request for `page` is about to go out: answers its Load (replacing when
    // isPullRefresh is true). Every earlier load is superseded.
    Load begin(long long page);

    // Answers. Each does nothing for a load that is no longer current.
    bool isCurrent(const Load& load) const { return inFlight_ && load.id == current_.id; }
    // The sizes of an arrived page, named at the call so that none is taken for another:
    //   pager.received(load, {.entries = list.size(), .fullPage = 10, .rows = dataArray.size()});
    struct Received {
        size_t entries = 0;   // records of the page that were added
        size_t fullPage = 0;  // entries of a full page
        size_t rows = 0;      // rows the list holds now
    };
    void received(const Load& load, Received sizes);
    // The service refused the load; the list now holds `rows` rows (a replacing
    // load has emptied it).
    void refused(const Load& load, size_t rows);
    // Transport failure: the rows stay; pageNumber goes back.
    void failed(const Load& load);

    bool arrived_ = false;
    // How the last load that counted ended, for a tap that asks.
    enum class End { None, Failed, Refused };
    End lastEnd_ = End::None;
    Value lastRefusal_;
    bool quiet_ = false;
    WaitingTap waiting_;
    std::weak_ptr<ViewController> page_;
    // The last replacing request (the list's first page), asked for again by ready().
    std::shared_ptr<Request> first_;
    long long firstNumber_ = 1;
    void send(ViewController* page, long long number, std::shared_ptr<Request> shared, bool overlay = true);
    // The figures of the rows changed with an answer; the first page again, now or as the page shows.
    void figuresChanged(const Figures::Change& change);
    // The list's first page again, its end told to no one but a waiting tap
    // (askedAgain()); with its overlay or without.
    void askFirstAgain(bool overlay);
    Figures::Watch figures_;
    Figures::Kinds watched_ = 0;
    uint64_t sentAt_ = 0;  // the mark of the last load sent (Figures::mark)
    Figures::WhenShown whenShown_;  // the rows' figures changed while the page was away
    void finish(size_t rows);
    void dismissOverlay();
    // A later page's rows were added at the end: the table asks only their heights.
    void reloadRows(bool appended);
    long long pageNumber_ = 0;
    long long shownPage_ = 0;  // the page whose rows the list shows
    bool isPullRefresh_ = false;
    uint64_t nextId_ = 0;
    Load current_;
    bool inFlight_ = false;
    std::weak_ptr<TableView> table_;
    std::weak_ptr<RefreshHeader> header_;
    std::weak_ptr<RefreshFooter> footer_;
    std::function<void()> reload_;
    EmptyListNotice notice_;
    const ViewController* overlayOwner_ = nullptr;
};
