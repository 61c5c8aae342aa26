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
#include <string>

#include "foundation/Value.h"

enum class Verdict { Success, Refused, SessionLost, RealNameMissing, NoBankCard, NotJson };

// How a refused answer is told when the page names no `refused` of its own
// (PageLoad, Pager and Submission alike).
enum class Refusal {
    Told,            // "提示" / "rmg" / "确定"
    ToldWithCancel,  // "提示" / "rmg" / "取消" "确定"
    Quiet,           // nothing is told
};

namespace Envelope {
Verdict read(const Value& answer);
inline bool succeeded(const Value& answer) { return read(answer) == Verdict::Success; }
inline bool sessionLost(const Value& answer) { return read(answer) == Verdict::SessionLost; }
// The answer's "rmg" as "%@" prints it ("(null)" when missing).
std::string message(const Value& answer);
// The answer's "rmg" as its text, empty when missing: for the alerts that show
// nothing where the service sent no message.
std::string messageOrEmpty(const Value& answer);
// Tells a refused answer as `how` says.
void tell(const Value& answer, Refusal how);
// The result code as a text ("" when there is none), for log lines.
std::string code(const Value& answer);
}  // namespace Envelope
