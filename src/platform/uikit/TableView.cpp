/*
 * Runs a table in two passes: buildModel measures every section's header, rows and footer into y
 * positions, and layoutVisible asks for cells only for rows that cross the visible rect, taking
 * them from reuse pools. passes_ is built with those two passes; the methods set its needsReload,
 * needsGeometry or needsLayout flags and then run or schedule it. Every step that calls out to the
 * data source or delegate checks needsReload afterwards, so a reload from inside a callback
 * abandons the pass. owed_ records how much must be rebuilt, and Appended lets sections that grew
 * keep their measured rows. Queries call ensureLoaded before reading the model.
 */
#include "TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Window.h"
#include "foundation/Log.h"
#include "foundation/Text.h"

namespace {
// For example, section 1, row 4 reads [1,4].
std::string describePath(IndexPath ip) {
    return text::concat("[", std::to_string(ip.section), ",", std::to_string(ip.row), "]");
}

// A NaN height counts as 0; negative values pass through so that they can still mean automatic.
double sane(double h) { return std::isnan(h) ? 0 : h; }

}  // namespace

// A delegate that gives no row height gets the table's rowHeight; header and footer heights
// default to automaticDimension, which resolveHeaderFooter settles.
double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, IndexPath) { return tableView.rowHeight(); }
double TableViewDelegate::heightForHeaderInSection(TableView&, long) { return TableView::automaticDimension; }
double TableViewDelegate::heightForFooterInSection(TableView&, long) { return TableView::automaticDimension; }

// Standard section header and footer heights are 18 for grouped tables and 22 for plain ones.
TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? 18 : 22),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? 18 : 22),
      passes_(*this, [this] { buildModel(); }, [this] { layoutVisible(); },
              "TableView: the data source keeps reloading the table while it loads; stopped") {}

TableView::TableView(TableViewStyle style) : TableView(Rect(), style) {}

TableView::~TableView() = default;

// ---- data source, delegate, registration

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& ds) {
    // Setting the same live source again does nothing; any other change, including null after the
    // old source expired, owes a full reload.
    if (ds == dataSource_.lock() && !dataSource_.expired()) return;
    dataSource_ = ds;
    owed_ = Owed::Everything;
    passes_.needsReload = true;
    passes_.schedule();
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& d) {
    if (d == delegate_.lock() && !delegate_.expired()) return;
    delegate_ = d;
    // The delegate also becomes the scroll delegate.
    setScrollDelegate(d);
    owed_ = Owed::Everything;
    passes_.needsReload = true;
    passes_.schedule();
}

