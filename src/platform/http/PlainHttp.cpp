/*
 * Speaks HTTP/1.1 over non-blocking sockets for plain http addresses whose host is a literal IP or
 * localhost. Failures carry libcurl's error codes and texts. PlainHttp forwards each call to an
 * Engine, which owns the transfers, the known hosts and the idle kept connections. A caller starts
 * requests, then each turn calls prepare to get the sockets, their events and a shortened timeout,
 * lets wait or its own poll fill in the results, and calls service. service connects, sends,
 * parses heads, de-chunks and unpacks bodies, and enforces deadlines. A request that ends is
 * recorded in ended_, and sweep hands these records to the caller's done list in the order they
 * ended.
 */
#include "PlainHttp.h"

#include <curl/curl.h>  // the failure codes only: answers fail with the codes libcurl gives
#include <zlib.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

// wait() hands waits_ to ::poll through a reinterpret_cast, so a Wait must have the size and field
// offsets of a pollfd; if it did not, poll would read and write the wrong bytes.
static_assert(sizeof(PlainHttp::Wait) == sizeof(pollfd) && offsetof(PlainHttp::Wait, fd) == offsetof(pollfd, fd) &&
                  offsetof(PlainHttp::Wait, events) == offsetof(pollfd, events) &&
                  offsetof(PlainHttp::Wait, revents) == offsetof(pollfd, revents),
              "a Wait is waited on as a pollfd");

// ---- the body of an answer

namespace httpbody {

// Gives s a buffer of at least room bytes holding the same text, by copying into a string reserved
// from empty and swapping, so the new size comes from room and not from s's old capacity; callers
// pass room >= s.size().
void moveToRoom(std::string& s, size_t room) {
    std::string roomy;
    roomy.reserve(room);
    roomy.append(s);
    s.swap(roomy);
}

// False, with body untouched, when n more bytes would take it past cap; min(cap, size) keeps the
// subtraction from wrapping if body is already over cap (cap 100, size 90, n 11: 11 > 10,
// refused).
bool appendCapped(std::string& body, const char* data, size_t n, size_t cap) {
    if (n > cap - std::min(cap, body.size())) return false;
    const size_t needed = body.size() + n;
    if (needed > body.capacity()) {
        // Growth doubles the capacity but never asks beyond cap: with capacity 64 KB, needed 70 KB
        // and cap 16 MB, room is 128 KB; with cap 100 KB it is 100 KB.
        const size_t room = std::min(std::max(needed, 2 * body.capacity()), cap);
        // Only a full doubling goes through reserve; a smaller step is moved into a string
        // reserved from empty, so the capacity is sized from room rather than from the old buffer.
        if (room >= 2 * body.capacity()) body.reserve(room);
        else moveToRoom(body, room);
    }
    body.append(data, n);
    return true;
}

// For a body of at most kSpareBodyBytes, makes sure kRoomAfterBody zero bytes lie in the buffer
// right after its end; larger bodies are left as they are, so they are never copied for this.
void leaveRoomAfter(std::string& body) {
    const size_t size = body.size();
    if (size > kSpareBodyBytes) return;
    if (body.capacity() - size < HttpResponse::kRoomAfterBody) moveToRoom(body, size + HttpResponse::kRoomAfterBody);
    // Appending the zeros and cutting back to size writes them past size() without changing the
    // text, so a reader that reads ahead past the end meets zeros.
    body.append(HttpResponse::kRoomAfterBody, '\0');
    body.resize(size);
}

}  // namespace httpbody

// An over-cap answer gets the libcurl size code and a text naming the cap, and its body is
// emptied, so no partial body is ever handed on.
void HttpFinished::takeBody(std::string& body, bool overCap, size_t maxBody) {
    if (overCap) {
        response.errorCode = CURLE_FILESIZE_EXCEEDED;
        response.error = "the answer is larger than " + std::to_string(maxBody) + " bytes";
        body.clear();
    }
    httpbody::leaveRoomAfter(body);
    response.body = std::move(body);
}

