#include "invest/HomeTarget.h"

namespace {
// The text between the first `marker` and the next one (or the end); nothing
// when the marker does not occur.
bool pieceAfter(const std::string& text, const std::string& marker, std::string& piece) {
    size_t at = text.find(marker);
    if (at == std::string::npos) return false;
    size_t from = at + marker.size();
    size_t next = text.find(marker, from);
    piece = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
    return true;
}
}  // namespace

HomeTarget HomeTarget::parse(const std::string& target) {
    HomeTarget result;
    std::string id;
    if (target.find("activity") != std::string::npos) {
        if (!pieceAfter(target, "id=", id) || id.empty()) return result;
        result.kind = Kind::Activity;
    } else if (target.find("article") != std::string::npos) {
        if (!pieceAfter(target, "content/", id)) return result;
        id = id.substr(0, id.find(".htm"));
        if (id.empty()) return result;
        result.kind = Kind::Article;
    } else {
        return result;
    }
    result.id = id;
    return result;
}