void TableView::registerFactory(const std::string& id, std::function<std::shared_ptr<TableViewCell>()> factory) {
    queues_.registerFactory(id, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(std::string_view id) {
    return queues_.dequeue(queues_.find(id));
}

// Unlike the one-argument form, this form logs and returns null when the identifier has no
// registered factory.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(std::string_view id, IndexPath ip) {
    auto* slot = queues_.find(id);
    if (!slot || !slot->factory) {
        Log::line("TableView: unable to dequeue a cell with identifier " + std::string(id) +
                  " - must register a nib or a class for the identifier");
        return nullptr;
    }
    return queues_.dequeue(slot);
}

// A cell still shown is not pooled, and a cell with no reuse identifier leaves the tree instead of
// being pooled.
void TableView::enqueue(std::shared_ptr<TableViewCell> cell) {
    if (!cell) return;
    if (visible_.shows(cell)) return;
    if (cell->reuseIdentifier().empty()) {
        removeManaged(cell);
        return;
    }
    queues_.enqueue(std::move(cell));
}

// ---- loading

void TableView::didMoveToWindow() {
    ScrollView::didMoveToWindow();
    // A reload still pending when the table enters a window is scheduled again.
    if (passes_.needsReload) passes_.schedule();
}

void TableView::reloadData() {
    // Selection and the forced row are cleared before the model is rebuilt.
    selected_.reset();
    forcedRow_.reset();
    owed_ = Owed::Everything;
    passes_.needsReload = true;
    passes_.run();
}

void TableView::reloadDataAppending() {
    selected_.reset();
    forcedRow_.reset();
    // Rows are kept only from a model that is what the data source held before the
    // append: built, with no reload or geometry owed (a model being built when the
    // data source asks from inside has not been completed: what it owes stays).
    const bool current = passes_.loaded && !passes_.needsReload && !passes_.needsGeometry;
    // Everything owed stays owed; otherwise an append keeps rows only from a current model.
    if (owed_ != Owed::Everything) owed_ = current ? Owed::Appended : Owed::Everything;
    passes_.needsReload = true;
    passes_.run();
}

// Every one of these updates reloads the whole table, ignoring its arguments and animation.
void TableView::reloadSections(const std::vector<long>&, TableViewRowAnimation) { reloadData(); }
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::insertSections(const std::vector<long>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteSections(const std::vector<long>&, TableViewRowAnimation) { reloadData(); }

// Remeasures with needsGeometry rather than needsReload, so unlike reloadData it leaves the
// selection alone.
void TableView::endUpdates() {
    owed_ = Owed::Everything;
    passes_.needsGeometry = true;
    passes_.run();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    passes_.layout();
}

// Worked cases: a grouped table with a negative ask gets 18; a plain one gets 0 without content
// and 22 with a title; 0 gives 18 when grouped and 0 when plain; 30 stays 30; NaN becomes 0 and
// then follows the 0 case.
double TableView::resolveHeaderFooter(double asked, bool header, bool hasContent) const {
    double standard = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    asked = sane(asked);
    bool grouped = style_ == TableViewStyle::Grouped;
    if (asked < 0) return grouped || hasContent ? std::max(0.0, standard) : 0;
    // Grouped tables read 0 as "no answer": the standard height.
    if (asked == 0 && grouped) return std::max(0.0, standard);
    return asked;
}

void TableView::buildModel() {
    auto ds = dataSource();
    auto dg = delegate();
    // The new model is built in the storage of the one before the last (its row lists
    // keep their room), and takes the current one's place when complete.
    std::vector<SectionInfo>& sections = spareSections_;
    // After an append, a section that grew keeps the rows the model shown holds.
    const bool appended = owed_ == Owed::Appended;
    long count = ds ? std::max(0L, ds->numberOfSectionsInTableView(*this)) : 0;
    // The reserve is capped at 1024, so a huge section count does not reserve everything up front.
    sections.reserve((size_t)std::min(count, 1024L));
    double y = tableHeaderView_ ? std::max(0.0, tableHeaderView_->frame().height()) : 0;
    bool plain = style_ == TableViewStyle::Plain;
    size_t built = 0;
    // The loop stops as soon as any callback asks for a reload.
    for (long s = 0; s < count && !passes_.needsReload; ++s) {
        if (built == sections.size()) sections.emplace_back();
        SectionInfo& info = sections[built++];  // cleared when it was let go
        long rows = std::max(0L, ds->numberOfRowsInSection(*this, s));
        info.headerTitle = ds->titleForHeaderInSection(*this, s);
        info.footerTitle = ds->titleForFooterInSection(*this, s);
        // An empty title counts as no title.
        if (info.headerTitle && info.headerTitle->empty()) info.headerTitle.reset();
        if (info.footerTitle && info.footerTitle->empty()) info.footerTitle.reset();

        double asked = dg ? dg->heightForHeaderInSection(*this, s) : automaticDimension;
        bool hasContent = info.headerTitle.has_value();
        // A plain table with an automatic header and no title asks for the header view now,
        // because whether it exists decides the height; placeSupplementary hands over
        // earlyHeaderView so the delegate is not asked twice.
        if (plain && sane(asked) < 0 && !hasContent && dg) {
            info.earlyHeaderView = dg->viewForHeaderInSection(*this, s);
            info.headerAsked = true;
            hasContent = info.earlyHeaderView != nullptr;
        }
        info.headerY = y;
        info.headerHeight = resolveHeaderFooter(asked, true, hasContent);
        y += info.headerHeight;

        long first = 0;
        // Worked append: a section that had 10 rows and now has 15 keeps 10 and measures rows 10
        // to 14; a section that did not grow is measured again in full.
        if (appended && (size_t)s < sections_.size()) {
            const SectionInfo& before = sections_[(size_t)s];
            if (!before.rowY.empty() && (size_t)rows > before.rowY.size()) {
                // Its rows, as the model shown has them; placed again from here if they moved.
                info.keptRows = before.rowY.size();
                first = (long)info.keptRows;
                if (before.rowY.front() == y) {
                    y = before.rowsEnd();
                } else {
                    // The kept rows moved, so y advances by their heights; joinKeptRows then
                    // places them again.
                    for (double h : before.rowHeight) y += h;
                }
            }
        }
        // Room is reserved only for the new rows, since the kept ones are joined after the loop.
        info.rowY.reserve((size_t)(rows - first));
        info.rowHeight.reserve((size_t)(rows - first));
        for (long r = first; r < rows; ++r) {
            // A NaN height becomes 0, and a negative one becomes rowHeight_, floored at 0.
            double h = dg ? sane(dg->heightForRowAtIndexPath(*this, IndexPath{s, r})) : rowHeight_;
            if (h < 0) h = std::max(0.0, rowHeight_);
            info.rowY.push_back(y);
            info.rowHeight.push_back(h);
            y += h;
        }

        asked = dg ? dg->heightForFooterInSection(*this, s) : automaticDimension;
        hasContent = info.footerTitle.has_value();
        if (plain && sane(asked) < 0 && !hasContent && dg) {
            info.earlyFooterView = dg->viewForFooterInSection(*this, s);
            info.footerAsked = true;
            hasContent = info.earlyFooterView != nullptr;
        }
        info.footerY = y;
        info.footerHeight = resolveHeaderFooter(asked, false, hasContent);
        y += info.footerHeight;
    }
    // Drops sections left over from an earlier, larger model.
    sections.erase(sections.begin() + (long)built, sections.end());
    if (passes_.needsReload) {  // asked again while loading: the next pass starts over
        for (auto& info : sections) info.clear();
        return;
    }
    // Joined before the swap, while sections_ still holds the model shown.
    for (size_t s = 0; s < sections.size(); ++s)
        if (sections[s].keptRows) joinKeptRows(sections[s], sections_[s]);
    owed_ = Owed::Nothing;
    // The new model becomes sections_, and the old one's storage becomes the spare for the next
    // build.
    sections_.swap(sections);
    for (auto& info : sections) info.clear();  // what the previous model held goes now
    // Content height includes the table footer; for example, rows ending at 500 with a 44-high
    // footer give 544.
    contentHeight_ = y + (tableFooterView_ ? std::max(0.0, tableFooterView_->frame().height()) : 0);
    setContentSize(Size{bounds().width(), contentHeight_});
    // Selection and the forced row are dropped when their rows no longer exist.
    if (selected_ && !rowExists(*selected_)) selected_.reset();
    if (forcedRow_ && !rowExists(*forcedRow_)) forcedRow_.reset();
}

void TableView::joinKeptRows(SectionInfo& now, SectionInfo& before) {
    // `now` holds the new rows only; the kept ones are the first of `before`'s
    // (all of them). The lists change places, so the kept rows are not copied.
    const size_t kept = now.keptRows;
    std::swap(now.rowY, before.rowY);
    std::swap(now.rowHeight, before.rowHeight);
    now.keptRows = 0;
    // For example, a header that grew from 22 to 40 moves a first row kept at 22 to 40, and the
    // rows after it shift by their heights.
    const double start = now.headerY + now.headerHeight;
    if (now.rowY.front() != start) {
        // Moved (a header above changed): placed as a full build places them.
        double y = start;
        for (size_t r = 0; r < kept; ++r) {
            now.rowY[r] = y;
            y += now.rowHeight[r];
        }
    }
    // After the swap, before holds the new rows, which follow the kept ones.
    now.rowY.insert(now.rowY.end(), before.rowY.begin(), before.rowY.end());
    now.rowHeight.insert(now.rowHeight.end(), before.rowHeight.begin(), before.rowHeight.end());
}

// ---- layout

Rect TableView::visibleRect() const {
    // x is always 0, whatever the horizontal offset.
    Rect b = bounds();
    return Rect(0, b.y(), b.width(), b.height());
}

bool TableView::rowExists(IndexPath ip) const {
    return ip.section >= 0 && ip.section < (long)sections_.size() && ip.row >= 0 &&
           ip.row < (long)sections_[(size_t)ip.section].rowY.size();
}

Rect TableView::rowRect(IndexPath ip) const {
    if (!rowExists(ip)) return Rect();
    auto& s = sections_[(size_t)ip.section];
    return Rect(0, s.rowY[(size_t)ip.row], bounds().width(), s.rowHeight[(size_t)ip.row]);
}

void TableView::insertManaged(const std::shared_ptr<View>& view, Key key) {
    managed_.insert(*this, view, key, backgroundView_.get());
}

void TableView::removeManaged(const std::shared_ptr<View>& view) { managed_.remove(*this, view); }

std::shared_ptr<TableViewCell> TableView::loadCell(IndexPath ip, const std::shared_ptr<TableViewDataSource>& ds) {
    std::shared_ptr<TableViewCell> cell;
    if (ds) {
        // Counts each cell requested from the data source.
        ++cellRequests_;
        cell = ds->cellForRowAtIndexPath(*this, ip);
    }
    if (!cell) {
        // The phone stops the app here; a blank row is kinder.
        Log::line("TableView: the data source gave no cell for row " + describePath(ip) + "; showing an empty row");
        cell = make<TableViewCell>();
    }
    return cell;
}

void TableView::setCellSelected(IndexPath ip, bool selected, bool animated) {
    if (auto cell = visible_.at(ip); cell && cell->selected() != selected) cell->setSelected(selected, animated);
}

void TableView::layoutVisible() {
    auto ds = dataSource();
    auto dg = delegate();
    Rect vis = visibleRect();
    double width = vis.width();
    // The content width follows the bounds' width.
    if (contentSize().width != width) setContentSize(Size{width, contentHeight_});

    // Rows to show: those crossing the visible area. (The passes do not nest: the
    // lists of this pass are the table's own, kept with their room for the next.)
    std::vector<IndexPath>& want = want_;
    want.clear();
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& info = sections_[s];
        if (info.rowY.empty()) continue;
        if (info.rowsEnd() <= vis.minY() || info.rowY.front() >= vis.maxY()) continue;
        // First row whose bottom is below the top of the visible area.
        size_t lo = 0, hi = info.rowY.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (info.rowY[mid] + info.rowHeight[mid] > vis.minY()) hi = mid;
            else lo = mid + 1;
        }
        // Walks on until a row's top reaches the visible bottom; the check skips zero-height rows
        // at the top edge.
        for (size_t r = lo; r < info.rowY.size() && info.rowY[r] < vis.maxY(); ++r)
            if (info.rowY[r] + info.rowHeight[r] > vis.minY()) want.push_back(IndexPath{(long)s, (long)r});
    }
    // The forced row joins in order and stays until a reload or a missing row clears it.
    if (forcedRow_ && std::find(want.begin(), want.end(), *forcedRow_) == want.end()) {
        want.push_back(*forcedRow_);
        std::sort(want.begin(), want.end());
    }

    // Cells that leave go back to the pool (still in the tree until the pass ends,
    // so a cell the same row takes back does not leave and re-enter).
    bool recycleAll = passes_.takeRecycleAll();
    visible_.release(want, recycleAll, [this](std::shared_ptr<TableViewCell> cell) { enqueue(std::move(cell)); });
    if (recycleAll) {
        auto gone = [this](long, const std::shared_ptr<View>& v) { removeManaged(v); };
        headerViews_.dropFrom(0, gone);
        footerViews_.dropFrom(0, gone);
    }

    placeTableViews();

    for (const auto& ip : want) {
        Rect frame = rowRect(ip);
        // A cell already shown is only moved, and the data source is not asked again.
        if (auto shown = visible_.at(ip)) {
            shown->setFrame(frame);
            continue;
        }
        auto cell = loadCell(ip, ds);
        visible_.put(ip, cell);
        if (passes_.needsReload) return;  // reloaded from inside: the next pass starts over
        // A pool cell the data source did not take back may be this one.
        queues_.takeBack(cell);
        insertManaged(cell, Key{Part::Row, ip.section, ip.row});
        // A cell whose frame is already right still gets laid out.
        if (cell->frame() == frame) cell->layoutSubviews();
        else cell->setFrame(frame);
        bool sel = selected_ && *selected_ == ip;
        // The cell's selected state is set from selected_, without animation.
        if (cell->selected() != sel) cell->setSelected(sel, false);
        if (dg) {
            dg->willDisplayCell(*this, *cell, ip);
            if (passes_.needsReload) return;
        }
    }

    for (size_t s = 0; s < sections_.size(); ++s) {
        placeSupplementary((long)s, true, vis, dg.get());
        if (passes_.needsReload) return;
        placeSupplementary((long)s, false, vis, dg.get());
        if (passes_.needsReload) return;
    }
    auto gone = [this](long, const std::shared_ptr<View>& v) { removeManaged(v); };
    // Header and footer views of sections past the end are dropped.
    headerViews_.dropFrom((long)sections_.size(), gone);
    footerViews_.dropFrom((long)sections_.size(), gone);

    // Pooled cells leave the tree.
    queues_.forEachWaiting([this](const std::shared_ptr<TableViewCell>& c) {
        if (c->superview().get() == this) removeManaged(c);
    });

    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // The background view is kept at the back of the subviews.
        if (subviews().empty() || subviews().front() != backgroundView_) insertSubview(backgroundView_, 0);
    }
}