namespace {

using namespace std::string_view_literals;
using Clock = std::chrono::steady_clock;

// Also the size of buffer_ and unpacked_; a read that fills it whole means more may be waiting on
// the socket.
constexpr size_t kReadBytes = 64 * 1024;        // one read from a socket
// A head that grows past this without its blank line fails the request with "Too large response
// headers".
constexpr size_t kMaxHeadBytes = 100 * 1024;    // an answer's status line and headers
// When the pool is full, keep() closes the oldest idle connection to make room, whatever its host.
constexpr size_t kIdleKept = 16;                // idle connections kept, all hosts together
// Once hosts_ holds this many, hosts with no users are dropped before a new one is added; hosts
// still in use stay, so the count can go past it.
constexpr size_t kHostsKept = 32;               // hosts remembered with nothing in flight

// Space plus the range tab to carriage return (tab, LF, VT, FF, CR), so a trailing CR of a header
// line is trimmed too.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII only and independent of the locale; bytes outside A-Z pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII case-insensitive equality, used for header names, tokens and file extensions.
[[gnu::always_inline]] inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Cuts isSpace bytes from both ends; an all-space view becomes empty.
[[gnu::always_inline]] inline std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Whether `list` (a comma-separated header value) names `token`.
bool listHas(std::string_view list, std::string_view token) {
    // Each comma-separated item is trimmed and compared whole, so "Close , Upgrade" has "close"
    // while "keep-alive-ish" does not have "keep-alive"; an empty list has nothing.
    while (!list.empty()) {
        size_t comma = list.find(',');
        if (equalsNoCase(trim(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// "Text/HTML; charset=UTF-8" -> "text/html"
std::string bareContentType(std::string_view type) {
    // Everything from the first ';' is dropped before trimming; an empty value gives an empty
    // string.
    type = trim(type.substr(0, type.find(';')));
    std::string out(type);
    for (char& c : out) c = lower(c);
    return out;
}

// What may stand in a request target as it is sent: printable ASCII but the
// characters an address must escape.
constexpr std::array<bool, 256> kTargetByte = [] {
    // Built at compile time: bytes 0x21 to 0x7e are allowed, then the nine listed characters are
    // taken out; space, control bytes and every byte of 0x80 or more stay refused.
    std::array<bool, 256> t{};
    for (int c = 0x21; c < 0x7f; ++c) t[c] = true;
    for (unsigned char c : std::string_view("\"<>\\^`{|}")) t[c] = false;
    return t;
}();

// The characters an HTTP token may hold; a method with anything else, such as a space or CR, would
// break the request line, so start refuses it.
bool tokenByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || c == '\'' || c == '*' ||
           c == '+' || c == '^' || c == '`' || c == '|' || c == '~';
}

// A path and query that go out as they stand: no byte that would need escaping,
// no "." or ".." segment in the path (which would have to be normalised first).
bool plainTarget(std::string_view target) {
    // Unsigned bytes, so a byte of 0x80 or more indexes the table as 128-255 and not as a negative
    // number.
    const auto* bytes = reinterpret_cast<const unsigned char*>(target.data());
    const size_t n = target.size();
    // Four at a time: an address is mostly letters and digits.
    size_t i = 0;
    // The four lookups are joined with '&', not '&&', so the four bytes are tested without a
    // branch between them; the loop after takes the last zero to three bytes.
    for (; i + 4 <= n; i += 4)
        if (!(kTargetByte[bytes[i]] & kTargetByte[bytes[i + 1]] & kTargetByte[bytes[i + 2]] & kTargetByte[bytes[i + 3]]))
            return false;
    for (; i < n; ++i)
        if (!kTargetByte[bytes[i]]) return false;
    // Only the path is searched for dot segments; a query such as "?next=/../x" goes out as it
    // stands.
    const std::string_view path = target.substr(0, target.find('?'));
    // Each "/." starts a segment that runs to the next '/' or to the end: "/a/../b" and "/a/." are
    // refused, "/.well-known" passes.
    for (size_t dot = path.find("/."); dot != std::string_view::npos; dot = path.find("/.", dot + 1)) {
        const std::string_view segment = path.substr(dot + 1, path.find('/', dot + 1) - dot - 1);
        if (segment == "." || segment == "..") return false;
    }
    return true;
}

// The views point into the request's url, so that string must outlive the Target; start uses it in
// writeRequest before moving the url away.
struct Target {
    std::string_view authority;  // "127.0.0.1:8080", "[::1]:80", "localhost"
    std::string_view host;       // as written: brackets kept
    int port = 80;
    // The string after the authority, cut at '#'; writeRequest puts a '/' before it when it is
    // empty or starts with '?'.
    std::string_view path;       // from the first "/" or "?", fragment left out; may be empty
};

bool parseTarget(std::string_view url, Target& t) {
    if (url.size() < 8 || url.compare(0, 7, "http://") != 0) return false;
    std::string_view rest = url.substr(7);
    size_t authorityEnd = 0;
    while (authorityEnd < rest.size() && rest[authorityEnd] != '/' && rest[authorityEnd] != '?' && rest[authorityEnd] != '#')
        ++authorityEnd;
    t.authority = rest.substr(0, authorityEnd);
    std::string_view portText;
    // A bracketed host may be followed only by ":port"; "[::1]x" and "[::1]:" are refused, and an
    // unclosed bracket too.
    if (!t.authority.empty() && t.authority.front() == '[') {
        const size_t close = t.authority.find(']');
        if (close == std::string_view::npos) return false;
        t.host = t.authority.substr(0, close + 1);
        std::string_view after = t.authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            portText = after.substr(1);
            if (portText.empty()) return false;
        }
    } else {
        // Without brackets the first ':' splits host from port, so an unbracketed IPv6 address
        // such as "::1" leaves an empty host and is refused.
        const size_t colon = t.authority.find(':');
        t.host = t.authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = t.authority.substr(colon + 1);
            if (portText.empty()) return false;
        }
    }
    // Userinfo ('@' anywhere in the authority) and hosts longer than 64 bytes are refused.
    if (t.host.empty() || t.host.size() > 64 || t.authority.find('@') != std::string_view::npos) return false;
    t.port = 80;
    if (!portText.empty()) {
        // At most five digits, so the int cannot overflow; "0" and "65536" still fail the range
        // check after.
        if (portText.size() > 5) return false;
        int port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') return false;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return false;
        t.port = port;
    }
    std::string_view path = rest.substr(authorityEnd);
    path = path.substr(0, path.find('#'));
    if (!plainTarget(path)) return false;
    t.path = path;
    return true;
}

// The addresses a host stands for: a literal IP, or "localhost" looked up (the
// one name that is answered from the machine itself, without waiting).
bool literalAddresses(std::string_view host, int port, std::vector<sockaddr_storage>& out) {
    // Fills out with at most one address: a bracketed host must parse as IPv6, an unbracketed one
    // as dotted IPv4; any name, localhost included, gives false.
    char text[72];
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    std::string_view bare = bracketed ? host.substr(1, host.size() - 2) : host;
    // The text plus its terminating NUL must fit the 72-byte buffer.
    if (bare.size() >= sizeof text) return false;
    std::memcpy(text, bare.data(), bare.size());
    text[bare.size()] = '\0';
    sockaddr_storage address{};
    if (bracketed) {
        auto* six = reinterpret_cast<sockaddr_in6*>(&address);
        if (inet_pton(AF_INET6, text, &six->sin6_addr) != 1) return false;
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(static_cast<uint16_t>(port));
        out.push_back(address);
        return true;
    }
    auto* four = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, text, &four->sin_addr) == 1) {
        four->sin_family = AF_INET;
        four->sin_port = htons(static_cast<uint16_t>(port));
        out.push_back(address);
        return true;
    }
    return false;
}

// Exact and lower-case: "LOCALHOST" is not taken for it, so hostFor refuses it.
bool isLocalhost(std::string_view host) { return host == "localhost"; }

// 16 hex digits, as libcurl makes a multipart boundary's own part.
std::string randomHex16() {
    // Seeded once from std::random_device; each call uses all 64 bits, lowest nibble first, for
    // the 16 digits.
    static std::mt19937_64 random{std::random_device{}()};
    static const char kHex[] = "0123456789abcdef";
    uint64_t bits = random();
    std::string out(16, '0');
    for (char& c : out) {
        c = kHex[bits & 15];
        bits >>= 4;
    }
    return out;
}

// A part's name or file name inside its quotes, escaped as libcurl does for forms.
void appendQuoted(std::string& out, std::string_view text) {
    // A quote, CR or LF in the text is percent-escaped, so a name cannot end its quoted string or
    // the header line early; every other byte goes as it is.
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
}

// The type libcurl gives a part that names none, from its file name's extension.
const char* typeOfFileName(std::string_view name) {
    // The file name's end is matched case-insensitively against the table in its order; ".jpeg"
    // and ".jpg" cannot both match.
    static const std::pair<const char*, const char*> kTypes[] = {
        {".gif", "image/gif"},  {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},   {".png", "image/png"},
        {".svg", "image/svg+xml"}, {".txt", "text/plain"}, {".htm", "text/html"}, {".html", "text/html"},
        {".pdf", "application/pdf"}, {".xml", "application/xml"},
    };
    for (const auto& [extension, type] : kTypes) {
        std::string_view e(extension);
        if (name.size() >= e.size() && equalsNoCase(name.substr(name.size() - e.size()), e)) return type;
    }
    // No known extension: no type, and writeRequest then writes no Content-Type line for the part.
    return nullptr;
}

// The unreserved set: letters, digits and "-._~".
bool unreservedByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Each byte outside that set grows from one to three ("%XX"): "a b" gives 5. writeRequest sends
// this as Content-Length before writing, so it must count exactly as appendEscaped writes.
size_t escapedSize(std::string_view text) {
    size_t n = text.size();
    for (unsigned char c : text)
        if (!unreservedByte(c)) n += 2;
    return n;
}

// Form fields are escaped as libcurl escapes them: every byte but the unreserved ones as %XX.
void appendEscaped(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t i = 0;
    while (i < text.size()) {
        size_t run = i;
        while (run < text.size() && unreservedByte(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[run]);
        const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 15]};
        out.append(escaped, 3);
        i = run + 1;
    }
}

// Digits are written backwards from the end of a 24-byte buffer, enough for the 20 digits of any
// uint64_t; the do-while writes "0" for zero.
void appendNumber(std::string& out, uint64_t n) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    out.append(p, static_cast<size_t>(end - p));
}

// The returned pointer is copied into the std::string before buffer goes out of scope.
std::string errnoText(int error) {
    char buffer[128];
    // The GNU strerror_r returns its text, which may not be the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

// One place an answer's bytes are unpacked (gzip, or deflate with or without zlib's wrapper).
struct Inflater {
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its own allocators.
    z_stream z{};
    // True once inflateInit2 succeeded: begin then resets instead of initialising again, and only
    // then does the destructor call inflateEnd.
    bool ready = false;
    // Set at the end of the packed stream; unpack then ignores any bytes that follow.
    bool ended = false;
    bool raw = false;  // deflate without the zlib wrapper (some servers send it so)
    int windowBits = 0;

    // bits is 16 + MAX_WBITS for gzip, MAX_WBITS for zlib-wrapped deflate and -MAX_WBITS for raw
    // deflate. A ready Inflater is reset with inflateReset2 rather than set up again, so one
    // Inflater can pass from request to request.
    bool begin(int bits) {
        ended = false;
        raw = false;
        windowBits = bits;
        if (ready) return inflateReset2(&z, bits) == Z_OK;
        // If inflateInit2 fails, ready stays false and the next begin tries to initialise again.
        ready = inflateInit2(&z, bits) == Z_OK;
        return ready;
    }
    ~Inflater() {
        if (ready) inflateEnd(&z);
    }
};

}  // namespace

