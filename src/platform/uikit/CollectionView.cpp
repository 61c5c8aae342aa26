/*
 * Lays out a vertical flow of sections and items and shows views only for what intersects the
 * bounds. buildModel asks the data source and the flow delegate for counts and sizes, then stores
 * every header, item and footer rectangle in sections_ along with the content height.
 * layoutVisible picks the items that intersect the bounds, plus any forced item. It hands cells
 * that left to the reuse queues, asks the data source for new ones and places headers and footers.
 * LayoutPasses runs these two passes, and every query calls ensureLoaded first. Any data-source or
 * delegate call may set needsReload; each pass then returns at once and leaves the rest to the
 * next pass.
 */
#include "CollectionView.h"

#include <algorithm>
#include <cmath>

#include "Window.h"
#include "foundation/Log.h"

namespace {
// Item widths are often a third of a width; the sum must not miss the line by a rounding error.
constexpr double kFitSlack = 1e-6;

// For example, section 2, row 5 gives "[2,5]".
std::string describePath(IndexPath ip) {
    return "[" + std::to_string(ip.section) + "," + std::to_string(ip.row) + "]";
}

// A NaN or negative size or spacing becomes 0. For example, a height of -5 is laid out as 0, so y
// never moves backwards.
double sane(double v) { return std::isnan(v) || v < 0 ? 0 : v; }
Size sane(Size s) { return Size{sane(s.width), sane(s.height)}; }
}  // namespace

// ---- reusable views and cells

std::string CollectionReusableView::className() const { return demangledName(typeid(*this)); }

CollectionViewCell::CollectionViewCell() : CollectionReusableView(Rect(0, 0, 50, 50)) {}
CollectionViewCell::CollectionViewCell(Rect frame) : CollectionReusableView(frame) {}

// Creates the content view now, so subclasses that add views after calling this find it already in
// place.
void CollectionViewCell::didMake() {
    CollectionReusableView::didMake();
    contentView();
}

// Made once, at the current bounds; later calls return the same view.
std::shared_ptr<View> CollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = make<View>(bounds());
        addSubview(contentView_);
    }
    return contentView_;
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    refreshSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    refreshSelectedBackground();
}

// The selected background shows while the cell is selected or highlighted; without one, nothing
// changes.
void CollectionViewCell::refreshSelectedBackground() {
    if (backgrounds_.selected) backgrounds_.selected->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> v) { backgrounds_.setBackground(*this, std::move(v)); }

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
    if (backgrounds_.setSelected(*this, std::move(v))) refreshSelectedBackground();
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    // Origin zero whatever the bounds' origin, so the content and backgrounds cover the cell
    // exactly.
    Rect b(0, 0, bounds().width(), bounds().height());
    if (contentView_) contentView_->setFrame(b);
    backgrounds_.layout(b);
}

// Walks up the superview chain to the first collection view, so a cell nested deeper still finds
// it.
std::shared_ptr<CollectionView> CollectionViewCell::collectionView() const {
    for (auto p = superview(); p; p = p->superview())
        if (auto cv = as<CollectionView>(p)) return cv;
    return nullptr;
}

// Gives "selected", "highlighted", "selected highlighted" or an empty string.
std::string CollectionViewCell::stateText() const {
    std::string s;
    if (selected_) s = "selected";
    if (highlighted_) s += s.empty() ? "highlighted" : " highlighted";
    return s;
}

// Only a cell the collection currently shows at an index path leads to a tap; a pooled cell has
// none and returns false.
bool CollectionViewCell::handleTouch() {
    if (!userInteractionEnabled()) return false;
    if (auto cv = collectionView())
        if (auto ip = cv->indexPathForCell(*this)) return cv->tapItem(*ip);
    return false;
}

// ---- the collection

bool CollectionView::Key::operator<(const Key& o) const {
    // Orders by section, then header before items before footer, then item, so keyed views sort in
    // reading order.
    if (section != o.section) return section < o.section;
    if (part != o.part) return (int)part < (int)o.part;
    return item < o.item;
}

const std::string& CollectionView::cellKind() {
    static const std::string kind = "cell";
    return kind;
}

// A null layout gets a fresh default flow layout. passes_ receives buildModel as the model pass
// and layoutVisible as the layout pass.
CollectionView::CollectionView(Rect frame, CollectionViewFlowLayoutPtr layout)
    : ScrollView(frame),
      layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()),
      passes_(*this, [this] { buildModel(); }, [this] { layoutVisible(); },
              "CollectionView: the data source keeps reloading the collection while it loads; stopped") {}

