#pragma once
// ListRequest: the request of one page of a list whose rows are the entries of
// one key of the answer, for Pager::request. Every list page builds its request
// here, so the rows' three hooks (empty the list, add a page, count the rows)
// are written once:
//
//   pager.request(this, page, ListRequest::records<KT_Hongbao>(
//       {.url = format("%@/hbList?pageNumber=%lld", ServiceConfig::serviceBase(), page),
//        .overlay = "数据加载中,请稍后",
//        .fullPage = 10},
//       dataArray, "userHongbaoItem"));
//
// A replacing page empties the rows; each entry of answer[listKey] is read and
// added at the end; the page counts as full when it brought `fullPage` entries
// (all of them, also those that made no row). `took`, when given, sees the
// whole answer after its entries were added (the figures a list shows beside
// its rows). A request that names its own `clear` or `rows` keeps them.
//
// The rows are the page's own member: the pager holds the page while its load is
// out, so they outlive every answer.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Value.h"
#include "ui/Pager.h"

namespace ListRequest {

using Took = std::function<void(const Value& answer)>;

// The list kept elsewhere: `clear` empties it, `add` adds one entry, `count` answers its rows.
inline Pager::Request of(Pager::Request request, std::string listKey, std::function<void()> clear,
                         std::function<void(const Value& entry)> add, std::function<size_t()> count, Took took = {}) {
    if (!request.clear) request.clear = std::move(clear);
    if (!request.rows) request.rows = std::move(count);
    request.append = [listKey = std::move(listKey), add = std::move(add), took = std::move(took)](const Value& answer) {
        const auto& list = answer[listKey].elements();
        for (const auto& entry : list) add(entry);
        if (took) took(answer);
        return list.size();
    };
    return request;
}

// Rows read by `read` (an entry it answers nothing for makes no row).
template <typename Row, typename Read>
Pager::Request entries(Pager::Request request, std::vector<Row>& rows, std::string listKey, Read read, Took took = {}) {
    return of(
        std::move(request), std::move(listKey), [&rows] { rows.clear(); },
        [&rows, read = std::move(read)](const Value& entry) {
            std::optional<Row> row = read(entry);
            if (row) rows.push_back(std::move(*row));
        },
        [&rows] { return rows.size(); }, std::move(took));
}

// Rows made by Record::initWithDictionary, one for every entry.
template <typename Record, typename Row>
Pager::Request records(Pager::Request request, std::vector<Row>& rows, std::string listKey, Took took = {}) {
    return entries(std::move(request), rows, std::move(listKey),
                   [](const Value& entry) { return std::optional<Row>(Record::initWithDictionary(entry)); }, std::move(took));
}

// Rows made from the entries that are dictionaries; any other entry makes no row.
template <typename Row>
Pager::Request dictionaries(Pager::Request request, std::vector<Row>& rows, std::string listKey, Took took = {}) {
    return entries(std::move(request), rows, std::move(listKey),
                   [](const Value& entry) { return entry.isObject() ? std::optional<Row>(Row(entry)) : std::nullopt; },
                   std::move(took));
}

// The request of the lists that tell a refusal with "取消" and "确定" under the spinning overlay "数据加载中";
// their rows show `shows` (Pager.h).
inline Pager::Request toldWithCancel(std::string url, size_t fullPage, Figures::Kinds shows = 0) {
    return {.url = std::move(url), .overlay = "数据加载中", .overlaySpins = true, .fullPage = fullPage,
            .refusal = Refusal::ToldWithCancel, .shows = shows};
}

}  // namespace ListRequest
