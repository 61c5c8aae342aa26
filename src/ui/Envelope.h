#pragma once
// Envelope: the one reading of the service's answer envelope. Every answer of
// the service is an object with a result code "rcd" and a message "rmg"; this
// is the only place that reads "rcd". Pages get a Verdict (through PageLoad,
// Pager::request and Submission) and never compare result codes themselves.
//
//   Success          "rcd" is the text "R0001"
//   SessionLost      "rcd" is "U0000": the session the token names is gone
//   RealNameMissing  "rcd" is "M0008_11": the member is not verified yet
//   NoBankCard       "rcd" is "M00010": no bank card is bound
//   Refused          any other object (another code, a number, no code at all)
//   NotJson          no object at all: a body that was not JSON (a form POST's
//                    success callback gets an absent value then), an array, a scalar
#include <memory>
#include <string>

#include "foundation/Value.h"

class AlertView;
class AlertViewDelegate;

enum class Verdict { Success, Refused, SessionLost, RealNameMissing, NoBankCard, NotJson };

// How a refused answer is told when the page names no `refused` of its own
// (PageLoad, Pager and Submission alike).
enum class Refusal {
    Told,            // "提示" / "rmg" / "确定"
    ToldWithCancel,  // "提示" / "rmg" / "取消" "确定"
    Quiet,           // nothing is told
};

// The forms a page's own `refused` tells a refusal in: "提示" and the service's
// message, with what the page adds. `{}` is Refusal::Told.
struct RefusalAlert {
    bool withCancel = false;   // "取消" before the button
    bool orEmpty = false;      // no message shows nothing (messageOrEmpty), not "(null)"
    std::string ending{};      // after the message ("!")
    std::string button = "确定";
    std::shared_ptr<AlertViewDelegate> delegate{};  // hears the buttons
};

namespace Envelope {
Verdict read(const Value& answer);
inline bool succeeded(const Value& answer) { return read(answer) == Verdict::Success; }
inline bool sessionLost(const Value& answer) { return read(answer) == Verdict::SessionLost; }
// The answer's "rmg" as "%@" prints it ("(null)" when missing).
std::string message(const Value& answer);
// The answer's "rmg" as its text, empty when missing: for the texts that show
// nothing where the service sent no message.
std::string messageOrEmpty(const Value& answer);
// Tells a refused answer as `how` says.
void tell(const Value& answer, Refusal how);
// Tells the answer's message in the alert `alert` describes, and gives that
// alert (a page that hears the buttons of more than one keeps it).
std::shared_ptr<AlertView> tell(const Value& answer, const RefusalAlert& alert);
// The result code as a text ("" when there is none), for log lines.
std::string code(const Value& answer);
}  // namespace Envelope
