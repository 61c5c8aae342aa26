/*
 * Builds a bar of equal-width column buttons from a weakly held data source. Tapping a column
 * opens a list of row buttons, with a dimmed backdrop, in the bar's superview. Choosing a row
 * closes the list, stores the row in that Column, refreshes the column title and tells the
 * delegate. openColumn_, list_ and backdrop_ describe the one open list; close() runs before every
 * open and every reload, so there is at most one list. Buttons and the backdrop capture the menu
 * weakly.
 */
#include "DropDownMenu.h"

#include <algorithm>

#include "foundation/Text.h"
#include "uikit/Screen.h"

namespace {
// The backdrop under an open list: dimmed, and a tap on it closes the list.
class DropDownBackdrop : public View {
public:
    explicit DropDownBackdrop(Rect frame) : View(frame) {}
    std::weak_ptr<DropDownMenu> menu;
    bool handleTouch() override {
        // Takes the tap even when the menu is gone, so nothing under the backdrop receives it.
        if (auto m = menu.lock()) m->close();
        return true;
    }
    std::string className() const override { return "DropDownBackdrop"; }
};

class DropDownList : public View {
public:
    explicit DropDownList(Rect frame) : View(frame) {}
    std::string className() const override { return "DropDownList"; }
};
}  // namespace

// Spans the full screen width whatever frame the host gives.
DropDownMenu::DropDownMenu(Point origin, double height) : View(Rect(origin.x, origin.y, Screen::width(), height)) {
    setBackgroundColor(Color::white());
}

void DropDownMenu::setDataSource(const std::shared_ptr<DropDownMenuDataSource>& ds) {
    dataSource_ = ds;
    reloadData();
}

void DropDownMenu::reloadData() {
    // Closes first, because an open list refers to columns that are about to be replaced.
    close();
    auto ds = dataSource();
    // A missing data source gives no columns, and a negative count counts as zero.
    long count = ds ? std::max(0L, ds->numberOfColumnsInMenu(*this)) : 0;
    for (auto& c : columns_)
        if (c.button) c.button->removeFromSuperview();
    // Old columns are kept only to carry choices over. A column that had row 4 chosen and now has
    // 3 rows fails 4 < 3, stays at -1 and shows its first title.
    std::vector<Column> old = std::move(columns_);
    columns_.clear();
    std::weak_ptr<DropDownMenu> weak = std::static_pointer_cast<DropDownMenu>(shared_from_this());
    for (long i = 0; i < count; ++i) {
        Column c;
        c.rows = std::max(0L, ds->numberOfRowsInColumn(*this, i));
        if (i < (long)old.size() && old[i].selected < c.rows) c.selected = old[i].selected;
        c.button = make<Button>(ButtonType::Custom);
        c.button->titleLabel()->setFont(font);
        c.button->addTarget(this, "menuTapped:", [weak, i](Control&) {
            if (auto self = weak.lock()) self->tapColumn(i);
        });
        addSubview(c.button);
        columns_.push_back(std::move(c));
        // Runs after push_back because refreshTitle indexes columns_[i].
        refreshTitle(i);
    }
    layoutSubviews();
}

void DropDownMenu::refreshTitle(long column) {
    auto ds = dataSource();
    Column& c = columns_[column];
    // An unchosen column (-1) shows row 0's title; a column with no rows gets an empty title.
    long row = c.selected >= 0 ? c.selected : 0;
    c.title = (ds && c.rows > 0) ? ds->titleForRowAtIndexPath(*this, {column, row}) : "";
    c.button->setTitle(c.title);
    // The title of the open column takes selectedTextColor.
    c.button->setTitleColor(openColumn_ == column ? selectedTextColor : textColor);
}

std::string DropDownMenu::titleOfColumn(long column) const {
    return column >= 0 && column < (long)columns_.size() ? columns_[column].title : "";
}

long DropDownMenu::selectedRowInColumn(long column) const {
    return column >= 0 && column < (long)columns_.size() ? columns_[column].selected : -1;
}