// ---- the engine

class PlainHttp::Engine {
public:
    using RequestId = HttpClient::RequestId;
    using Completion = HttpClient::Completion;

    // One per authority text. Transfers and idle connections point at it, so it may be erased only
    // while users is zero, which is the only case hostFor erases.
    struct Host {
        std::string authority;   // as in the address
        std::string hostHeader;  // the Host header's value
        // Built once in hostFor, so a request with no headers of its own appends one string.
        std::string commonLines; // Host, Accept and Accept-Encoding, as a request without headers of its own sends them
        std::string name;        // for texts: "127.0.0.1"
        int port = 80;
        // Tried in this order by connect; a literal host has exactly one.
        std::vector<sockaddr_storage> addresses;
        // Raised in start for each transfer and in keep for each idle connection; lowered in
        // release, when attach takes an idle connection, and when keep evicts one.
        size_t users = 0;        // requests in flight and idle connections
    };

    // An open connection whose last answer ended cleanly and may carry the next request to the
    // same host.
    struct Idle {
        Host* host;
        int fd;
    };

    // Chooses the poll events in prepare and the step service takes.
    enum class Phase { Connecting, Sending, Receiving };
    // None: the answer has no body (204, 304, 101, Content-Length 0). UntilClose: no length and
    // not chunked, so the body ends when the peer closes.
    enum class Framing { None, Length, Chunked, UntilClose };
    // The chunked decoder's state, kept between reads, so a size line or a chunk end may be split
    // anywhere across them.
    enum class Chunk { Size, Extension, SizeLf, Data, DataCr, DataLf, TrailerStart, TrailerLine, TrailerLf, Done };
    enum class Encoding { Identity, Gzip, Deflate };

    // One request from start to end; once swept it is cleared by release and may be kept in
    // spareTransfers_ for the next request.
    struct Transfer {
        RequestId id = 0;
        Completion completion;
        std::string url;
        Host* host = nullptr;
        int fd = -1;
        // The next of the host's addresses to try.
        size_t addressIndex = 0;
        // On a kept connection; only then may retryFresh send the request once more.
        bool reused = false;
        // Set by retryFresh, so one request gets at most one fresh retry.
        bool retried = false;
        // Set only in end; the Transfer stays in transfers_ until sweep, and service, cancel and
        // appendIds pass over it meanwhile.
        bool ended = false;
        Phase phase = Phase::Connecting;
        std::string out;  // the request, all of it
        // How much of out has been written; a retry starts it again from zero.
        size_t outAt = 0;
        // The deadline is fixed in start and kept across a retry, so a retry does not lengthen the
        // time limit.
        Clock::time_point started, deadline;
        size_t maxBody = 0;
        // Index of this transfer's slot in waits_ from the latest prepare, or SIZE_MAX when it has
        // none.
        size_t waitIndex = SIZE_MAX;

        // The answer.
        bool anyByte = false;
        bool headDone = false;
        std::string head;  // status line and headers while they come
        long status = 0;
        std::string contentType;
        bool keepAlive = true;
        bool excess = false;  // bytes after the answer's end: the connection is not reused
        Framing framing = Framing::None;
        // Bytes left of the declared length, or of the current chunk; a chunk size line builds it
        // up digit by digit.
        uint64_t remaining = 0;  // of a declared length, of a chunk
        Chunk chunk = Chunk::Size;
        // Hex digits in the current size line; capped at 16 so the size fits in 64 bits.
        int chunkDigits = 0;
        // Body bytes as they came off the wire, before unpacking; compared with maxBody apart from
        // the size of the unpacked body.
        uint64_t received = 0;  // of the body as it came
        Encoding encoding = Encoding::Identity;
        // Made on the first packed answer and kept through resetAnswer; begin resets it for the
        // next one.
        std::unique_ptr<Inflater> inflater;
        std::string body;

        // Clears everything learned about the answer, but leaves the request, the socket and the
        // retry state alone; used before a retry and by release.
        void resetAnswer() {
            anyByte = headDone = excess = false;
            head.clear();
            status = 0;
            contentType.clear();
            keepAlive = true;
            framing = Framing::None;
            remaining = 0;
            chunk = Chunk::Size;
            chunkDigits = 0;
            received = 0;
            encoding = Encoding::Identity;
            body.clear();
        }
    };

    // One read buffer and one unpacking buffer serve every transfer, since only one read or
    // unpacking step runs at a time.
    Engine() : buffer_(new char[kReadBytes]), unpacked_(new char[kReadBytes]) {}

    // Closes the sockets of in-flight transfers and of idle connections.
    ~Engine() {
        for (auto& t : transfers_) closeFd(t->fd);
        for (auto& idle : idle_) closeFd(idle.fd);
    }

    // Returns false with request and completion untouched when the address is not a plain http
    // target, the method cannot be sent or the host is neither a literal IP nor localhost; only
    // after those checks is anything taken.
    bool start(RequestId id, HttpRequest& request, Completion& completion, size_t maxBody, double timeoutSeconds,
               std::string& body, std::vector<HttpFinished>& done) {
        Target target;
        if (!parseTarget(request.url, target)) return false;
        // An empty method is taken as GET.
        const bool isGet = request.method.empty() || request.method == "GET";
        if (!isGet && request.method != "POST") {
            // Other methods as they are, but not one that has no answer body (HEAD) or no name.
            if (request.method == "HEAD" || request.method.empty()) return false;
            for (unsigned char c : request.method)
                if (!tokenByte(c)) return false;
        }
        Host* host = hostFor(target);
        if (!host) return false;

        std::unique_ptr<Transfer> t = takeTransfer();
        t->id = id;
        t->host = host;
        // Counted as a user before attach, so a connect failure inside it still releases a count
        // that was taken.
        ++host->users;
        t->maxBody = maxBody;
        t->started = Clock::now();
        // timeoutSeconds is taken as given; the deadline is set once here from the start time.
        t->deadline = t->started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
        // The caller's spare body is swapped in when it has more room; the caller gets the smaller
        // string back through body.
        if (t->body.capacity() < body.capacity()) t->body.swap(body);
        // writeRequest reads the Target's views, which point into request.url, so the url may be
        // moved only after it.
        writeRequest(*t, target, request, isGet);
        t->url = std::move(request.url);
        t->completion = std::move(completion);
        Transfer& transfer = *t;
        transfers_.push_back(std::move(t));
        // attach may already send the whole request, or end the transfer when no address can be
        // connected to.
        attach(transfer);
        // So done may already hold this request's own failure when start returns true.
        sweep(done);
        return true;
    }

