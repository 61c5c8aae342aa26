// The content and rewards endpoints: the three article channels and their
// articles, the activities with their posters, and the demo user's red packets,
// cash awards and invited friends.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DemoState.h"
#include "foundation/Text.h"

namespace {

// ---- paging

// A page number and size from either spelling ("pageNumber" or "pager.pageNumber").
long pageParam(const DemoRequest& req, const std::string& name, long fallback) {
    // A name the request carries wins even when its value is empty, and then the fallback is used;
    // only an absent name falls back to the "pager." spelling.
    std::string v = req.has(name) ? req.param(name) : req.param("pager." + name);
    // std::atol gives 0 for text that is not a number, and the next line turns that, and any
    // negative value, into the fallback, so a caller never sees a page number or size below 1.
    long n = v.empty() ? fallback : std::atol(v.c_str());
    return n > 0 ? n : fallback;
}

// Slices one page out of the whole list, with pages counted from 1. For example, number 2 and size
// 15 give the items at indexes 15 through 29. A page past the end is an empty array, not an error.
Value page(const std::vector<Value>& all, long number, long size) {
    Value out = Value::array();
    size_t from = (size_t)(number - 1) * (size_t)size;
    for (size_t i = from; i < all.size() && i < from + (size_t)size; ++i) out.append(all[i]);
    return out;
}

// ---- pictures

uint32_t crc32(const std::string& data) {
    // Standard CRC-32 over a chunk's type and data, worked bit by bit. The mask (0 - (c & 1)) is
    // all ones when the low bit is set and zero otherwise, so the polynomial is XORed in without a
    // branch.
    uint32_t c = 0xffffffffu;
    for (unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

uint32_t adler32(const std::string& data) {
    // Adler-32, the checksum that ends a zlib stream, taken over the uncompressed bytes. 65521 is
    // the largest prime below 2^16.
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((char)((v >> shift) & 0xff));
}

// Each chunk is laid out as a big-endian length, then the type and data, then the CRC. The length
// counts only the data, but the CRC covers the type as well.
void chunk(std::string& png, const char* type, const std::string& data) {
    be32(png, (uint32_t)data.size());
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(png, crc32(body));
}

// A plain picture of the given size (small enough for one stored deflate block).
std::string posterPng(unsigned width, unsigned height, unsigned rgb) {
    // The picture is built in this order: the signature, then IHDR with the width and height, then
    // one IDAT, then an empty IEND.
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    be32(header, width);
    be32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", header);
    std::string raw;
    for (unsigned y = 0; y < height; ++y) {
        // Each row starts with a filter-type byte of zero, followed by three bytes per pixel.
        raw.push_back('\0');
        for (unsigned x = 0; x < width; ++x) {
            // The rows split into four quarters, and the second and fourth are white. With height
            // 60, rows 15 to 29 and 45 to 59 are white, and the rest are in the activity's colour.
            bool band = (y * 4 / height) % 2 == 1;  // two calm bands, so the picture is not flat
            unsigned c = band ? 0xffffff : rgb;
            raw.push_back((char)((c >> 16) & 0xff));
            raw.push_back((char)((c >> 8) & 0xff));
            raw.push_back((char)(c & 0xff));
        }
    }
    std::string z = "\x78\x01";
    z.push_back('\x01');
    // A stored deflate block holds at most 65535 bytes, so height × (1 + 3 × width) must fit in 16
    // bits. For a 30×60 poster that is 60 × 91 = 5460 bytes.
    uint16_t len = (uint16_t)raw.size();
    z.push_back((char)(len & 0xff));
    z.push_back((char)(len >> 8));
    // The stored block's header repeats the length as its ones' complement, low byte first, just
    // as the length itself is written.
    z.push_back((char)(~len & 0xff));
    z.push_back((char)((~len >> 8) & 0xff));
    z += raw;
    be32(z, adler32(raw));
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

// ---- articles

// Dates are days before the service's today (the notices follow the sample
// projects: the newcomer projects went up nine days ago).
struct Article {
    const char* id;
    const char* channel;
    const char* title;
    // A fraction of a day sets the hour of day. For example, 2 − 10/24 is 38 hours before today's
    // midnight, which is 10:00 two days earlier.
    double daysAgo;
    const char* html;
};

// Midnight (UTC) of the service's today, in milliseconds.
double today(const DemoState& state) { return std::floor(state.now() / DemoState::kDayMillis) * DemoState::kDayMillis; }

// Gives milliseconds since the epoch, counted back from midnight. Every date comes out the same
// relative to the service's today, whenever the service runs.
long long daysBefore(const DemoState& state, double days) {
    return static_cast<long long>(today(state) - days * DemoState::kDayMillis);
}

const std::vector<Article>& articles() {
    // Built once, on first use. Every index that articleId and articleTitle take refers into this
    // vector, so entries must only be appended, never reordered.
    static const std::vector<Article> all = [] {
        std::vector<Article> a = {
            {"301", "app_site_notice", "系统升级维护公告", 2 - 10 / 24.0,
             "<p>尊敬的用户:</p><p>平台将于本周日凌晨2:00至4:00进行系统升级,期间暂停充值与提现服务。</p>"
             "<p>给您带来的不便敬请谅解。</p>"},
            {"302", "app_site_notice", "节假日提现安排", 6 - 15 / 24.0,
             "<p>法定节假日期间申请的提现,将于节后第一个工作日到账。</p>"
             "<p><img src=\"/mobile/upload/article/spring.png\" width=\"640\" height=\"320\"></p>"},
            {"303", "app_site_notice", "新手专享标上线", 9 - 9 / 24.0,
             "<h3>新手专享</h3><p>年化收益12%,期限30天,每人限投一次。</p>"},
            {"311", "app_help_center", "如何注册账户?", 60,
             "<p>打开应用,点击\"登录\"页的\"注册\",输入手机号码和短信验证码,设置登录密码即可。</p>"},
            {"312", "app_help_center", "如何充值?", 60,
             "<p>完成实名认证并绑定银行卡后,在\"我的钱袋\"中选择\"充值提现\"。</p><p>充值金额即时到账。</p>"},
            {"313", "app_help_center", "红包如何使用?", 60,
             "<p>投资时在\"使用红包\"中选择可用的红包,红包金额直接抵扣投资金额。</p>"
             "<script>document.body.innerHTML='';</script>"},
            {"314", "app_help_center", "提现多久到账?", 60, "<p>工作日16:00前申请的提现当日到账,其余次日到账。</p>"},
            {"321", "app_user_hand", "平台介绍", 180,
             "<p>本平台是一家专注于小额借贷撮合的互联网金融信息服务平台。</p>"
             "<p><img src=\"/mobile/upload/article/team.png\" width=\"750\" height=\"400\"></p>"},
            {"322", "app_user_hand", "安全保障", 180, "<p>资金由第三方支付机构托管,平台不触碰用户资金。</p>"},
            {"450", "app_user_hand", "联系我们", 180,
             "<p>客服电话:400-800-1234</p><p>工作时间:9:00-18:00</p><p>地址:北京市朝阳区示例路1号</p>"},
            {"497", "", "提现说明", 180,
             "<p>1. 提现金额不低于100元。</p><p>2. 每月前三次提现免手续费,之后每笔2元。</p><p>3. 提现到账时间以银行为准。</p>"},
        };
        // Enough notices for a second page (ids and titles: articleId, articleTitle).
        for (int i = 0; i < 14; ++i)
            a.push_back({nullptr, "app_site_notice", nullptr, 20.0 + i, "<p>本期平台运营数据已发布。</p>"});
        // The 14 generated notices sit at indexes 11 to 24, and their ages run from 20 to 33 days.
        return a;
    }();
    return all;
}

// The numbered notices carry their id and title here (they are made in a loop).
std::string articleId(size_t index) {
    const Article& a = articles()[index];
    // A generated notice's id is worked out from its index. Index 11 gives "341" and index 24
    // gives "354", so ids handed out by hand must stay clear of that range.
    return a.id ? a.id : std::to_string(330 + (int)index);
}
std::string articleTitle(size_t index) {
    const Article& a = articles()[index];
    // Index 11 gives "第1期" and index 24 gives "第14期". The offset of 10 follows from the 11 fixed
    // entries that come before them.
    return a.title ? a.title : "平台公告第" + std::to_string((int)index - 10) + "期";
}

// ---- activities

struct Activity {
    int id;
    const char* title;
    double daysAgo;  // its start, before the service's today
    unsigned posterWidth, posterHeight, colour;
};

const std::vector<Activity>& activities() {
    // Each poster size and colour here also sets the proportions of the picture that
    // /activityPoster/ draws.
    static const std::vector<Activity> all = {
        {1, "新手注册送88元红包", 15, 30, 60, 0xff7f00},
        {2, "邀请好友,双方各得红包", 21, 30, 45, 0x0a55af},
        {3, "感恩回馈季,投资加息", 43, 40, 40, 0x24a22d},
    };
    return all;
}

const Activity* activityById(const std::string& id) {
    // The comparison is on the decimal text of the id, so "01" or "1 " matches nothing.
    for (const auto& a : activities())
        if (std::to_string(a.id) == id) return &a;
    return nullptr;
}

std::string posterAddress(const DemoRequest& req, int id) {
    // The poster's address takes its host from the request's Host header, so a client reaches the
    // poster the same way it reached the service. Only an empty header falls back to the loopback
    // address.
    return "http://" + (req.host.empty() ? std::string("127.0.0.1") : req.host) + "/rest/activityPoster/" + std::to_string(id) + ".png";
}

Value activityRecord(const DemoRequest& req, const DemoState& state, const Activity& a) {
    const long long start = daysBefore(state, a.daysAgo);
    // The start time and the creation date are both set to the same value, taken from daysAgo.
    return Value::object({{"id", a.id},
                          {"title", a.title},
                          {"imgApp", "/upload/activity/" + std::to_string(a.id) + ".png"},
                          {"startTime", start},
                          {"createDate", start},
                          {"content", posterAddress(req, a.id)}});
}

// ---- the demo user's rewards

std::string statusParam(const DemoRequest& req) {
    // When both spellings are present, "status" takes precedence.
    if (req.has("status")) return req.param("status");
    return req.param("Status");
}

}  // namespace

void registerContentEndpoints(DemoRouter& router) {
    // The titles of one channel, page by page (15 unless asked otherwise).
    router.getPrefix("/articleList/", [](const DemoRequest& req, const DemoState& state) {
        // Article 497 has an empty channel, so it never shows up in a list. It can only be reached
        // by its id through /article/.
        std::string channel = req.tail("/articleList/");
        std::vector<Value> items;
        for (size_t i = 0; i < articles().size(); ++i) {
            const Article& a = articles()[i];
            // An empty channel in the path matches nothing, even though one article has an empty
            // channel of its own.
            if (channel.empty() || channel != a.channel) continue;
            items.push_back(Value::object({{"id", articleId(i)}, {"title", articleTitle(i)}, {"createDate", daysBefore(state, a.daysAgo)}}));
        }
        return DemoResponse::ok(Value::object(
            {{"articleItemList", page(items, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 15))},
             {"totalCount", (long)items.size()}}));
    });

    // One article: its HTML body, title and date at the top level.
    router.getPrefix("/article/", [](const DemoRequest& req, const DemoState& state) {
        std::string id = req.tail("/article/");
        for (size_t i = 0; i < articles().size(); ++i) {
            // This is a linear search over the ids that articleId computes, so both fixed and
            // generated notices are found.
            if (articleId(i) != id) continue;
            const Article& a = articles()[i];
            return DemoResponse::ok(Value::object(
                {{"id", id}, {"title", articleTitle(i)}, {"content", a.html}, {"createDate", daysBefore(state, a.daysAgo)}}));
        }
        return DemoResponse::refuse("E0404", "文章不存在");
    });

    // The activity centre (150 a page unless asked otherwise).
    router.get("/activity", [](const DemoRequest& req, const DemoState& state) {
        std::vector<Value> items;
        for (const auto& a : activities()) items.push_back(activityRecord(req, state, a));
        return DemoResponse::ok(Value::object(
            {{"activityList", page(items, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 150))}}));
    });

    // One activity; its "content" is the poster's complete address.
    router.getPrefix("/activity/", [](const DemoRequest& req, const DemoState& state) {
        // The id is the rest of the path after "/activity/", matched the way activityById matches
        // it.
        const Activity* a = activityById(req.tail("/activity/"));
        if (!a) return DemoResponse::refuse("E0404", "活动不存在");
        return DemoResponse::ok(Value::object({{"activity", activityRecord(req, state, *a)}}));
    });

    // The posters, with the proportions of each activity.
    router.getPrefix("/activityPoster/", [](const DemoRequest& req, const DemoState&) {
        std::string name = req.tail("/activityPoster/");
        // Both "/activityPoster/1.png" and "/activityPoster/1" serve the same poster.
        if (text::endsWith(name, ".png")) name = name.substr(0, name.size() - 4);
        const Activity* a = activityById(name);
        if (!a) return DemoResponse::raw(404, "text/plain", "no such poster");
        return DemoResponse::raw(200, "image/png", posterPng(a->posterWidth, a->posterHeight, a->colour));
    });

    // Red packets of one state ("status" or the older "Status"), ten a page
    // unless asked otherwise.
    router.get("/hbList", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        // This route and every other route that reads the demo user's data need a token that names
        // a user in the state; otherwise the session is reported as lost.
        if (!user) return DemoResponse::sessionLost();
        std::string status = statusParam(req);
        std::vector<Value> items;
        const double now = state.now();
        for (const auto& h : user->hongbao) {
            // The status is worked out at the service's current time, not read from the stored
            // record, so a packet can become expired between two requests.
            const int s = DemoState::hongbaoStatus(h, now);
            // atoi turns a status that is not a number into 0, so such a filter matches packets
            // whose status is 0.
            if (!status.empty() && s != std::atoi(status.c_str())) continue;
            items.push_back(h);
            // The status written here goes into the entry added to this answer's list.
            items.back().set("status", s);
        }
        return DemoResponse::ok(Value::object(
            {{"userHongbaoItem", page(items, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 10))},
             {"totalCount", (long)items.size()}}));
    });

    // Cash awards, newest first as the service keeps them, with the totals the
    // older award page shows.
    router.get("/awardCash", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        DemoMoney::Sum total, friends;
        // A figure that is not an amount counts as 0, through DemoMoney::of. For example, awards
        // of 10.00 with type 1 and 5.50 with type 0 give sumCashMoney "15.50", sumFriendsTzMoney
        // "10.00" and sumTzMoney "5.50".
        for (const auto& a : user->awards) {
            total += DemoMoney::of(a["money"]);
            if (a["type"].intValue() == 1) friends += DemoMoney::of(a["money"]);
        }
        // Once a sum goes past kMaxCents it stays past, so the totals are refused as a whole and
        // no partial figure is sent.
        if (total.past() || friends.past()) return DemoResponse::pastRange();
        return DemoResponse::ok(Value::object(
            {{"cashList", page(user->awards, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 10))},
             {"sumCashMoney", DemoMoney::text(total.cents())},
             {"sumFriendsTzMoney", DemoMoney::text(friends.cents())},
             {"sumTzMoney", DemoMoney::text(total.cents() - friends.cents())}}));
    });

    // Invited friends, with the invitation link and texts.
    router.get("/friendsList", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        // The invitation link uses the same Host rule as the poster addresses, so it opens on
        // whatever address the client used.
        std::string host = req.host.empty() ? "127.0.0.1" : req.host;
        return DemoResponse::ok(Value::object(
            {{"friendList", page(user->friends, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 10))},
             {"tgNo", "http://" + host + "/mobile/register?tgNo=" + user->inviteCode},
             {"spreadText", "注册即送88元红包,和我一起理财吧"},
             {"spreadTextarea",
              "1. 好友通过您的邀请链接注册,双方各得20元红包;<br>2. 好友首次投资,您获得其投资额0.5%的现金奖励;<br>"
              "3. 奖励于次日发放到您的账户。"},
             {"friendsCount", (long)user->friends.size()}}));
    });

    // The older content routes are registered on the same router after the ones above.
    registerOlderContentEndpoints(router);
}
