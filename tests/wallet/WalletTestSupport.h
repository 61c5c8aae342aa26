#pragma once
// Helpers of the wallet tests: a pinned time zone, and reading the record rows
// a list shows.
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "TestDates.h"
#include "uikit/TableView.h"
#include "ui/KT_TouziDetailCell.h"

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