void TableView::placeSupplementary(long section, bool header, const Rect& vis, TableViewDelegate* dg) {
    auto& info = sections_[(size_t)section];
    double height = header ? info.headerHeight : info.footerHeight;
    double y = header ? info.headerY : info.footerY;
    // Worked plain header: height 22, headerY 100, footerY 500, top inset 0; a visible top of 300
    // gives max(100, min(300, 478)) = 300, and a visible top of 490 gives 478, pushed up by the
    // footer.
    if (style_ == TableViewStyle::Plain && height > 0) {
        // Plain tables pin the header to the top (the footer to the bottom) while its section shows.
        double top = vis.minY() + contentInset.top;
        double bottom = vis.maxY() - contentInset.bottom;
        if (header) y = std::max(info.headerY, std::min(top, info.footerY - height));
        else y = std::min(info.footerY, std::max(bottom - height, info.headerY + info.headerHeight));
    }
    Rect frame(0, y, vis.width(), height);
    // A view that does not overlap the visible rect is dropped and leaves the tree.
    bool shown = height > 0 && y < vis.maxY() && y + height > vis.minY();
    auto& views = header ? headerViews_ : footerViews_;
    if (!shown) {
        views.drop(section, [this](long, const std::shared_ptr<View>& v) { removeManaged(v); });
        return;
    }
    std::shared_ptr<View> view = views.at(section);
    if (view) {
        // A page took the view back into its own tree: it stays there until the table asks again.
        if (view->superview().get() != this) return;
    } else {
        bool& asked = header ? info.headerAsked : info.footerAsked;
        auto& early = header ? info.earlyHeaderView : info.earlyFooterView;
        // An early view is handed over once, then forgotten.
        if (asked) {
            view = early;
            asked = false;
            early.reset();
        } else if (dg) {
            view = header ? dg->viewForHeaderInSection(*this, section) : dg->viewForFooterInSection(*this, section);
            if (passes_.needsReload) return;
        }
        auto& title = header ? info.headerTitle : info.footerTitle;
        // A title with no view gets a styled label.
        if (!view && title) {
            auto label = make<Label>();
            label->setText(*title);
            label->setFont(Font::system(style_ == TableViewStyle::Grouped ? 13 : 15));
            label->setTextColor(style_ == TableViewStyle::Grouped ? Color::rgb(109, 109, 114) : Color::black());
            if (style_ == TableViewStyle::Plain) label->setBackgroundColor(Color::rgb(247, 247, 247));
            view = label;
        }
        // With neither a view nor a title nothing is kept, so the delegate is asked again on the
        // next pass.
        if (!view) return;
        views.put(section, view);
    }
    insertManaged(view, Key{header ? Part::Header : Part::Footer, section, 0});
    view->setFrame(frame);
}