CollectionView::~CollectionView() = default;

// The animated flag is ignored and a null layout keeps the current one. Before the first load
// nothing is rebuilt, since that load reads layout_ anyway.
void CollectionView::setCollectionViewLayout(CollectionViewFlowLayoutPtr layout, bool) {
    if (layout) layout_ = std::move(layout);
    if (passes_.loaded) {
        passes_.needsGeometry = true;
        passes_.run();
    }
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& ds) {
    // Setting the same live source does nothing. If the old source has died, the expired check
    // fails and even setting null schedules a reload.
    if (ds == dataSource_.lock() && !dataSource_.expired()) return;
    dataSource_ = ds;
    passes_.needsReload = true;
    passes_.schedule();
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& d) {
    if (d == delegate_.lock() && !delegate_.expired()) return;
    // The delegate also becomes the scroll delegate. A reload follows because its flow-layout
    // answers may differ.
    delegate_ = d;
    setScrollDelegate(d);
    passes_.needsReload = true;
    passes_.schedule();
}

// The first use of a kind creates its empty queues.
ReuseQueues<CollectionReusableView>& CollectionView::queuesOf(const std::string& kind) { return queues_[kind]; }

void CollectionView::registerFactory(const std::string& kind, const std::string& id,
                                     std::function<std::shared_ptr<CollectionReusableView>()> factory) {
    queuesOf(kind).registerFactory(id, std::move(factory));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeue(const std::string& kind, const std::string& id) {
    auto& queues = queuesOf(kind);
    auto* slot = queues.find(id);
    // An identifier with no slot or no factory is logged and gives null.
    if (!slot || !slot->factory) {
        Log::line("CollectionView: unable to dequeue a view of kind " + kind + " with identifier " + id +
                  " - must register a nib or a class for the identifier");
        return nullptr;
    }
    return queues.dequeue(slot);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& id, IndexPath) {
    return std::static_pointer_cast<CollectionViewCell>(dequeue(cellKind(), id));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind, const std::string& id,
                                                                                               IndexPath) {
    return dequeue(kind, id);
}

void CollectionView::enqueue(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view) {
    if (!view) return;
    // A cell that visible_ still shows is not pooled.
    if (kind == cellKind())
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view); cell && visible_.shows(cell)) return;
    if (view->reuseIdentifier().empty()) {
        removeManaged(view);
        return;
    }
    queuesOf(kind).enqueue(view);
}

// ---- loading

void CollectionView::didMoveToWindow() {
    ScrollView::didMoveToWindow();
    // A reload requested while off-window is scheduled again once in a window.
    if (passes_.needsReload) passes_.schedule();
}

void CollectionView::reloadData() {
    // Selection and the forced item are cleared before the synchronous rebuild.
    selected_.reset();
    forcedItem_.reset();
    passes_.needsReload = true;
    passes_.run();
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    passes_.layout();
}

