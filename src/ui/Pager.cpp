#include "ui/Pager.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Answer.h"
#include "ui/Envelope.h"
#include "ui/LoadLog.h"
#include "ui/Session.h"
#include "ui/TransportFailure.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

void Pager::setPageNumber(long long n) {
    pageNumber_ = n;
    shownPage_ = n;
}

void Pager::attach(const std::shared_ptr<TableView>& table, const std::shared_ptr<RefreshHeader>& header,
                   const std::shared_ptr<RefreshFooter>& footer) {
    table_ = table;
    header_ = header;
    footer_ = footer;
    notice_.setList(table);
}

void Pager::setEmptyNotice(const std::shared_ptr<View>& host, const std::string& text, std::optional<Color> background,
                           std::optional<Rect> frame) {
    notice_.attach(host, table(), text, background, frame);
}

long long Pager::loadNew() {
    pageNumber_ = 1;
    isPullRefresh_ = true;
    return pageNumber_;
}

std::optional<long long> Pager::loadMore() {
    if (inFlight_) {
        // The footer went into refreshing when it was pulled; a replacing load
        // will not end it, so end it here (a pull-up in flight owns it, though).
        if (current_.replace)
            if (auto f = footer()) f->endRefreshing();
        return std::nullopt;
    }
    isPullRefresh_ = false;
    pageNumber_ += 1;
    return pageNumber_;
}

Pager::Load Pager::begin(long long page) {
    current_ = Load{++nextId_, page, isPullRefresh_};
    inFlight_ = true;
    return current_;
}

void Pager::reloadRows(bool appended) {
    if (reload_) reload_();
    else if (auto t = table()) appended ? t->reloadDataAppending() : t->reloadData();
}

void Pager::dismissOverlay() {
    if (overlayOwner_) StatusOverlay::dismiss(overlayOwner_);
    else StatusOverlay::dismiss();
}

void Pager::finish(size_t rows) {
    inFlight_ = false;
    if (auto h = header()) h->endRefreshing();
    if (auto f = footer()) f->endRefreshing();
    notice_.update(rows == 0);
    if (dismissesOverlay) dismissOverlay();
}

void Pager::received(const Load& load, Received sizes) {
    if (!isCurrent(load)) return;
    arrived_ = true;
    reloadRows(!load.replace);
    pageNumber_ = shownPage_ = load.pageNumber;
    if (auto f = footer()) f->setHidden(sizes.entries < sizes.fullPage);
    finish(sizes.rows);
}

void Pager::refused(const Load& load, size_t rows) {
    if (!isCurrent(load)) return;
    arrived_ = false;
    reloadRows(false);
    if (load.replace) {
        // The list was emptied before the answer was read: nothing to continue from.
        pageNumber_ = shownPage_ = load.pageNumber;
        if (auto f = footer()) f->setHidden(true);
    } else {
        pageNumber_ = shownPage_;
    }
    finish(rows);
}

void Pager::failed(const Load& load) {
    if (!isCurrent(load)) return;
    arrived_ = false;
    pageNumber_ = shownPage_;
    inFlight_ = false;
    if (auto h = header()) h->endRefreshing();
    if (auto f = footer()) f->endRefreshing();
    if (dismissesOverlay) dismissOverlay();
}

void Pager::request(ViewController* page, long long number, Request listRequest) {
    quiet_ = false;
    send(page, number, std::make_shared<Request>(std::move(listRequest)));
}

void Pager::figuresChanged(const Figures::Change& change) {
    // Sent after the answer came, or nothing asked yet: nothing to ask again.
    if (!first_ || sentAt_ > change.answeredAt) return;
    auto page = page_.lock();
    if (!page) return;
    // Out since before the answer, or on screen: the first page again, now.
    if (inFlight_ || kit::onScreen(*page)) return askFirstAgain(false);
    whenShown_.askWhenShown(*page, [this] { askFirstAgain(false); });
}

void Pager::askFirstAgain(bool overlay) {
    auto page = page_.lock();
    if (!page || !first_) return;
    loadNew();
    quiet_ = true;
    send(page.get(), firstNumber_, first_, overlay);
}