void TableView::placeTableViews() {
    double width = bounds().width();
    if (tableHeaderView_) {
        insertManaged(tableHeaderView_, Key{Part::TableHeader});
        // The table header sits at y 0 with its own height, and the footer at the bottom of the
        // content.
        tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
    }
    if (tableFooterView_) {
        double h = std::max(0.0, tableFooterView_->frame().height());
        insertManaged(tableFooterView_, Key{Part::TableFooter});
        tableFooterView_->setFrame(Rect(0, contentHeight_ - h, width, h));
    }
}

// ---- queries

long TableView::numberOfSections() {
    passes_.ensureLoaded();
    return (long)sections_.size();
}

long TableView::numberOfRowsInSection(long section) {
    passes_.ensureLoaded();
    if (section < 0 || section >= (long)sections_.size()) return 0;
    return (long)sections_[(size_t)section].rowY.size();
}

Rect TableView::rectForRowAtIndexPath(IndexPath ip) {
    passes_.ensureLoaded();
    return rowRect(ip);
}

Rect TableView::rectForHeaderInSection(long section) {
    passes_.ensureLoaded();
    if (section < 0 || section >= (long)sections_.size()) return Rect();
    auto& s = sections_[(size_t)section];
    return Rect(0, s.headerY, bounds().width(), s.headerHeight);
}