std::shared_ptr<Button> DropDownMenu::columnButton(long column) const {
    return column >= 0 && column < (long)columns_.size() ? columns_[column].button : nullptr;
}

void DropDownMenu::layoutSubviews() {
    if (columns_.empty()) return;
    // For example, a 375-wide bar with 3 columns gives each button 125 points.
    double w = frame().width() / columns_.size();
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i].button->setFrame(Rect(w * i, 0, w, frame().height()));
}

void DropDownMenu::tapColumn(long column) {
    if (column < 0 || column >= (long)columns_.size()) return;
    // A second tap on the open column toggles its list shut.
    if (openColumn_ == column) {
        close();
        return;
    }
    close();
    open(column);
}

void DropDownMenu::open(long column) {
    auto ds = dataSource();
    auto host = superview();
    // Without a data source or a superview to host the list, nothing opens.
    if (!ds || !host) return;
    // Ask again: the rows may have changed since the last reload.
    long rows = std::max(0L, ds->numberOfRowsInColumn(*this, column));
    columns_[column].rows = rows;
    if (rows == 0) return;

    Rect bar = frame();
    Rect visible = host->bounds();
    double top = bar.maxY();
    // The backdrop runs from the bar's bottom to the bottom of the host's bounds, with its height
    // clamped at 0.
    auto backdrop = make<DropDownBackdrop>(Rect(bar.x(), top, bar.width(), std::max(0.0, visible.maxY() - top)));
    backdrop->menu = std::static_pointer_cast<DropDownMenu>(shared_from_this());
    backdrop->setBackgroundColor(Color::rgb(0, 0, 0, 0.3));

    // The list is rowHeight times rows high, for example 38 × 5 = 190. It is added after the
    // backdrop, so it sits above it.
    auto list = make<DropDownList>(Rect(bar.x(), top, bar.width(), rowHeight * rows));
    list->setBackgroundColor(Color::white());
    std::weak_ptr<DropDownMenu> weak = std::static_pointer_cast<DropDownMenu>(shared_from_this());
    for (long r = 0; r < rows; ++r) {
        auto row = make<Button>(Rect(0, rowHeight * r, bar.width(), rowHeight), ButtonType::Custom);
        row->setTitle(ds->titleForRowAtIndexPath(*this, {column, r}));
        row->titleLabel()->setFont(font);
        // In an unchosen column, row 0 is highlighted.
        row->setTitleColor(r == std::max(0L, columns_[column].selected) ? selectedTextColor : textColor);
        row->addTarget(this, "rowTapped:", [weak, column, r](Control&) {
            if (auto self = weak.lock()) self->chooseRow({column, r});
        });
        list->addSubview(row);
    }
    host->addSubview(backdrop);
    host->addSubview(list);
    backdrop_ = backdrop;
    list_ = list;
    // Set before refreshTitle so the column title takes the selected colour.
    openColumn_ = column;
    refreshTitle(column);
}

void DropDownMenu::close() {
    long was = openColumn_;
    // Reset before refreshTitle, so the closed column's title goes back to textColor.
    openColumn_ = -1;
    if (list_) list_->removeFromSuperview();
    if (backdrop_) backdrop_->removeFromSuperview();
    list_.reset();
    backdrop_.reset();
    if (was >= 0 && was < (long)columns_.size()) refreshTitle(was);
}

void DropDownMenu::chooseRow(DropDownIndexPath ip) {
    // Checked against the row count stored at the last reload or open.
    if (ip.column < 0 || ip.column >= (long)columns_.size() || ip.row < 0 || ip.row >= columns_[ip.column].rows) return;
    // Kept alive because the delegate may reload or remove the menu.
    auto keep = shared_from_this();
    close();
    columns_[ip.column].selected = ip.row;
    refreshTitle(ip.column);
    if (auto d = delegate()) d->didSelectRowAtIndexPath(*this, ip);
}

std::string DropDownMenu::stateText() const {
    std::string s;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (i) s += " | ";
        s += text::escapedForLine(columns_[i].title);
    }
    if (openColumn_ >= 0) s += " (open: column " + std::to_string(openColumn_) + ")";
    return s;
}