void Pager::send(ViewController* page, long long number, std::shared_ptr<Request> shared, bool overlay) {
    sentAt_ = Figures::mark();
    whenShown_.fresh();
    if (shared->shows != watched_) {
        watched_ = shared->shows;
        figures_.watch(watched_, [this](const Figures::Change& change) { figuresChanged(change); });
    }
    if (overlay && !shared->overlay.empty()) {
        if (shared->overlaySpins) StatusOverlay::showWithStatus(shared->overlay, page);
        else StatusOverlay::showInfoWithStatus(shared->overlay, page);
    }
    const Load load = begin(number);
    page_ = page->shared_from_this();
    if (load.replace) {
        first_ = shared;
        firstNumber_ = number;
    }
    LoadLog::started(*page, shared->url, LoadLog::Kind::List);
    auto owner = page->shared_from_this();
    Pager* self = this;  // the page's own, alive while `owner` is
    // A session began or ended while the load was out: its answer (or its
    // failure) says nothing of the session now held. A list that stays across
    // sessions asks for the page again; any other was closed with its session.
    auto anotherSession = [owner, self, load, shared] {
        if (!std::dynamic_pointer_cast<Session::Stays>(owner)) {
            self->waiting_.drop(owner.get());
            return self->failed(load);
        }
        self->isPullRefresh_ = load.replace;
        self->request(owner.get(), load.pageNumber, *shared);
    };
    // An answer read in its own period: a replacing load's rows go before it is
    // read, whatever it says.
    auto rowsLeft = [load, shared] {
        if (load.replace && shared->clear) shared->clear();
        return shared->rows ? shared->rows() : size_t{0};
    };
    auto engine = kit::answeredThrough({
        .readsEnvelope = shared->readsEnvelope,
        .wanted = [self, load] { return self->isCurrent(load); },  // a later load took over
        .settled = [owner, self] { self->waiting_.dismissNotice(owner.get()); },
        .toNobody = [anotherSession](kit::Ending) { anotherSession(); },
        .lost =
            [owner, self, load, rowsLeft](const Value&) {
                self->refused(load, rowsLeft());
                self->waiting_.drop(owner.get());
            },
        .success =
            [owner, self, load, shared, rowsLeft](const Value& answer) {
                rowsLeft();  // a replacing load's rows go first
                const size_t entries = shared->append ? shared->append(answer) : 0;
                self->received(load, {.entries = entries, .fullPage = shared->fullPage, .rows = shared->rows ? shared->rows() : 0});
                self->lastEnd_ = End::None;
                self->waiting_.arrived(owner.get());
            },
        .refused =
            [owner, self, load, shared, rowsLeft](const Value& answer) {
                self->refused(load, rowsLeft());
                self->lastEnd_ = End::Refused;
                self->lastRefusal_ = answer;
                const kit::AlertWatch watch;
                if (shared->refused) shared->refused(answer);
                else if (!self->quiet_ && kit::onScreen(*owner)) Envelope::tell(answer, shared->refusal);
                self->waiting_.ended(owner.get(), watch.told(), [answer] { Envelope::tell(answer, Refusal::Told); });
            },
        .failed =
            [owner, self, load, shared](const NetError& error) {
                Log::f("%@", error.describe());
                self->failed(load);
                self->lastEnd_ = End::Failed;
                const kit::AlertWatch watch;
                const std::string alert = shared->failureAlert;
                if (!alert.empty() && !self->quiet_ && kit::onScreen(*owner)) AlertView::show("提示", alert, nullptr, "确定");
                if (shared->failed) shared->failed();
                self->waiting_.ended(owner.get(), watch.told(), [] { transport::tellFailure(); });
            },
    });
    engine->getString(shared->url);
}

bool Pager::ready(std::function<void()> then) {
    if (arrived_) return true;
    auto page = page_.lock();
    if (!page || !first_) return false;  // the list never asked for anything
    if (inFlight_) {
        waiting_.hold(*page, std::move(then), first_->overlay.empty() ? "数据加载中,请稍后" : first_->overlay);
        return false;
    }
    if (lastEnd_ == End::Refused) Envelope::tell(lastRefusal_, Refusal::Told);
    else transport::tellFailure();
    // The list's first page again: the told end is not told a second time.
    askFirstAgain(true);
    return false;
}
