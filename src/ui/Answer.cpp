/*
 * Wraps one request's handlers in a NetWorkingEngine whose answer and failure callbacks apply the
 * order of checks set out in the header. The handlers are moved into one shared, const Answers
 * that both callbacks hold. The session ticket is taken once, when the wrapper is made, not when
 * the answer arrives.
 */
#include "ui/Answer.h"

#include "net/NetWorkingEngine.h"

namespace kit {

namespace {
// How an answer read with `verdict` ended, as the handlers below would take it.
Ending endingOf(Verdict verdict, bool readsEnvelope) {
    // A lost session takes precedence over readsEnvelope, so a request that skips the envelope
    // still reports SessionLost to toNobody.
    if (verdict == Verdict::SessionLost) return Ending::SessionLost;
    if (verdict == Verdict::Success || !readsEnvelope) return Ending::Success;
    return verdict == Verdict::NotJson ? Ending::NotJson : Ending::Refused;
}
}  // namespace

std::shared_ptr<NetWorkingEngine> answeredThrough(Answers answers) {
    auto shared = std::make_shared<const Answers>(std::move(answers));
    const Session::Ticket ticket = Session::Ticket::take();
    auto wanted = [shared] {
        if (shared->wanted && !shared->wanted()) return false;
        if (shared->settled) shared->settled();
        return true;
    };
    return NetWorkingEngine::make(
        [shared, ticket, wanted](const Value& answer, const Session::SentWith& sentWith) {
            // settled runs inside wanted, before the ticket check, so overlays and marks are
            // cleared even for an answer that is told to nobody.
            if (!wanted()) return;
            const Verdict verdict = Envelope::read(answer);
            if (!ticket.current()) {
                if (shared->toNobody) shared->toNobody(endingOf(verdict, shared->readsEnvelope));
                return;
            }
            if (verdict == Verdict::SessionLost) {
                if (shared->lost) shared->lost(answer);
                Session::endIfLost(answer, sentWith);
                if (shared->afterLost) shared->afterLost();
                return;
            }
            // A non-JSON body with no notJson handler falls through: with readsEnvelope false it
            // reaches success, otherwise refused.
            if (verdict == Verdict::NotJson && shared->notJson) return shared->notJson(answer);
            if (verdict == Verdict::Success || !shared->readsEnvelope) {
                if (shared->success) shared->success(answer);
                return;
            }
            if (shared->refused) shared->refused(answer);
        },
        [shared, ticket, wanted](const NetError& error) {
            if (!wanted()) return;
            if (!ticket.current()) {
                if (shared->toNobody) shared->toNobody(error.neverSent ? Ending::NeverSent : Ending::Failed);
                return;
            }
            if (shared->failed) shared->failed(error);
        });
}

}  // namespace kit