Rect TableView::rectForFooterInSection(long section) {
    passes_.ensureLoaded();
    if (section < 0 || section >= (long)sections_.size()) return Rect();
    auto& s = sections_[(size_t)section];
    return Rect(0, s.footerY, bounds().width(), s.footerHeight);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) {
    passes_.ensureLoaded();
    // Only rows currently shown have a cell; rows off screen give null.
    return visible_.at(ip);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    passes_.ensureLoaded();
    return visible_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    passes_.ensureLoaded();
    return visible_.indexPaths();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    passes_.ensureLoaded();
    return visible_.indexPathOf(cell);
}

std::shared_ptr<View> TableView::headerViewForSection(long section) {
    passes_.ensureLoaded();
    return headerViews_.at(section);
}

std::shared_ptr<View> TableView::footerViewForSection(long section) {
    passes_.ensureLoaded();
    return footerViews_.at(section);
}

// ---- scrolling and selection

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
    passes_.ensureLoaded();
    if (!rowExists(ip)) {
        Log::line("TableView: cannot scroll to missing row " + describePath(ip));
        return;
    }
    // Scrolls to bring the row on screen, placed according to position.
    passes_.scrollToShow(rowRect(ip), scrollPlace(position), contentHeight_, animated);
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position) {
    passes_.ensureLoaded();
    if (!ip) {
        // A null path deselects the current row, if any.
        if (selected_) deselectRowAtIndexPath(*selected_, animated);
        return;
    }
    if (!rowExists(*ip)) return;
    // The old cell is unmarked without telling the delegate, unlike in tapRow.
    if (selected_ && *selected_ != *ip) setCellSelected(*selected_, false, animated);
    selected_ = *ip;
    setCellSelected(*ip, true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
    // Recorded even when ip is not the selected row.
    lastDeselectAnimated_ = animated;
    if (selected_ && *selected_ == ip) selected_.reset();
    setCellSelected(ip, false, animated);
}

bool TableView::tapRow(IndexPath ip) {
    passes_.ensureLoaded();
    if (!allowsSelection || !rowExists(ip)) return false;
    // weak_from_this gives null instead of throwing when the table is not owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    // Scrolls first, then looks for the cell shown for the row.
    scrollToRowAtIndexPath(ip, TableViewScrollPosition::None, false);
    auto cell = cellForRowAtIndexPath(ip);
    if (!cell) {
        // The table shows no rows at all (no height): load this one anyway.
        forcedRow_ = ip;
        passes_.needsLayout = true;
        passes_.run();
        cell = cellForRowAtIndexPath(ip);
    }
    // A cell with interaction disabled refuses the tap.
    if (!cell || !cell->userInteractionEnabled()) return false;
    auto dg = delegate();
    if (selected_ && *selected_ != ip) {
        IndexPath old = *selected_;
        selected_.reset();
        setCellSelected(old, false, false);
        if (dg) dg->didDeselectRowAtIndexPath(*this, old);
        if (!rowExists(ip)) return false;  // the delegate reloaded the table away
    }
    selected_ = ip;
    setCellSelected(ip, true, false);
    // Tapping the selected row again selects it again and calls didSelect without didDeselect.
    if (dg) dg->didSelectRowAtIndexPath(*this, ip);
    return true;
}

// ---- properties

void TableView::setRowHeight(double h) {
    // Before the first load nothing is rebuilt; the build reads the new value when it runs.
    if (h == rowHeight_) return;
    rowHeight_ = h;
    if (passes_.loaded) endUpdates();
}

void TableView::setSectionHeaderHeight(double h) {
    if (h == sectionHeaderHeight_) return;
    sectionHeaderHeight_ = h;
    if (passes_.loaded) endUpdates();
}

void TableView::setSectionFooterHeight(double h) {
    if (h == sectionFooterHeight_) return;
    sectionFooterHeight_ = h;
    if (passes_.loaded) endUpdates();
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (v == tableHeaderView_) {
        // Setting the same view again is how pages make the table take a new height.
        if (passes_.loaded && v) endUpdates();
        return;
    }
    // The old view leaves the tree before the new one joins it.
    if (tableHeaderView_) removeManaged(tableHeaderView_);
    tableHeaderView_ = std::move(v);
    if (tableHeaderView_) insertManaged(tableHeaderView_, Key{Part::TableHeader});
    if (passes_.loaded) endUpdates();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (v == tableFooterView_) {
        if (passes_.loaded && v) endUpdates();
        return;
    }
    if (tableFooterView_) removeManaged(tableFooterView_);
    tableFooterView_ = std::move(v);
    if (tableFooterView_) insertManaged(tableFooterView_, Key{Part::TableFooter});
    if (passes_.loaded) endUpdates();
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
    if (v == backgroundView_) return;
    // The old background is removed only if it is still in this table.
    if (backgroundView_ && backgroundView_->superview().get() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

// Uses the dynamic type, so subclasses report their own name.
std::string TableView::className() const { return demangledName(typeid(*this)); }

// Produces a line such as plain sections=2 rows=3,5 selected=[0,1], followed by the scroll state.
std::string TableView::stateText() const {
    std::string s = style_ == TableViewStyle::Grouped ? "grouped" : "plain";
    if (!passes_.loaded) {
        s += " not loaded";
    } else {
        s += " sections=" + std::to_string(sections_.size()) + " rows=";
        for (size_t i = 0; i < sections_.size(); ++i) s += text::concat(i ? "," : "", std::to_string(sections_[i].rowY.size()));
    }
    if (selected_) s += " selected=" + describePath(*selected_);
    if (separatorStyle == TableViewCellSeparatorStyle::None) s += " no-separators";
    if (!allowsSelection) s += " no-selection";
    std::string base = ScrollView::stateText();
    if (!base.empty()) s += " " + base;
    return s;
}
