/*
 * The picker keeps one Column per component, holding titles copied from the delegate and the
 * selected row. A reload asks the data source for counts and the delegate for titles, then
 * rebuildRows replaces every subview with one PickerRowView per title. A row view turns a touch
 * into pickRow, which selects the row, tells the delegate, and marks a text field as edited when
 * this picker is that field's input view and its text changed. selectRow changes only the
 * selection and the row views, and tells nobody.
 */
#include "PickerView.h"

#include <algorithm>

#include "Label.h"
#include "TextField.h"
#include "foundation/Text.h"

namespace {

// One row of a column: shows its title; a tap turns the wheel to it.
class PickerRowView : public View {
public:
    // The picker is held weakly because the picker holds its rows as subviews, so a strong pointer
    // back would keep both alive; selected_ is fixed here, since every selection change builds new
    // rows.
    PickerRowView(Rect frame, std::weak_ptr<PickerView> picker, long row, long component, std::string title, bool selected)
        : View(frame), picker_(std::move(picker)), row_(row), component_(component), title_(std::move(title)),
          selected_(selected) {}
    std::string className() const override { return "PickerRow"; }
    std::string visibleText() const override { return title_; }
    std::string stateText() const override {
        std::string s = text::quoted(title_);
        if (selected_) s += " selected";
        return s;
    }
    // Once the picker is gone the touch is not handled.
    bool handleTouch() override {
        if (auto picker = picker_.lock()) return picker->pickRow(row_, component_);
        return false;
    }

private:
    std::weak_ptr<PickerView> picker_;
    long row_, component_;
    std::string title_;
    bool selected_;
};

}  // namespace

PickerView::PickerView() : View(Rect(0, 0, 320, kDefaultHeight)) {}
PickerView::PickerView(Rect frame) : View(frame) {}

// Out-of-range components count 0 rows, so titleOfRow, selectRow and pickRow reject every row
// there.
long PickerView::numberOfRowsInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return (long)columns_[(size_t)component].titles.size();
}

std::string PickerView::titleOfRow(long row, long component) const {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return "";
    return columns_[(size_t)component].titles[(size_t)row];
}

// The caller must have made columns_ large enough for component. A negative count reads as 0, no
// data source gives 0 rows, and no delegate gives empty titles. Worked selections: selected 5 with
// 3 rows becomes 2, selected -1 with 4 rows becomes 0, and any column with 0 rows gets -1.
void PickerView::loadColumn(long component) {
    auto ds = dataSource();
    auto d = delegate();
    Column& column = columns_[(size_t)component];
    const long rows = ds ? std::max(0L, ds->numberOfRowsInComponent(*this, component)) : 0;
    column.titles.clear();
    for (long row = 0; row < rows; ++row) column.titles.push_back(d ? d->titleForRow(*this, row, component) : "");
    // The wheel stays where it was when it can; a column with rows always has one selected.
    if (rows == 0) column.selected = -1;
    else column.selected = std::clamp(column.selected < 0 ? 0L : column.selected, 0L, rows - 1);
}

void PickerView::reloadAllComponents() {
    // Holds the picker while the data source and delegate run; shared_from_this needs the picker
    // to be owned by a shared_ptr.
    auto keep = shared_from_this();
    auto ds = dataSource();
    const long components = ds ? std::max(0L, ds->numberOfComponentsInPickerView(*this)) : 0;
    // Surviving columns keep their selection; new ones start at -1 and loadColumn sets them to 0
    // when they have rows.
    columns_.resize((size_t)components);
    for (long c = 0; c < components; ++c) loadColumn(c);
    rebuildRows();
}

void PickerView::reloadComponent(long component) {
    if (component < 0 || component >= numberOfComponents()) return;
    auto keep = shared_from_this();
    loadColumn(component);
    rebuildRows();
}

long PickerView::selectedRowInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return columns_[(size_t)component].selected;
}

// The animation flag is ignored, and choosing the row already selected returns before any rebuild.
void PickerView::selectRow(long row, long component, bool) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    if (columns_[(size_t)component].selected == row) return;
    columns_[(size_t)component].selected = row;
    rebuildRows();
}

bool PickerView::pickRow(long row, long component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return false;
    auto keep = shared_from_this();
    selectRow(row, component);
    // A field counts only when it is the first responder and this picker is its inputView; its
    // text is read before didSelectRow, so a write by the delegate shows up as a change.
    auto field = std::dynamic_pointer_cast<TextField>(FirstResponder::current());
    if (field && field->inputView != keep) field = nullptr;
    const std::string before = field ? field->text() : std::string();
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
    // Shown as a field's keyboard, the wheel is the member editing that field,
    // when the row picked changed it: turning to the value a load wrote is no edit.
    if (field && field->text() != before) field->noteMemberEdit();
    return true;
}

void PickerView::rebuildRows() {
    // Iterates over a copy, because removeFromSuperview changes the list it walks.
    for (auto& v : std::vector<std::shared_ptr<View>>(subviews())) v->removeFromSuperview();
    const long components = numberOfComponents();
    // No components leaves the picker empty and avoids dividing by zero below.
    if (components == 0) return;
    // For example, a width of 320 with 2 components gives columns 160 wide, and row r sits at y =
    // 32 * r.
    const double columnWidth = frame().width() / (double)components;
    std::weak_ptr<PickerView> weak = std::static_pointer_cast<PickerView>(shared_from_this());
    for (long c = 0; c < components; ++c) {
        const Column& column = columns_[(size_t)c];
        for (size_t row = 0; row < column.titles.size(); ++row)
            addSubview(make<PickerRowView>(Rect(columnWidth * (double)c, kRowHeight * (double)row, columnWidth, kRowHeight), weak,
                                           (long)row, c, column.titles[row], column.selected == (long)row));
    }
}

// Only entering a window reloads; leaving one does nothing.
void PickerView::didMoveToWindow() {
    if (window()) reloadAllComponents();
}

// One entry per component, such as component0=3 rows, followed by the selected title when a row is
// selected.
std::string PickerView::stateText() const {
    std::string s;
    for (long c = 0; c < numberOfComponents(); ++c) {
        if (!s.empty()) s += " ";
        s += "component" + std::to_string(c) + "=" + std::to_string(numberOfRowsInComponent(c)) + " rows";
        const long selected = selectedRowInComponent(c);
        if (selected >= 0) s += ", selected " + text::quoted(titleOfRow(selected, c));
    }
    return s;
}