void CollectionView::buildModel() {
    auto ds = dataSource();
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(delegate());
    auto& layout = *layout_;
    double width = bounds().width();
    std::vector<SectionInfo> sections;
    long count = ds ? std::max(0L, ds->numberOfSectionsInCollectionView(*this)) : 0;
    double y = 0;
    // The loop stops as soon as a data-source or delegate call asks for a reload.
    for (long s = 0; s < count && !passes_.needsReload; ++s) {
        SectionInfo info;
        info.top = y;
        long n = std::max(0L, ds->numberOfItemsInSection(*this, s));
        Size header = sane(flow ? flow->referenceSizeForHeaderInSection(*this, layout, s) : layout.headerReferenceSize);
        // A zero-height header gets no rectangle and adds nothing to y.
        if (header.height > 0) info.header = Rect(0, y, width, header.height);
        y += header.height;

        if (n > 0) {
            EdgeInsets inset = flow ? flow->insetForSectionAtIndex(*this, layout, s) : layout.sectionInset;
            double lineSpacing = sane(flow ? flow->minimumLineSpacingForSectionAtIndex(*this, layout, s) : layout.minimumLineSpacing);
            double interSpacing = sane(flow ? flow->minimumInteritemSpacingForSectionAtIndex(*this, layout, s) : layout.minimumInteritemSpacing);
            std::vector<Size> sizes;
            sizes.reserve((size_t)n);
            // Every item size is asked for on each build, whether or not the item will be shown.
            for (long i = 0; i < n; ++i) sizes.push_back(sane(flow ? flow->sizeForItemAtIndexPath(*this, layout, IndexPath{s, i}) : layout.itemSize));
            info.items.resize((size_t)n);
            y += inset.top;
            double left = inset.left;
            double available = std::max(0.0, width - inset.left - inset.right);
            size_t i = 0;
            while (i < sizes.size()) {
                // Fill a line.
                size_t j = i + 1;
                double used = sizes[i].width;
                double lineHeight = sizes[i].height;
                while (j < sizes.size() && used + interSpacing + sizes[j].width <= available + kFitSlack) {
                    used += interSpacing + sizes[j].width;
                    lineHeight = std::max(lineHeight, sizes[j].height);
                    ++j;
                }
                size_t itemsInLine = j - i;
                // Extra width is spread between the items. For example, with a width of 320,
                // insets of 10 and 10 (300 available), items 90 wide and a spacing of 10:
                // 90+10+90+10+90=290 fits and a fourth item would not. The gap becomes max(10,
                // (300−270)/2) = 15, so x is 10, 115 and 220, and the last item ends at 310.
                double gap = interSpacing;
                if (itemsInLine > 1) {
                    double widths = 0;
                    for (size_t k = i; k < j; ++k) widths += sizes[k].width;
                    gap = std::max(interSpacing, (available - widths) / (double)(itemsInLine - 1));
                }
                double x = left;
                for (size_t k = i; k < j; ++k) {
                    // Centred in its line: a 40-high item in a 60-high line sits 10 below the
                    // line's top.
                    info.items[k] = Rect(x, y + (lineHeight - sizes[k].height) / 2, sizes[k].width, sizes[k].height);
                    x += sizes[k].width + gap;
                }
                y += lineHeight;
                // Line spacing only between lines, not after the last one.
                if (j < sizes.size()) y += lineSpacing;
                i = j;
            }
            y += inset.bottom;
        }

        Size footer = sane(flow ? flow->referenceSizeForFooterInSection(*this, layout, s) : layout.footerReferenceSize);
        if (footer.height > 0) info.footer = Rect(0, y, width, footer.height);
        y += footer.height;
        info.bottom = y;
        sections.push_back(std::move(info));
    }
    // An interrupted build leaves the previous model untouched; the next pass rebuilds it.
    if (passes_.needsReload) return;
    sections_ = std::move(sections);
    contentHeight_ = y;
    setContentSize(Size{width, contentHeight_});
    // A selection or forced item whose item no longer exists is dropped.
    if (selected_ && !itemExists(*selected_)) selected_.reset();
    if (forcedItem_ && !itemExists(*forcedItem_)) forcedItem_.reset();
}

Rect CollectionView::visibleRect() const {
    Rect b = bounds();
    return Rect(b.x(), b.y(), b.width(), b.height());
}

bool CollectionView::itemExists(IndexPath ip) const {
    return ip.section >= 0 && ip.section < (long)sections_.size() && ip.row >= 0 &&
           ip.row < (long)sections_[(size_t)ip.section].items.size();
}

Rect CollectionView::itemRect(IndexPath ip) const {
    return itemExists(ip) ? sections_[(size_t)ip.section].items[(size_t)ip.row] : Rect();
}

void CollectionView::insertManaged(const std::shared_ptr<View>& view, Key key) { managed_.insert(*this, view, key); }

void CollectionView::removeManaged(const std::shared_ptr<View>& view) { managed_.remove(*this, view); }

void CollectionView::setCellSelected(IndexPath ip, bool selected) {
    if (auto cell = visible_.at(ip); cell && cell->selected() != selected) cell->setSelected(selected);
}