    bool cancel(RequestId id, HttpFinished& out) {
        // Only a transfer that has not ended: an ended one already waits in ended_ and is
        // delivered by the next sweep, so false is returned for it.
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == id && !t->ended; });
        if (it == transfers_.end()) return false;
        Transfer& t = **it;
        out.id = t.id;
        out.response.url = std::move(t.url);
        out.completion = std::move(t.completion);
        // The socket is closed rather than kept, since an answer may be half read on it.
        closeFd(t.fd);
        release(*it);
        transfers_.erase(it);
        return true;
    }

    // Live requests only; ended ones are about to be handed over.
    void appendIds(std::vector<RequestId>& ids) const {
        for (const auto& t : transfers_)
            if (!t->ended) ids.push_back(t->id);
    }

    // start and service sweep ended transfers before they return, so between calls this counts
    // only live requests.
    size_t inFlight() const { return transfers_.size(); }

    const std::vector<Wait>& prepare(int& timeoutMs) {
        waits_.clear();
        const Clock::time_point now = Clock::now();
        for (auto& t : transfers_) {
            // The time to the deadline, rounded up to a whole millisecond: 2.3 ms left gives 3.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(t->deadline - now).count();
            // timeoutMs is only lowered, to the nearest deadline, and never below zero, so a past
            // deadline makes the wait return at once.
            if (left < timeoutMs) timeoutMs = static_cast<int>(std::max<long long>(0, left));
            t->waitIndex = waits_.size();
            // Connecting waits for the socket to become writable, which is how a pending connect
            // finishes; Sending also waits for input so an early answer or a close is seen before
            // the request is all out.
            short events = t->phase == Phase::Receiving ? POLLIN : t->phase == Phase::Sending ? POLLIN | POLLOUT : POLLOUT;
            waits_.push_back({t->fd, events, 0});
        }
        return waits_;
    }

    // Lets a caller that polls these sockets itself write revents back before service.
    std::vector<Wait>& waits() { return waits_; }

    void wait(int timeoutMs) {
        if (waits_.empty()) return;
        // The Wait entries are passed as pollfds; that layout is what the static_assert at the top
        // holds.
        const int ready = ::poll(reinterpret_cast<pollfd*>(waits_.data()), waits_.size(), std::max(0, timeoutMs));
        // On a timeout or an error (EINTR included) every revents is cleared, so service then acts
        // only on deadlines.
        if (ready <= 0)
            for (auto& w : waits_) w.revents = 0;
    }

    void service(std::vector<HttpFinished>& done) {
        // No transfer is added or removed during this loop (ended ones stay until sweep), so the
        // indexes hold.
        const size_t count = transfers_.size();
        for (size_t i = 0; i < count; ++i) {
            Transfer& t = *transfers_[i];
            // A slot from before a retry replaced the socket no longer matches t.fd and is passed
            // over.
            if (t.ended || t.waitIndex >= waits_.size() || waits_[t.waitIndex].fd != t.fd) continue;
            const short revents = waits_[t.waitIndex].revents;
            // Used once: the slot is dropped so that a later call without a new prepare does not
            // act on the same events again.
            t.waitIndex = SIZE_MAX;
            if (revents == 0) continue;
            switch (t.phase) {
            case Phase::Connecting:
                connected(t);
                break;
            case Phase::Sending:
                if (revents & (POLLIN | POLLHUP | POLLERR)) {
                    // An answer (or the end) before the whole request went: it is read as it is,
                    // and the connection is not used again.
                    t.keepAlive = false;
                    t.phase = Phase::Receiving;
                    readAnswer(t);
                } else {
                    send(t);
                }
                break;
            case Phase::Receiving:
                readAnswer(t);
                break;
            }
        }
        // Deadlines are checked after the I/O, so an answer that ended in this turn is not also
        // timed out.
        const Clock::time_point now = Clock::now();
        for (auto& t : transfers_) {
            if (t->ended || now < t->deadline) continue;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - t->started).count();
            std::string text = "Operation timed out after " + std::to_string(ms) + " milliseconds with " +
                               std::to_string(t->body.size()) + " bytes received";
            fail(*t, CURLE_OPERATION_TIMEDOUT, std::move(text));
        }
        sweep(done);
    }

