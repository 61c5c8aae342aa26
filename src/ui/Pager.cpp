#include "ui/Pager.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Envelope.h"
#include "ui/Session.h"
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

bool Pager::endsSession(const Load& load, const Value& answer, const Session::SentWith& sentWith, size_t rows) {
    if (!isCurrent(load) || !Session::lost(answer)) return false;
    refused(load, rows);
    Session::endIfLost(answer, sentWith);
    return true;
}

void Pager::request(ViewController* page, long long number, Request listRequest) {
    if (!listRequest.overlay.empty()) {
        if (listRequest.overlaySpins) StatusOverlay::showWithStatus(listRequest.overlay, page);
        else StatusOverlay::showInfoWithStatus(listRequest.overlay, page);
    }
    const Load load = begin(number);
    auto owner = page->shared_from_this();
    Pager* self = this;  // the page's own, alive while `owner` is
    auto shared = std::make_shared<Request>(std::move(listRequest));
    NetWorkingEngine::make(
        [owner, self, load, shared](const Value& answer, const Session::SentWith& sentWith) {
            if (!self->isCurrent(load)) return;  // a later load took over
            if (!Session::current(sentWith)) {
                // A session began or ended while the load was out: its answer says
                // nothing of the session now held. A list that stays across
                // sessions asks for the page again; any other was closed with its session.
                if (!std::dynamic_pointer_cast<Session::Stays>(owner)) return self->failed(load);
                self->isPullRefresh_ = load.replace;
                return self->request(owner.get(), load.pageNumber, *shared);
            }
            if (load.replace && shared->clear) shared->clear();
            const size_t rows = shared->rows ? shared->rows() : 0;
            if (self->endsSession(load, answer, sentWith, rows)) return;
            const Verdict verdict = Envelope::read(answer);
            if (verdict != Verdict::Success && shared->readsEnvelope) {
                self->refused(load, rows);
                if (shared->refused) shared->refused(answer);
                else Envelope::tell(answer, shared->refusal);
                return;
            }
            const size_t entries = shared->append ? shared->append(answer) : 0;
            self->received(load, {.entries = entries, .fullPage = shared->fullPage, .rows = shared->rows ? shared->rows() : 0});
        },
        [owner, self, load, shared](const NetError& error) {
            if (!self->isCurrent(load)) return;
            Log::f("%@", error.describe());
            self->failed(load);
            if (shared->failed) shared->failed();
        })
        ->getString(shared->url);
}
