#pragma once
// Helpers of the wallet tests: a pinned time zone, and reading the record rows
// a list shows.
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "uikit/TableView.h"
#include "wallet/KT_TouziDetailCell.h"

// Pins the device's time zone for one test (dates are shown in it).
class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char* zone = "Asia/Shanghai") {
        if (const char* old = std::getenv("TZ")) {
            hadOld_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~PinnedTimeZone() {
        if (hadOld_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// The record rows on screen, top to bottom.
inline std::vector<std::shared_ptr<KT_TouziDetailCell>> recordRows(const std::shared_ptr<TableView>& table) {
    std::vector<std::shared_ptr<KT_TouziDetailCell>> rows;
    if (!table) return rows;
    for (auto& cell : table->visibleCells())
        if (auto row = std::dynamic_pointer_cast<KT_TouziDetailCell>(cell)) rows.push_back(row);
    return rows;
}

inline std::vector<std::string> titles(const std::shared_ptr<TableView>& table) {
    std::vector<std::string> out;
    for (auto& row : recordRows(table)) out.push_back(row->nameLabel->text());
    return out;
}