private:
    // ---- hosts and connections

    Host* hostFor(const Target& target) {
        // Looked up by the authority text as written, so "localhost" and "localhost:80" are two
        // hosts with two idle pools.
        for (auto& host : hosts_)
            if (host->authority == target.authority) return host.get();
        auto host = std::make_unique<Host>();
        // No name is looked up except localhost; any other name makes start refuse the request.
        if (!literalAddresses(target.host, target.port, host->addresses)) {
            if (!isLocalhost(target.host)) return nullptr;
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            hints.ai_flags = AI_NUMERICSERV;
            addrinfo* found = nullptr;
            const std::string port = std::to_string(target.port);
            // The port as a number and no family given: every address the resolver gives for
            // localhost, in its order.
            if (getaddrinfo("localhost", port.c_str(), &hints, &found) == 0) {
                for (addrinfo* a = found; a; a = a->ai_next) {
                    // An address larger than sockaddr_storage is skipped rather than copied.
                    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
                    sockaddr_storage address{};
                    std::memcpy(&address, a->ai_addr, a->ai_addrlen);
                    host->addresses.push_back(address);
                }
                freeaddrinfo(found);
            }
            if (host->addresses.empty()) {
                // The machine has no such name: 127.0.0.1 as every system has it.
                literalAddresses("127.0.0.1", target.port, host->addresses);
            }
        }
        host->authority = std::string(target.authority);
        host->name = std::string(target.host);
        host->port = target.port;
        // Port 80 is left out of the Host header, any other port is written after a ':'.
        host->hostHeader = host->name;
        if (target.port != 80) {
            host->hostHeader += ':';
            host->hostHeader += std::to_string(target.port);
        }
        host->commonLines = "Host: " + host->hostHeader + "\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n";
        // Only hosts with no users are erased, so no transfer or idle connection is left pointing
        // at a freed Host.
        if (hosts_.size() >= kHostsKept) {
            hosts_.erase(std::remove_if(hosts_.begin(), hosts_.end(), [](const auto& h) { return h->users == 0; }),
                         hosts_.end());
        }
        hosts_.push_back(std::move(host));
        return hosts_.back().get();
    }

    // Sets fd to -1 after closing, so the same transfer's fd may go through end, cancel and
    // release without being closed twice.
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // A kept connection that is still open and has nothing unread: the peer may have
    // closed it meanwhile (or sent what no request asked for).
    static bool stillClean(int fd) {
        char byte;
        const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

    // A kept connection to the request's host, else a new one.
    void attach(Transfer& t) {
        // From the back, so the most recently kept connection to the host is tried first.
        for (size_t i = idle_.size(); i-- > 0;) {
            if (idle_[i].host != t.host) continue;
            int fd = idle_[i].fd;
            idle_.erase(idle_.begin() + static_cast<std::ptrdiff_t>(i));
            // The entry leaves idle_, so its count on the host goes; the transfer already holds
            // its own.
            --t.host->users;
            if (!stillClean(fd)) {
                ::close(fd);
                continue;
            }
            t.fd = fd;
            t.reused = true;
            // A kept connection is already connected, so sending starts at once.
            t.phase = Phase::Sending;
            send(t);
            return;
        }
        t.reused = false;
        t.addressIndex = 0;
        connect(t);
    }

    // Connects to the host's addresses from t.addressIndex on.
    void connect(Transfer& t) {
        // The error reported when the host has no address to try at all.
        int lastError = ECONNREFUSED;
        for (; t.addressIndex < t.host->addresses.size(); ++t.addressIndex) {
            const sockaddr_storage& address = t.host->addresses[t.addressIndex];
            const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                lastError = errno;
                continue;
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // The address length goes by family: an IPv6 address is a sockaddr_in6, anything else
            // is taken as IPv4.
            const socklen_t length = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
            int r;
            do r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
            while (r < 0 && errno == EINTR);
            if (r == 0) {
                t.fd = fd;
                t.phase = Phase::Sending;
                send(t);
                return;
            }
            // A non-blocking connect still under way: prepare waits for the socket to become
            // writable, and connected() reads the outcome.
            if (errno == EINPROGRESS) {
                t.fd = fd;
                t.phase = Phase::Connecting;
                return;
            }
            // Any other error moves on to the next address; the last errno goes into the message
            // if none connects.
            lastError = errno;
            ::close(fd);
        }
        failConnect(t, lastError);
    }

    // SO_ERROR gives the result of the pending connect; a failure closes the socket and tries the
    // host's next address, and after the last one the request fails with that error.
    void connected(Transfer& t) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(t.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        if (error == 0) {
            t.phase = Phase::Sending;
            send(t);
            return;
        }
        closeFd(t.fd);
        if (t.addressIndex + 1 < t.host->addresses.size()) {
            ++t.addressIndex;
            connect(t);
            return;
        }
        failConnect(t, error);
    }

    void failConnect(Transfer& t, int error) {
        fail(t, CURLE_COULDNT_CONNECT,
             "Failed to connect to " + t.host->name + " port " + std::to_string(t.host->port) + ": " + errnoText(error));
    }

    // A kept connection the peer had given up: the request once more on a new one.
    bool retryFresh(Transfer& t) {
        // Only on a kept connection, only once, and only before any byte of the answer: a kept
        // connection that the peer had already closed fails a send with EPIPE, and the request
        // then goes again on a new socket; if that one fails too, reused is false and the failure
        // stands.
        if (!t.reused || t.retried || t.anyByte) return false;
        closeFd(t.fd);
        t.retried = true;
        t.reused = false;
        // The whole request goes again from its first byte, from the first address, and the
        // deadline is left as it is.
        t.outAt = 0;
        t.resetAnswer();
        t.addressIndex = 0;
        connect(t);
        return true;
    }

    void send(Transfer& t) {
        while (t.outAt < t.out.size()) {
            // MSG_NOSIGNAL: a closed peer makes send fail with EPIPE instead of raising SIGPIPE.
            const ssize_t n = ::send(t.fd, t.out.data() + t.outAt, t.out.size() - t.outAt, MSG_NOSIGNAL);
            if (n > 0) {
                t.outAt += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The socket's buffer is full: the rest goes when poll reports the socket writable.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // A send that wrote nothing without an error is taken as a closed peer.
            const int error = n < 0 ? errno : EPIPE;
            if (retryFresh(t)) return;
            fail(t, CURLE_SEND_ERROR, "Send failure: " + errnoText(error));
            return;
        }
        // The whole request is out; the answer is read when poll reports input.
        t.phase = Phase::Receiving;
    }

    // ---- reading

    void readAnswer(Transfer& t) {
        // Reads until a short read, because a read that filled the whole buffer may have more
        // waiting; it stops as soon as the transfer ends.
        for (;;) {
            const ssize_t n = ::recv(t.fd, buffer_.get(), kReadBytes, 0);
            if (n > 0) {
                t.anyByte = true;
                feed(t, buffer_.get(), static_cast<size_t>(n));
                if (t.ended || static_cast<size_t>(n) < kReadBytes) return;
                continue;
            }
            if (n == 0) {
                closedByPeer(t);
                return;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            const int error = errno;
            // A receive error on a kept connection before any byte of the answer also gets the one
            // fresh retry.
            if (retryFresh(t)) return;
            fail(t, CURLE_RECV_ERROR, "Recv failure: " + errnoText(error));
            return;
        }
    }

    // A kept connection that closed before any answer byte retries first. Else: nothing read gives
    // "Empty reply", a head without its blank line is a receive error, UntilClose is complete at
    // the close, and a declared length or chunked body still open is a partial answer.
    void closedByPeer(Transfer& t) {
        if (retryFresh(t)) return;
        if (!t.anyByte) return fail(t, CURLE_GOT_NOTHING, "Empty reply from server");
        if (!t.headDone) return fail(t, CURLE_RECV_ERROR, "The connection closed in the middle of the answer's headers");
        t.keepAlive = false;
        switch (t.framing) {
        case Framing::UntilClose:
            complete(t);
            return;
        case Framing::Length:
            fail(t, CURLE_PARTIAL_FILE,
                 "transfer closed with " + std::to_string(t.remaining) + " bytes remaining to read");
            return;
        default:
            fail(t, CURLE_PARTIAL_FILE, "transfer closed with outstanding read data remaining");
            return;
        }
    }

    // The end of a status line and headers: the index past the empty line.
    static size_t headEnd(std::string_view head, size_t from) {
        for (size_t at = head.find('\n', from); at != std::string_view::npos; at = head.find('\n', at + 1)) {
            if (at + 1 < head.size() && head[at + 1] == '\n') return at + 2;
            if (at + 2 < head.size() && head[at + 1] == '\r' && head[at + 2] == '\n') return at + 3;
        }
        return std::string_view::npos;
    }

    void feed(Transfer& t, const char* data, size_t n) {
        // Once the head is read, every byte goes to the body.
        if (t.headDone) {
            feedBody(t, data, n);
            return;
        }
        // Read where the bytes came in; only a head that comes in parts is gathered first.
        std::string_view in(data, n);
        size_t from = 0;
        const bool gathered = !t.head.empty();
        if (gathered) {
            // The search starts two bytes back in what was gathered, so a blank line split across
            // reads ("...\r\n" then "\r\n") is still found.
            from = t.head.size() >= 2 ? t.head.size() - 2 : 0;
            t.head.append(data, n);
            in = t.head;
        }
        for (;;) {
            const size_t end = headEnd(in, from);
            // No end of head yet: the unread part is kept, with any interim heads already read cut
            // away, until more bytes come.
            if (end == std::string_view::npos) {
                if (gathered) t.head.erase(0, static_cast<size_t>(in.data() - t.head.data()));
                else t.head.assign(in.data(), in.size());
                if (t.head.size() > kMaxHeadBytes) fail(t, CURLE_RECV_ERROR, "Too large response headers");
                return;
            }
            // readHead ended the transfer; nothing more is read from these bytes.
            if (!readHead(t, in.substr(0, end))) return;
            in.remove_prefix(end);
            from = 0;
            // An interim head leaves headDone false, and the loop looks for the next head in the
            // same bytes.
            if (t.headDone) break;
            // An interim answer (100 Continue and the like): the real one follows.
        }
        // No body is expected, so the answer is complete at the end of its head; any bytes after
        // it mark the connection as not to be kept.
        if (t.framing == Framing::None) {
            if (!in.empty()) t.excess = true;
            complete(t);
            return;
        }
        // The rest of this read is the start of the body.
        if (!in.empty()) feedBody(t, in.data(), in.size());
    }

    // The status line and headers; false when the answer failed.
    bool readHead(Transfer& t, std::string_view head) {
        size_t lineEnd = head.find('\n');
        std::string_view line = trim(head.substr(0, lineEnd));
        // "HTTP/1.1 200 OK": the version, three digits, the reason (which may be missing).
        // A line that is not one is refused as libcurl refuses it (an HTTP/0.9 answer, an
        // unknown version, a status that is not three digits).
        int minor = 1;
        // Only "HTTP/1.1 " and "HTTP/1.0 " lines are read; the status is three digits from index
        // 9.
        if (line.compare(0, 5, "HTTP/") != 0) return unsupported(t, "Received HTTP/0.9 when not allowed");
        if (line.compare(5, 4, "1.1 ") == 0) minor = 1;
        else if (line.compare(5, 4, "1.0 ") == 0) minor = 0;
        else return unsupported(t, "Unsupported HTTP version in response");
        long status = 0;
        for (size_t i = 9; i < 12; ++i) {
            if (i >= line.size() || line[i] < '0' || line[i] > '9')
                return unsupported(t, "Unsupported response code in HTTP response");
            status = status * 10 + (line[i] - '0');
        }
        // After the three digits comes a space or the end of the line; a status below 100 is
        // refused.
        if ((line.size() > 12 && line[12] != ' ') || status < 100)
            return unsupported(t, "Unsupported response code in HTTP response");
        // A 1xx other than 101 is an interim answer: true with headDone still false, so feed reads
        // the next head.
        if (status >= 100 && status < 200 && status != 101) return true;  // interim: headDone stays false

        t.status = status;
        // HTTP/1.0 closes by default and HTTP/1.1 keeps the connection; a Connection header then
        // decides.
        t.keepAlive = minor == 1;
        bool chunked = false;
        bool haveLength = false;
        uint64_t length = 0;
        std::string_view encoding;
        std::string_view type;
        bool haveType = false;
        while (lineEnd != std::string_view::npos && lineEnd + 1 < head.size()) {
            const size_t start = lineEnd + 1;
            lineEnd = head.find('\n', start);
            line = head.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
            const size_t colon = line.find(':');
            // Lines without a colon, the blank line included, are passed over. The name is not
            // trimmed, so "Content-Length :" has 15 bytes and is not read.
            if (colon == std::string_view::npos || colon == 0) continue;  // the empty line, or no header
            const std::string_view name = line.substr(0, colon);
            // Only the headers read here are looked at closer (their names differ in length).
            switch (name.size()) {
            case 10:
                if (equalsNoCase(name, "connection")) {
                    const std::string_view value = trim(line.substr(colon + 1));
                    // "close" wins over "keep-alive" within one header, and a later Connection
                    // header overrides an earlier one.
                    if (listHas(value, "close")) t.keepAlive = false;
                    else if (listHas(value, "keep-alive")) t.keepAlive = true;
                }
                break;
            case 12:
                if (equalsNoCase(name, "content-type")) {
                    // The last Content-Type header wins.
                    type = trim(line.substr(colon + 1));
                    haveType = true;
                }
                break;
            case 14:
                if (equalsNoCase(name, "content-length")) {
                    const std::string_view value = trim(line.substr(colon + 1));
                    uint64_t n = 0;
                    // An empty value, or any byte that is not a digit ("5, 5" included), fails the
                    // answer.
                    if (value.empty()) return weird(t, "Invalid Content-Length value");
                    for (char c : value) {
                        if (c < '0' || c > '9') return weird(t, "Invalid Content-Length value");
                        // Past 2^63 is past any cap: kept at the largest.
                        n = n > (UINT64_MAX - 9) / 10 ? UINT64_MAX : n * 10 + static_cast<uint64_t>(c - '0');
                    }
                    // A repeated Content-Length with the same value is accepted; a different one
                    // fails.
                    if (haveLength && n != length) return weird(t, "Conflicting Content-Length values");
                    haveLength = true;
                    length = n;
                }
                break;
            case 16:
                // The last Content-Encoding wins; only a single coding is understood, so "gzip,
                // deflate" is refused below as unrecognised.
                if (equalsNoCase(name, "content-encoding")) encoding = trim(line.substr(colon + 1));
                break;
            case 17:
                // Chunked anywhere in the Transfer-Encoding list makes the body chunked.
                if (equalsNoCase(name, "transfer-encoding") && listHas(line.substr(colon + 1), "chunked")) chunked = true;
                break;
            default:
                break;
            }
        }
        // Set before the encoding and length checks, so a failure below still reports the status
        // and content type (end copies them only once headDone is set).
        t.headDone = true;
        if (haveType) t.contentType = bareContentType(type);

        if (!encoding.empty() && !equalsNoCase(encoding, "identity")) {
            if (equalsNoCase(encoding, "gzip") || equalsNoCase(encoding, "x-gzip")) t.encoding = Encoding::Gzip;
            else if (equalsNoCase(encoding, "deflate")) t.encoding = Encoding::Deflate;
            else return fail(t, CURLE_BAD_CONTENT_ENCODING, "Unrecognized content encoding type: " + std::string(encoding)), false;
            // A transfer keeps its Inflater across answers and retries; begin gives it a fresh
            // stream.
            if (!t.inflater) t.inflater = takeInflater();
            if (!t.inflater->begin(t.encoding == Encoding::Gzip ? 16 + MAX_WBITS : MAX_WBITS))
                return fail(t, CURLE_OUT_OF_MEMORY, "Could not start unpacking the answer"), false;
        }

        // 204, 304 and 101 never have a body; chunked wins over Content-Length; a length of zero
        // is no body; with neither, the body runs to the close and the connection cannot be kept.
        if (status == 204 || status == 304 || status == 101) {
            t.framing = Framing::None;
        } else if (chunked) {
            t.framing = Framing::Chunked;
        } else if (haveLength) {
            // A declared length over the cap fails at the head, before any of the body is read.
            if (length > t.maxBody) return fail(t, CURLE_FILESIZE_EXCEEDED, "Maximum file size exceeded"), false;
            t.framing = length == 0 ? Framing::None : Framing::Length;
            t.remaining = length;
            // Room for the whole declared body at once, and the room a reader may read ahead into.
            const size_t room = static_cast<size_t>(length) + HttpResponse::kRoomAfterBody;
            // Only for an unpacked answer: a packed one's final size is not known from its length.
            // Swapping in a fresh string frees the old buffer rather than copying it.
            if (t.encoding == Encoding::Identity && t.body.capacity() < room) {
                std::string roomy;
                roomy.reserve(room);
                t.body.swap(roomy);
            }
        } else {
            t.framing = Framing::UntilClose;
            t.keepAlive = false;
        }
        return true;
    }

    // Both return false, so readHead can fail and return in one statement.
    bool unsupported(Transfer& t, const char* text) {
        fail(t, CURLE_UNSUPPORTED_PROTOCOL, text);
        return false;
    }

    bool weird(Transfer& t, const char* text) {
        fail(t, CURLE_WEIRD_SERVER_REPLY, text);
        return false;
    }

    void feedBody(Transfer& t, const char* data, size_t n) {
        switch (t.framing) {
        case Framing::Length: {
            // Takes no more than is left of the declared length; bytes past it mark the connection
            // as not to be kept.
            const size_t take = static_cast<size_t>(std::min<uint64_t>(n, t.remaining));
            if (take < n) t.excess = true;
            t.remaining -= take;
            // content ended the transfer (too large, bad packing), so it is not completed.
            if (!content(t, data, take)) return;
            if (t.remaining == 0) complete(t);
            return;
        }
        case Framing::UntilClose:
            // Every byte belongs to the body until the peer closes; closedByPeer completes it.
            content(t, data, n);
            return;
        case Framing::Chunked:
            chunks(t, data, n);
            return;
        case Framing::None:
            // Bytes after a complete answer without a body mark the connection as not to be kept.
            t.excess = true;
            return;
        }
    }

    // "1f4;ext\r\n<data>\r\n ... 0\r\n<trailers>\r\n": the data parts go on as content.
    void chunks(Transfer& t, const char* data, size_t n) {
        // Reads one byte per step except in Data, which takes a whole run at once; the loop stops
        // as soon as the transfer ends.
        size_t i = 0;
        while (i < n && !t.ended) {
            const char c = data[i];
            switch (t.chunk) {
            case Chunk::Size: {
                // One hex digit, either case, or -1: "1f4\r\n" builds remaining up to 0x1f4 = 500.
                int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (digit >= 0) {
                    if (++t.chunkDigits > 16) return fail(t, CURLE_RECV_ERROR, "Chunk size too large");
                    t.remaining = t.remaining * 16 + static_cast<uint64_t>(digit);
                    ++i;
                    break;
                }
                // A size line that does not start with a hex digit fails the answer.
                if (t.chunkDigits == 0) return fail(t, CURLE_RECV_ERROR, "Illegal or missing hexadecimal sequence in chunked-encoding");
                // An extension or white space after the size is skipped to the end of its line; a
                // bare LF ends the size line as a CRLF does.
                if (c == ';' || c == ' ' || c == '\t') t.chunk = Chunk::Extension;
                else if (c == '\r') t.chunk = Chunk::SizeLf;
                else if (c == '\n') {
                    sizeDone(t);
                } else {
                    return fail(t, CURLE_RECV_ERROR, "Illegal or missing hexadecimal sequence in chunked-encoding");
                }
                ++i;
                break;
            }
            case Chunk::Extension:
                if (c == '\n') sizeDone(t);
                ++i;
                break;
            case Chunk::SizeLf:
                if (c != '\n') return fail(t, CURLE_RECV_ERROR, "Malformed chunk size line");
                sizeDone(t);
                ++i;
                break;
            case Chunk::Data: {
                // As much of the chunk as this read holds; the rest of the chunk comes with later
                // reads.
                const size_t take = static_cast<size_t>(std::min<uint64_t>(n - i, t.remaining));
                t.remaining -= take;
                if (!content(t, data + i, take)) return;
                i += take;
                if (t.remaining == 0) t.chunk = Chunk::DataCr;
                break;
            }
            case Chunk::DataCr:
                if (c == '\r') t.chunk = Chunk::DataLf;
                else if (c == '\n') t.chunk = Chunk::Size;
                else return fail(t, CURLE_RECV_ERROR, "Malformed chunk end");
                ++i;
                break;
            case Chunk::DataLf:
                if (c != '\n') return fail(t, CURLE_RECV_ERROR, "Malformed chunk end");
                t.chunk = Chunk::Size;
                ++i;
                break;
            case Chunk::TrailerStart:
                // An empty line ends the answer; anything else is a trailer, skipped.
                if (c == '\r') t.chunk = Chunk::TrailerLf;
                else if (c == '\n') t.chunk = Chunk::Done;
                else t.chunk = Chunk::TrailerLine;
                ++i;
                break;
            case Chunk::TrailerLine:
                if (c == '\n') t.chunk = Chunk::TrailerStart;
                ++i;
                break;
            case Chunk::TrailerLf:
                if (c != '\n') return fail(t, CURLE_RECV_ERROR, "Malformed chunk trailer");
                t.chunk = Chunk::Done;
                ++i;
                break;
            case Chunk::Done:
                break;
            }
            // After the final empty line the answer is complete; any bytes left in this read mark
            // the connection as not to be kept.
            if (t.chunk == Chunk::Done) {
                if (i < n) t.excess = true;
                complete(t);
                return;
            }
        }
    }

    // A zero size is the last chunk and trailers follow. remaining is always zero when a size line
    // starts, since Data ran it down, so the next size builds up from nothing.
    static void sizeDone(Transfer& t) {
        t.chunkDigits = 0;
        t.chunk = t.remaining == 0 ? Chunk::TrailerStart : Chunk::Data;
    }

    // Bytes of the body as they came: counted against the cap, unpacked if they are packed.
    bool content(Transfer& t, const char* data, size_t n) {
        // The cap is applied twice: to the bytes as received and to the body as unpacked. A 1 MB
        // gzip answer that unpacks to 20 MB, with the 16 MB cap, passes the first check and fails
        // in appendCapped.
        if (n == 0) return true;
        t.received += n;
        if (t.received > t.maxBody) return tooLarge(t);
        if (t.encoding == Encoding::Identity) {
            if (!httpbody::appendCapped(t.body, data, n, t.maxBody)) return tooLarge(t);
            return true;
        }
        return unpack(t, data, n);
    }

    bool unpack(Transfer& t, const char* data, size_t n) {
        Inflater& inflater = *t.inflater;
        // Bytes after the end of the packed stream are ignored, not unpacked.
        if (inflater.ended) return true;  // what follows the packed stream is left alone
        z_stream& z = inflater.z;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(n);
        // Each step unpacks into unpacked_ and appends what came out; the loop goes on while the
        // output buffer was filled or input is left.
        for (;;) {
            z.next_out = reinterpret_cast<Bytef*>(unpacked_.get());
            z.avail_out = static_cast<uInt>(kReadBytes);
            const int r = inflate(&z, Z_NO_FLUSH);
            const size_t produced = kReadBytes - z.avail_out;
            if (produced && !httpbody::appendCapped(t.body, unpacked_.get(), produced, t.maxBody)) return tooLarge(t);
            if (r == Z_STREAM_END) {
                inflater.ended = true;
                return true;
            }
            // Tried only for deflate, only once (raw is set after), and only before anything was
            // unpacked; the bytes of this read are given once more to the raw stream.
            if (r == Z_DATA_ERROR && t.encoding == Encoding::Deflate && !inflater.raw && z.total_out == 0) {
                // Deflate without zlib's wrapper: the same bytes once more as a raw stream.
                if (!inflater.begin(-MAX_WBITS)) break;
                inflater.raw = true;
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
                z.avail_in = static_cast<uInt>(n);
                continue;
            }
            // zlib could make no progress: the input is used up and more must come.
            if (r == Z_BUF_ERROR) return true;  // all taken, more to come
            if (r != Z_OK) break;
            // All input taken and the output buffer not full: nothing more to unpack for now. A
            // full buffer goes round again for more output.
            if (z.avail_in == 0 && z.avail_out != 0) return true;
        }
        fail(t, CURLE_BAD_CONTENT_ENCODING,
             std::string("Error while processing content unencoding: ") + (z.msg ? z.msg : "invalid data"));
        return false;
    }

    // Returns false so content and unpack can fail and return in one statement.
    bool tooLarge(Transfer& t) {
        fail(t, CURLE_FILESIZE_EXCEEDED, "Maximum file size exceeded");
        return false;
    }

    // ---- ends

    void complete(Transfer& t) { end(t, CURLE_OK, {}); }

    // The failure text becomes the response's error.
    void fail(Transfer& t, int code, std::string text) { end(t, code, std::move(text)); }

    // Ends a transfer once; a later fail or complete on it does nothing. The record goes to ended_
    // and is handed over by sweep, and the transfer stays in transfers_ until then.
    void end(Transfer& t, int code, std::string text) {
        if (t.ended) return;
        t.ended = true;
        HttpFinished& done = ended_.emplace_back();
        HttpResponse& response = done.begin(t.id, t.completion, t.url, code);
        response.transportOk = code == CURLE_OK;
        response.error = std::move(text);
        if (t.headDone) {
            response.status = t.status;
            response.contentType = std::move(t.contentType);
        }
        done.takeBody(t.body, code == CURLE_FILESIZE_EXCEEDED, t.maxBody);
        // A connection is kept only after a clean answer, with keep-alive, no bytes past the
        // answer and the socket still open; otherwise it is closed here.
        if (code == CURLE_OK && t.keepAlive && !t.excess && t.fd >= 0) keep(t);
        else closeFd(t.fd);
    }

    void keep(Transfer& t) {
        // The pool is shared by all hosts: when full, the oldest idle connection is closed and its
        // host loses that user.
        if (idle_.size() >= kIdleKept) {
            ::close(idle_.front().fd);
            --idle_.front().host->users;
            idle_.erase(idle_.begin());
        }
        idle_.push_back({t.host, t.fd});
        ++t.host->users;
        // The fd now belongs to idle_, so release does not close it; release drops the transfer's
        // own count on the host.
        t.fd = -1;
    }

    // Hands the ended requests over (in the order they ended) and keeps their objects.
    void sweep(std::vector<HttpFinished>& done) {
        if (ended_.empty()) return;
        for (auto& finished : ended_) done.push_back(std::move(finished));
        ended_.clear();
        for (size_t i = 0; i < transfers_.size();) {
            if (!transfers_[i]->ended) {
                ++i;
                continue;
            }
            release(transfers_[i]);
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // ---- objects kept for the next requests

    std::unique_ptr<Transfer> takeTransfer() {
        // A pooled Transfer keeps the capacity of its out and head strings.
        if (spareTransfers_.empty()) return std::make_unique<Transfer>();
        std::unique_ptr<Transfer> t = std::move(spareTransfers_.back());
        spareTransfers_.pop_back();
        return t;
    }

    std::unique_ptr<Inflater> takeInflater() {
        // At most one Inflater is kept spare; without one a new one is made.
        if (!spareInflater_) return std::make_unique<Inflater>();
        return std::move(spareInflater_);
    }

    void release(std::unique_ptr<Transfer>& owned) {
        Transfer& t = *owned;
        // Closes nothing for a kept connection, since keep already set fd to -1.
        closeFd(t.fd);
        if (t.host) --t.host->users;
        t.host = nullptr;
        t.completion = nullptr;
        t.url.clear();
        t.ended = t.reused = t.retried = false;
        t.outAt = 0;
        t.waitIndex = SIZE_MAX;
        t.resetAnswer();
        // The Inflater is kept as the one spare if there is none; otherwise it is destroyed on the
        // next line.
        if (t.inflater && !spareInflater_) spareInflater_ = std::move(t.inflater);
        t.inflater.reset();
        // A request larger than 64 KB or a head larger than 4 KB does not keep its buffer in the
        // pool.
        if (t.out.capacity() > 64 * 1024) std::string().swap(t.out);
        if (t.head.capacity() > 4 * 1024) std::string().swap(t.head);
        std::string().swap(t.body);  // the client keeps a spare body of its own
        // At most four Transfers are kept; the rest are destroyed.
        if (spareTransfers_.size() < 4) spareTransfers_.push_back(std::move(owned));
        else owned.reset();
    }

    // ---- the request

    static bool userHas(const HttpRequest& request, std::string_view name) {
        for (const auto& header : request.headers)
            if (equalsNoCase(header.first, name)) return true;
        return false;
    }

    // A CR, LF or NUL would end a header line early or start another, so a header holding one is
    // not sent.
    static bool cleanHeader(std::string_view text) {
        for (char c : text)
            if (c == '\r' || c == '\n' || c == '\0') return false;
        return true;
    }

    // Builds the whole request once into t.out; send writes it in pieces, and a retry writes it
    // again from the first byte.
    void writeRequest(Transfer& t, const Target& target, const HttpRequest& request, bool isGet) {
        std::string& out = t.out;
        out.clear();
        const bool multipart = request.part.has_value();
        const bool withBody = !isGet || multipart;
        // A GET with a part goes as POST; any other method goes as given.
        const std::string_view method = isGet ? (multipart ? "POST" : "GET") : std::string_view(request.method);
        out.append(method);
        out += ' ';
        // "?q=1" goes out as "/?q=1" and an empty path as "/".
        if (target.path.empty() || target.path.front() != '/') out += '/';
        out.append(target.path);
        out += " HTTP/1.1\r\n"sv;
        const bool own = !request.headers.empty();
        // Without headers of its own, the request gets the host's lines built once in hostFor.
        if (!own) {
            out += t.host->commonLines;
        } else {
            // A header of the request's own takes the place of ours of that name.
            if (!userHas(request, "Host")) {
                out += "Host: "sv;
                out += t.host->hostHeader;
                out += "\r\n"sv;
            }
            if (!userHas(request, "Accept")) out += "Accept: */*\r\n"sv;
            if (!userHas(request, "Accept-Encoding")) out += "Accept-Encoding: gzip, deflate\r\n"sv;
        }
        for (const auto& [name, value] : request.headers) {
            // A header with no value is left out (as libcurl does); one that would break
            // the request's lines is not sent.
            if (name.empty() || trim(value).empty() || !cleanHeader(name) || !cleanHeader(value)) continue;
            out += name;
            out += ": "sv;
            out += value;
            out += "\r\n"sv;
        }
        if (!withBody) {
            out += "\r\n"sv;
            return;
        }
        // The request's own Content-Type, already written in the loop above, takes the place of
        // ours.
        const bool ownType = own && userHas(request, "Content-Type");
        if (!multipart) {
            size_t length = 0;
            // Each field counts name, '=', value and '&'; the last '&' is taken off: {("a","1"),
            // ("b","x y")} gives 4 + 8 - 1 = 11, the length of "a=1&b=x%20y". An empty form gives
            // 0.
            for (const auto& [name, value] : request.form) length += escapedSize(name) + 1 + escapedSize(value) + 1;
            if (length) --length;  // no "&" after the last
            out += "Content-Length: "sv;
            appendNumber(out, length);
            if (!ownType) out += "\r\nContent-Type: application/x-www-form-urlencoded"sv;
            out += "\r\n\r\n"sv;
            out.reserve(out.size() + length);
            bool first = true;
            for (const auto& [name, value] : request.form) {
                if (!first) out += '&';
                first = false;
                appendEscaped(out, name);
                out += '=';
                appendEscaped(out, value);
            }
            return;
        }
        // Text parts for the form fields, then the file: as libcurl lays a form out.
        const HttpPart& part = *request.part;
        std::string boundary;
        // A new boundary is drawn until neither the file's data nor any field value holds it, so
        // the body cannot end early inside them.
        for (;;) {
            boundary = "------------------------" + randomHex16();
            bool inside = part.data.find(boundary) != std::string::npos;
            for (const auto& field : request.form) inside = inside || field.second.find(boundary) != std::string::npos;
            if (!inside) break;
        }
        std::string body;
        // A text part per form field, in the form's order, before the file part.
        for (const auto& [name, value] : request.form) {
            body += "--"sv;
            body += boundary;
            body += "\r\nContent-Disposition: form-data; name=\""sv;
            appendQuoted(body, name);
            body += "\"\r\n\r\n"sv;
            body += value;
            body += "\r\n"sv;
        }
        body += "--"sv;
        body += boundary;
        body += "\r\nContent-Disposition: form-data; name=\""sv;
        appendQuoted(body, part.name);
        body += '"';
        // The filename parameter is written only for a non-empty file name.
        if (!part.fileName.empty()) {
            body += "; filename=\""sv;
            appendQuoted(body, part.fileName);
            body += '"';
        }
        body += "\r\n"sv;
        // The part's own type first, then a type from the file name's extension; a type with a
        // line break is left out.
        const char* type = !part.contentType.empty() ? part.contentType.c_str() : typeOfFileName(part.fileName);
        if (type && cleanHeader(type)) {
            body += "Content-Type: "sv;
            body += type;
            body += "\r\n"sv;
        }
        body += "\r\n"sv;
        // The part heads, the data, then "\r\n" (2), "--" (2), the boundary and "--\r\n" (4), as
        // written at the end; with the 40-byte boundary the closing adds 48 bytes.
        const size_t length = body.size() + part.data.size() + 2 + 2 + boundary.size() + 4;
        out += "Content-Length: "sv;
        appendNumber(out, length);
        if (!ownType) {
            out += "\r\nContent-Type: multipart/form-data; boundary="sv;
            out += boundary;
        }
        out += "\r\n\r\n"sv;
        out.reserve(out.size() + length);
        out += body;
        out += part.data;
        out += "\r\n--"sv;
        out += boundary;
        out += "--\r\n"sv;
    }

    // Owns the hosts; transfers and idle_ hold plain pointers into it.
    std::vector<std::unique_ptr<Host>> hosts_;
    // attach takes from the back (newest), keep evicts from the front (oldest).
    std::vector<Idle> idle_;  // oldest first
    // In the order they were started; ended ones wait here until sweep.
    std::vector<std::unique_ptr<Transfer>> transfers_;
    // At most four, filled by release and used by takeTransfer.
    std::vector<std::unique_ptr<Transfer>> spareTransfers_;
    std::unique_ptr<Inflater> spareInflater_;
    // Filled by end and emptied by sweep, in the order the requests ended.
    std::vector<HttpFinished> ended_;
    // Rebuilt by each prepare; each transfer finds its slot through waitIndex.
    std::vector<Wait> waits_;
    std::unique_ptr<char[]> buffer_;    // what one read takes from a socket
    std::unique_ptr<char[]> unpacked_;  // what one step of unpacking gives
};

// All state lives in the Engine; each member below forwards to it unchanged.
PlainHttp::PlainHttp() : engine_(std::make_unique<Engine>()) {}
PlainHttp::~PlainHttp() = default;

bool PlainHttp::start(HttpClient::RequestId id, HttpRequest& request, HttpClient::Completion& completion,
                      size_t maxBody, double timeoutSeconds, std::string& body, std::vector<HttpFinished>& done) {
    return engine_->start(id, request, completion, maxBody, timeoutSeconds, body, done);
}
bool PlainHttp::cancel(HttpClient::RequestId id, HttpFinished& out) { return engine_->cancel(id, out); }
void PlainHttp::appendIds(std::vector<HttpClient::RequestId>& ids) const { engine_->appendIds(ids); }
size_t PlainHttp::inFlight() const { return engine_->inFlight(); }
const std::vector<PlainHttp::Wait>& PlainHttp::prepare(int& timeoutMs) { return engine_->prepare(timeoutMs); }
std::vector<PlainHttp::Wait>& PlainHttp::waits() { return engine_->waits(); }
void PlainHttp::wait(int timeoutMs) { engine_->wait(timeoutMs); }
void PlainHttp::service(std::vector<HttpFinished>& done) { engine_->service(done); }
