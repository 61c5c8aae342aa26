/*
 * Turns a service answer into a Verdict by testing that it is an object and comparing its text
 * "rcd" with four fixed codes. It reads the "rmg" message in two forms and shows a refusal in an
 * alert built from a RefusalAlert. The Refusal overload only picks which of those alerts to show.
 */
#include "ui/Envelope.h"

#include "foundation/Format.h"
#include "uikit/AlertView.h"

namespace {
constexpr const char* kSuccess = "R0001";
constexpr const char* kSessionLost = "U0000";
constexpr const char* kRealNameMissing = "M0008_11";
constexpr const char* kNoBankCard = "M00010";
}  // namespace

namespace Envelope {

Verdict read(const Value& answer) {
    // An absent value, an array or a scalar fails the object test first, so it is NotJson before
    // "rcd" is looked at.
    if (!answer.isObject()) return Verdict::NotJson;
    const Value& rcd = answer["rcd"];
    // A number never reads as a code: "R0001" is a text.
    if (!rcd.isString()) return Verdict::Refused;
    const std::string& code = rcd.rawString();
    if (code == kSuccess) return Verdict::Success;
    if (code == kSessionLost) return Verdict::SessionLost;
    if (code == kRealNameMissing) return Verdict::RealNameMissing;
    if (code == kNoBankCard) return Verdict::NoBankCard;
    // Any other text code falls through to Refused, the same as a number or a missing code.
    return Verdict::Refused;
}

std::string message(const Value& answer) { return format("%@", answer["rmg"]); }

std::string messageOrEmpty(const Value& answer) { return answer["rmg"].stringValue(); }

void tell(const Value& answer, Refusal how) {
    switch (how) {
    // Told is the default RefusalAlert {}, with the single "确定" button. Quiet shows nothing.
    case Refusal::Told: tell(answer, RefusalAlert{}); break;
    case Refusal::ToldWithCancel: tell(answer, RefusalAlert{.withCancel = true}); break;
    case Refusal::Quiet: break;
    }
}

std::shared_ptr<AlertView> tell(const Value& answer, const RefusalAlert& alert) {
    // The ending follows either form of the message. For example, "X" with the ending "!" shows
    // "X!"; with orEmpty and no "rmg", only "!" shows.
    std::string text = (alert.orEmpty ? messageOrEmpty(answer) : message(answer)) + alert.ending;
    // "取消" is the cancel title and the page's button is the one other button; the delegate hears
    // both.
    if (alert.withCancel) return AlertView::show("提示", std::move(text), alert.delegate, "取消", {alert.button});
    return AlertView::show("提示", std::move(text), alert.delegate, alert.button);
}

std::string code(const Value& answer) {
    const Value& rcd = answer["rcd"];
    // Nil is tested first, so a missing code gives "" in the log line.
    return rcd.isNil() ? std::string() : rcd.stringValue();
}

}  // namespace Envelope
