#pragma once
// Figures: what the pages show that a submission may change (a balance, the
// card bound, the automatic-investment rule), and the one notice that keeps it
// fresh wherever it shows: on screen, below in a stack, on another tab.
//
// A submission names the kinds it may change (Submission::Request::changes);
// once its answer came (a success, a refusal, an outcome not known) and the
// page handled it, the kit posts the notice. A load names the kinds its answer
// shows (PageLoad::Request::shows) and is asked for again on the notice
// (PageLoad.h says how: a load out is sent again, a page on screen asks quietly,
// one away asks when it shows again). So a page declares what it shows and
// never calls another page.
//
//   balance_.start(this, {.url = ..., .shows = Figures::Money, .received = ...});
//   submission_.get(this, url, {.success = ..., .changes = Figures::Money});
//
// Marks order the kit's requests and answers: an answer's mark is taken when it
// comes, before the page's handlers run, so a load sent after it (by a handler,
// or by a page that showed on the way) is known to be fresh.
#include <cstdint>
#include <functional>

class ViewController;

class Figures {
public:
    enum Kind : unsigned {
        // Balances, the account's summary and incomes, a withdrawal's terms, a
        // project's open amount, the red packets.
        Money = 1u << 0,
        // The card bound, the real name, whether a transaction password is set, the avatar.
        Account = 1u << 1,
        // The automatic-investment rule.
        AutoInvestment = 1u << 2,
    };
    using Kinds = unsigned;

    // The next mark: larger than every one before.
    static uint64_t mark();
    // The figures of `kinds` may have changed with an answer that came at
    // `answeredAt`; `refusal`: the service refused, and changed nothing of its own
    // (what a page shows may still be behind what made it refuse).
    static void changed(Kinds kinds, uint64_t answeredAt, bool refusal = false);
    // ... with something that happened now (a payment kit's result).
    static void changed(Kinds kinds) { changed(kinds, mark()); }

    struct Change {
        uint64_t answeredAt;
        bool refusal;
    };
    // Hears the notice while it lives (held by whatever shows figures: a load).
    class Watch {
    public:
        Watch() = default;
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // From now on `heard` is called for a notice of any of `kinds` (replacing
        // what was watched before; nothing for no kinds).
        void watch(Kinds kinds, std::function<void(const Change&)> heard);
        void stop();

    private:
        bool watching_ = false;
    };

    // What a page away asks for when it shows again: the figures went stale
    // while it was away; `ask` runs right after the page's next viewDidAppear
    // unless what it asks for was sent meanwhile (fresh()), by the page's own
    // loads as it appeared among others: one request for the one need.
    class WhenShown {
    public:
        void askWhenShown(ViewController& page, std::function<void()> ask);
        // The load went out (or was dropped): nothing stale is left to ask for.
        void fresh() { stale_ = false; }
        bool stale() const { return stale_; }

    private:
        bool stale_ = false;
        bool awaiting_ = false;  // a call after the next viewDidAppear is on its way
    };
};