void CollectionView::layoutVisible() {
    auto ds = dataSource();
    auto dg = delegate();
    Rect vis = visibleRect();
    // Content width follows the bounds width; the height comes from the model.
    if (contentSize().width != vis.width()) setContentSize(Size{vis.width(), contentHeight_});

    std::vector<IndexPath> want;
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& info = sections_[s];
        // Sections whose extent misses the visible rectangle are skipped whole.
        if (info.bottom <= vis.minY() || info.top >= vis.maxY()) continue;
        for (size_t i = 0; i < info.items.size(); ++i)
            if (info.items[i].intersects(vis)) want.push_back(IndexPath{(long)s, (long)i});
    }
    // The forced item joins the wanted items even off-screen, and sorting keeps index order.
    if (forcedItem_ && std::find(want.begin(), want.end(), *forcedItem_) == want.end()) {
        want.push_back(*forcedItem_);
        std::sort(want.begin(), want.end());
    }

    // When the passes ask for it, every cell and every header and footer is released, not only
    // those that left.
    bool recycleAll = passes_.takeRecycleAll();
    visible_.release(want, recycleAll, [this](std::shared_ptr<CollectionViewCell> cell) { enqueue(cellKind(), cell); });
    auto requeue = [this](const SupplementaryKey& key, const std::shared_ptr<CollectionReusableView>& view) { enqueue(key.first, view); };
    if (recycleAll) supplementary_.dropFrom(0, requeue);

    for (const auto& ip : want) {
        Rect frame = itemRect(ip);
        // An item already shown keeps its cell and only moves.
        if (auto shown = visible_.at(ip)) {
            shown->setFrame(frame);
            continue;
        }
        std::shared_ptr<CollectionViewCell> cell;
        if (ds) {
            ++cellRequests_;
            cell = ds->cellForItemAtIndexPath(*this, ip);
        }
        // A null cell is logged and replaced by a blank one so the item still has a cell.
        if (!cell) {
            Log::line("CollectionView: the data source gave no cell for item " + describePath(ip) + "; showing an empty one");
            cell = make<CollectionViewCell>();
        }
        // The cell is recorded before the reload check, so an interrupted pass leaves it tracked
        // for the next pass's release.
        visible_.put(ip, cell);
        if (passes_.needsReload) return;
        queuesOf(cellKind()).takeBack(cell);
        insertManaged(cell, Key{ip.section, Part::Item, ip.row});
        // When the frame is unchanged, layoutSubviews is called directly so the cell lays out
        // either way.
        if (cell->frame() == frame) cell->layoutSubviews();
        else cell->setFrame(frame);
        // Selection is set again because a reused cell keeps the previous item's state.
        bool sel = selected_ && *selected_ == ip;
        if (cell->selected() != sel) cell->setSelected(sel);
        if (dg) {
            dg->willDisplayCell(*this, *cell, ip);
            if (passes_.needsReload) return;
        }
    }

    // Headers and footers are placed after the cells, section by section, and each call may be
    // interrupted by a reload.
    for (size_t s = 0; s < sections_.size(); ++s) {
        placeSupplementary(elementKindSectionHeader, (long)s, sections_[s].header, vis, ds);
        if (passes_.needsReload) return;
        placeSupplementary(elementKindSectionFooter, (long)s, sections_[s].footer, vis, ds);
        if (passes_.needsReload) return;
    }
    // Views of sections that no longer exist go back to their queues.
    supplementary_.dropFrom((long)sections_.size(), requeue);

    // Any pooled view still in the tree is removed, so only shown views remain as subviews.
    for (auto& [kind, queues] : queues_)
        queues.forEachWaiting([this](const std::shared_ptr<CollectionReusableView>& v) {
            if (v->superview().get() == this) removeManaged(v);
        });
}

void CollectionView::placeSupplementary(const std::string& kind, long section, const Rect& frame, const Rect& vis,
                                        const std::shared_ptr<CollectionViewDataSource>& ds) {
    SupplementaryKey key{kind, section};
    bool shown = frame.intersects(vis);
    // An off-screen header or footer goes back to its kind's queue.
    if (!shown) {
        supplementary_.drop(key, [this](const SupplementaryKey& k, const std::shared_ptr<CollectionReusableView>& v) { enqueue(k.first, v); });
        return;
    }
    std::shared_ptr<CollectionReusableView> view = supplementary_.at(key);
    if (!view) {
        // Asked with row 0; a null answer shows nothing for that section.
        if (ds) view = ds->viewForSupplementaryElementOfKind(*this, kind, IndexPath{section, 0});
        if (passes_.needsReload) return;
        if (!view) return;
        queuesOf(kind).takeBack(view);
        supplementary_.put(key, view);
    }
    // Keyed in every pass, including views already shown.
    insertManaged(view, Key{section, kind == elementKindSectionHeader ? Part::Header : Part::Footer, 0});
    if (view->frame() == frame) view->layoutSubviews();
    else view->setFrame(frame);
}

// ---- queries

long CollectionView::numberOfSections() {
    // Each query loads first, so asking before the first layout sees a built model.
    passes_.ensureLoaded();
    return (long)sections_.size();
}

long CollectionView::numberOfItemsInSection(long section) {
    passes_.ensureLoaded();
    // An out-of-range section has 0 items.
    if (section < 0 || section >= (long)sections_.size()) return 0;
    return (long)sections_[(size_t)section].items.size();
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath ip) {
    passes_.ensureLoaded();
    return itemRect(ip);
}

