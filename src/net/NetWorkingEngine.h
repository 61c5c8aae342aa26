#pragma once
// The request wrapper: one object per request. A page formats the full URL,
// makes a wrapper with a success and a failure callback, and sends exactly one
// GET or one form POST through it. The wrapper adds the session token, escapes
// the URL once, reads the answer and calls exactly one of the callbacks, once, on
// the main thread. The HTTP client keeps the wrapper (and so its callbacks and
// whatever they capture) alive until the answer has been handled.
//
//  GET: "token" is appended to the query ("?token=" or "&token=", the text
//  "(null)" when no token is stored); the answer must be JSON (application/json,
//  text/json, text/javascript, text/html or text/plain) with a 2xx status, else
//  the failure callback gets the error.
//  POST: a form; "token" is added unless the fields hold "deviceToken"; fields go
//  in ascending name order; a 2xx answer reaches the success callback parsed, or
//  as an absent value when the body is not JSON.
//  Upload: a POST of one multipart part and no other field; "token" goes in the
//  query (encoded for its place, "(null)" when none is stored); the answer is
//  read as a POST's.
//
// A request that changes something is sent once and never again by the client:
// every POST, and a GET sent with Sends::Once (the GETs that submit, such as the
// withdrawal). A load (a plain GET) may be asked once more when a kept
// connection died before its answer.
//
// The token goes only to the service's own base address: a request to any
// other address (the payment gateway that the service names) carries none.
//
// The wrapper remembers the token it put in (sentToken), and a success callback
// made as an AnsweredBlock gets it with the answer: an answer says something of
// the session it was sent under, not of whichever is held when it comes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "http/HttpClient.h"

struct NetError {
    int code = 0;            // transport code, or the HTTP status for a refused status
    long status = 0;         // HTTP status when there was an answer
    std::string message;
    // The request never went out (no connection to be had): the service did nothing.
    bool neverSent = false;
    std::string describe() const { return message; }
};

class NetWorkingEngine : public std::enable_shared_from_this<NetWorkingEngine> {
public:
    using SuccessBlock = std::function<void(const Value&)>;
    using FailBlock = std::function<void(const NetError&)>;
    // The session token a request went out with: the token; empty for a
    // visitor's request ("token=(null)", a form without one); absent for a
    // request that carries no session at all (another address, a form that
    // names its device).
    using SentToken = std::optional<std::string>;
    using AnsweredBlock = std::function<void(const Value& answer, const SentToken& sentToken)>;

    // initWithSuccessfulBlock:failBlock:
    static std::shared_ptr<NetWorkingEngine> make(SuccessBlock success, FailBlock fail);
    // The same, the success callback getting the token the request went out with.
    static std::shared_ptr<NetWorkingEngine> make(AnsweredBlock answered, FailBlock fail);
    NetWorkingEngine(SuccessBlock success, FailBlock fail);

    enum class Sends { Load, Once };
    void getString(const std::string& url, Sends sends = Sends::Load);
    void postGetData(const std::string& url, const std::map<std::string, std::string>& dic);
    void upload(const std::string& url, HttpPart part);
    void stopGetLoading();
    void stopingPostData();

    SuccessBlock successfulBlock;
    AnsweredBlock answeredBlock;  // called instead of successfulBlock when set
    FailBlock failBlock;

    // What the wrapper sent (for logs and tests): the escaped URL and the fields.
    const std::string& sentUrl() const { return sentUrl_; }
    const std::map<std::string, std::string>& sentFields() const { return sentFields_; }
    const SentToken& sentToken() const { return sentToken_; }

    // True when the URL is under the service base address (the token may go there).
    static bool isServiceUrl(const std::string& url);

private:
    // One answer to the callbacks: no answer or a status outside 2xx fails; a GET
    // (`jsonRequired`) also fails on a body that is not JSON of an accepted type,
    // where a POST passes an absent value.
    void answer(const HttpResponse& r, bool jsonRequired);
    HttpClient::RequestId manager_ = 0;
    HttpClient::RequestId postManager_ = 0;
    bool done_ = false;
    std::string sentUrl_;
    std::map<std::string, std::string> sentFields_;
    SentToken sentToken_;
};
