#pragma once
// URL escaping as the platform does it, plus the per-value forms the app uses to
// put outside values into a query or a path.
#include <string>
#include <string_view>
#include <vector>
#include <utility>

namespace Url {
// The whole-URL escaping: blanks, double quotes, "%", "<", ">", non-ASCII (as its
// UTF-8 bytes) and the like are escaped; the characters that structure a URL
// (among them ? & = / : + # ; @ , $ ! * ' ( ) ~ - . _) stay. An existing %XX escape
// is left alone, so escaping twice changes nothing.
std::string escapeWhole(std::string_view url);
// One value of a query: everything but unreserved characters escaped (& = + ? # / too).
std::string encodeQueryValue(std::string_view value);
// One segment of a path: like a query value.
std::string encodePathSegment(std::string_view value);
// application/x-www-form-urlencoded body from fields (in the given order).
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
std::string decode(std::string_view text, bool plusAsSpace = false);
// Parts of a URL.
std::string scheme(std::string_view url);   // lower-cased, "" when none
std::string host(std::string_view url);
std::string path(std::string_view url);
std::string query(std::string_view url);   // text after the first "?", "" when none
// Fields in their order; "+" reads as a blank, as servers read a query.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query, bool plusAsSpace = true);
}  // namespace Url