Rect CollectionView::frameForSupplementaryElementOfKind(const std::string& kind, long section) {
    passes_.ensureLoaded();
    if (section < 0 || section >= (long)sections_.size()) return Rect();
    auto& info = sections_[(size_t)section];
    // A kind other than header or footer gives an empty rectangle.
    return kind == elementKindSectionHeader ? info.header : kind == elementKindSectionFooter ? info.footer : Rect();
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath ip) {
    passes_.ensureLoaded();
    return visible_.at(ip);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    passes_.ensureLoaded();
    return visible_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    passes_.ensureLoaded();
    return visible_.indexPaths();
}

// Only cells currently shown have an index path.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    passes_.ensureLoaded();
    return visible_.indexPathOf(cell);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind, IndexPath ip) {
    passes_.ensureLoaded();
    return supplementary_.at({kind, ip.section});
}

// ---- scrolling and selection

void CollectionView::scrollToItemAtIndexPath(IndexPath ip, CollectionViewScrollPosition position, bool animated) {
    passes_.ensureLoaded();
    // A missing item is logged and nothing scrolls.
    if (!itemExists(ip)) {
        Log::line("CollectionView: cannot scroll to missing item " + describePath(ip));
        return;
    }
    passes_.scrollToShow(itemRect(ip), scrollPlace(position), contentHeight_, animated);
}

void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> ip, bool animated, CollectionViewScrollPosition position) {
    passes_.ensureLoaded();
    // Selecting nothing deselects the current item.
    if (!ip) {
        if (selected_) deselectItemAtIndexPath(*selected_, animated);
        return;
    }
    // A missing item is ignored. No delegate is called, and scrolling happens only when a position
    // is given.
    if (!itemExists(*ip)) return;
    if (selected_ && *selected_ != *ip) setCellSelected(*selected_, false);
    selected_ = *ip;
    setCellSelected(*ip, true);
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(*ip, position, animated);
}

void CollectionView::deselectItemAtIndexPath(IndexPath ip, bool) {
    // The selection is cleared only when it matches, but the item's cell is unselected regardless.
    if (selected_ && *selected_ == ip) selected_.reset();
    setCellSelected(ip, false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    // Holds at most one index path.
    return selected_ ? std::vector<IndexPath>{*selected_} : std::vector<IndexPath>{};
}

bool CollectionView::tapItem(IndexPath ip) {
    passes_.ensureLoaded();
    if (!allowsSelection || !itemExists(ip)) return false;
    // Holds the collection alive while the delegate's calls run, since they may drop the last
    // reference.
    auto keep = weak_from_this().lock();
    scrollToItemAtIndexPath(ip, CollectionViewScrollPosition::None, false);
    auto cell = cellForItemAtIndexPath(ip);
    // An item with no cell is made the forced item, so a layout pass creates its cell even if it
    // is off-screen.
    if (!cell) {
        forcedItem_ = ip;
        passes_.needsLayout = true;
        passes_.run();
        cell = cellForItemAtIndexPath(ip);
    }
    if (!cell || !cell->userInteractionEnabled()) return false;
    auto dg = delegate();
    if (dg && !dg->shouldSelectItemAtIndexPath(*this, ip)) return false;
    if (selected_ && *selected_ != ip) {
        IndexPath old = *selected_;
        selected_.reset();
        setCellSelected(old, false);
        if (dg) dg->didDeselectItemAtIndexPath(*this, old);
        // didDeselect may have reloaded the data and removed the tapped item.
        if (!itemExists(ip)) return false;
    }
    selected_ = ip;
    setCellSelected(ip, true);
    if (dg) dg->didSelectItemAtIndexPath(*this, ip);
    return true;
}

std::string CollectionView::className() const { return demangledName(typeid(*this)); }

// For example, "sections=2 items=3,0 selected=[0,1]", followed by the scroll view's own text.
std::string CollectionView::stateText() const {
    std::string s;
    if (!passes_.loaded) {
        s = "not loaded";
    } else {
        s = "sections=" + std::to_string(sections_.size()) + " items=";
        for (size_t i = 0; i < sections_.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(sections_[i].items.size());
        }
    }
    if (selected_) s += " selected=" + describePath(*selected_);
    std::string base = ScrollView::stateText();
    if (!base.empty()) s += " " + base;
    return s;
}
