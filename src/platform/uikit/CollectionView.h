#pragma once
// CollectionView: a grid of sections of items placed by a flow layout, as the
// phone's collection view with its flow layout.
//
// What it promises (as TableView does for rows):
// - Counts and sizes of every item are asked on reloadData(); cells are asked only
//   for the items that intersect the visible area, and for the items that come
//   into view when it scrolls. Cells that leave go back to the reuse pool and out
//   of the view tree; a reused cell keeps what its previous item put in.
// - Cells must be registered (nib or class) under their reuse identifier; section
//   headers and footers are supplementary views registered by kind and identifier.
// - Flow layout, vertical: per section the header (collection width × reference
//   height), then the section inset, then lines of items left to right. An item
//   starts a new line when it does not fit the width left; a line of several items
//   spreads them over the whole width (the spacing grows beyond the minimum), a
//   lone item sits at the left inset; items are centred vertically in their line.
//   Lines are minimumLineSpacing apart; then the bottom inset and the footer. A
//   section without items has its header and footer only.
// - The flow-layout answers of the delegate (a CollectionViewDelegateFlowLayout)
//   override the layout's properties section by section and item by item.
// - The data source and the delegate are held weakly; the collection keeps itself
//   alive while it calls them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "LayoutPasses.h"
#include "ListCells.h"
#include "ManagedViews.h"
#include "Nib.h"
#include "ScrollView.h"

class CollectionView;

// A view the collection reuses: cells and section headers/footers.
class CollectionReusableView : public View {
public:
    using View::View;
    const std::string& reuseIdentifier() const { return reuseMark_.identifier; }
    // Called by the collection before a reused view goes to its next place.
    virtual void prepareForReuse() {}
    std::string className() const override;

private:
    friend class CollectionView;
    template <typename>
    friend class ReuseQueues;
    ReuseMark reuseMark_;
};

// A cell: a content view filling it, where the page's subviews go. Subclasses built
// in code add their views in didMake() after calling CollectionViewCell::didMake().
class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    explicit CollectionViewCell(Rect frame);
    void didMake() override;

    std::shared_ptr<View> contentView();
    bool selected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool highlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    std::shared_ptr<View> backgroundView() const { return backgrounds_.background; }
    void setBackgroundView(std::shared_ptr<View> v);
    std::shared_ptr<View> selectedBackgroundView() const { return backgrounds_.selected; }
    void setSelectedBackgroundView(std::shared_ptr<View> v);

    // The collection this cell is in, if any.
    std::shared_ptr<CollectionView> collectionView() const;

    void layoutSubviews() override;
    std::string stateText() const override;
    // A user's tap on the item: the collection selects it.
    bool handleTouch() override;  // selects its item

private:
    void refreshSelectedBackground();
    std::shared_ptr<View> contentView_;
    CellBackgrounds backgrounds_;
    bool selected_ = false;
    bool highlighted_ = false;
};
using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

enum class CollectionViewScrollDirection { Vertical, Horizontal };
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom };

// The flow layout's settings; the delegate may answer them per section or item.
// Only the vertical direction is laid out (the app uses no other).
class CollectionViewFlowLayout {
public:
    void didMake() {}
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    Size footerReferenceSize;
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
};
using CollectionViewFlowLayoutPtr = std::shared_ptr<CollectionViewFlowLayout>;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long numberOfItemsInSection(CollectionView&, long section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath indexPath) = 0;
    // kind is CollectionView::elementKindSectionHeader or ...Footer; the index path's row is 0.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&, const std::string& kind,
                                                                                    IndexPath indexPath) {
        return nullptr;
    }
};

// The collection's delegate is also its scroll view delegate.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath indexPath) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath indexPath) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath indexPath) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell& cell, IndexPath indexPath) {}
};

// Per-section and per-item answers for the flow layout; the defaults answer the layout's properties.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, IndexPath indexPath) { return layout.itemSize; }
    virtual EdgeInsets insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, long section) { return layout.sectionInset; }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, long section) {
        return layout.minimumLineSpacing;
    }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, long section) {
        return layout.minimumInteritemSpacing;
    }
    virtual Size referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout& layout, long section) {
        return layout.headerReferenceSize;
    }
    virtual Size referenceSizeForFooterInSection(CollectionView&, CollectionViewFlowLayout& layout, long section) {
        return layout.footerReferenceSize;
    }
};

class CollectionView : public ScrollView {
public:
    static inline const std::string elementKindSectionHeader = "UICollectionElementKindSectionHeader";
    static inline const std::string elementKindSectionFooter = "UICollectionElementKindSectionFooter";

    explicit CollectionView(Rect frame = Rect(), CollectionViewFlowLayoutPtr layout = nullptr);
    ~CollectionView() override;

    CollectionViewFlowLayoutPtr collectionViewLayout() const { return layout_; }
    // A new layout (or changed settings of the same one): the items are placed again.
    void setCollectionViewLayout(CollectionViewFlowLayoutPtr layout, bool animated = false);

    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& ds);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& d);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

    // Registration: the last registration of a (kind,) identifier wins.
    template <typename T>
    void registerNib(const std::string& nibName, const std::string& reuseIdentifier) {
        static_assert(std::is_base_of_v<CollectionViewCell, T>, "registerNib takes a CollectionViewCell class");
        registerFactory(cellKind(), reuseIdentifier, [nibName] { return std::shared_ptr<CollectionReusableView>(Nib::load<T>(nibName)); });
    }
    template <typename T>
    void registerClass(const std::string& reuseIdentifier) {
        static_assert(std::is_base_of_v<CollectionViewCell, T>, "registerClass takes a CollectionViewCell class");
        registerFactory(cellKind(), reuseIdentifier, [] { return std::shared_ptr<CollectionReusableView>(make<T>()); });
    }
    template <typename T>
    void registerClassForSupplementary(const std::string& kind, const std::string& reuseIdentifier) {
        static_assert(std::is_base_of_v<CollectionReusableView, T>, "registerClassForSupplementary takes a CollectionReusableView class");
        registerFactory(kind, reuseIdentifier, [] { return std::shared_ptr<CollectionReusableView>(make<T>()); });
    }
    template <typename T>
    void registerNibForSupplementary(const std::string& nibName, const std::string& kind, const std::string& reuseIdentifier) {
        static_assert(std::is_base_of_v<CollectionReusableView, T>, "registerNibForSupplementary takes a CollectionReusableView class");
        registerFactory(kind, reuseIdentifier, [nibName] { return std::shared_ptr<CollectionReusableView>(Nib::load<T>(nibName)); });
    }

    // A pooled or new cell of a registered identifier; an unregistered one is a
    // programming error (the phone throws): logged, and null. May be called outside
    // the collection's own loading (the cell is then the caller's).
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier, IndexPath indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind, const std::string& reuseIdentifier,
                                                                                   IndexPath indexPath);

    void reloadData();
    void reloadSections(const std::vector<long>&) { reloadData(); }
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    void insertItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }

    long numberOfSections();
    long numberOfItemsInSection(long section);
    // Where the layout puts an item or a section's header/footer (empty when there is none).
    Rect frameForItemAtIndexPath(IndexPath indexPath);
    Rect frameForSupplementaryElementOfKind(const std::string& kind, long section);

    // Visible cells, in item order; a visible item's cell (null otherwise).
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind, IndexPath indexPath);

    void scrollToItemAtIndexPath(IndexPath indexPath, CollectionViewScrollPosition position, bool animated = false);

    // Selection (one item at a time). Selecting in code calls no delegate.
    void selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated = false,
                               CollectionViewScrollPosition position = CollectionViewScrollPosition::None);
    void deselectItemAtIndexPath(IndexPath indexPath, bool animated = false);
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // What a user's tap on the item does: scroll it into view, load its cell, ask
    // shouldSelect, select it and tell the delegate. False when the item does not
    // exist, selection is off or refused, or the cell takes no touches.
    bool tapItem(IndexPath indexPath);
    bool allowsSelection = true;

    // How many cells the collection asked its data source for since it was made.
    long cellRequests() const { return cellRequests_; }

    void layoutSubviews() override;
    std::string className() const override;
    std::string stateText() const override;

protected:
    void didMoveToWindow() override;

private:
    struct SectionInfo {
        Rect header, footer;
        std::vector<Rect> items;
        double top = 0, bottom = 0;  // the section's extent
    };
    enum class Part { Header, Item, Footer };
    struct Key {
        long section = 0;
        Part part = Part::Item;
        long item = 0;
        bool operator<(const Key& o) const;
    };
    using SupplementaryKey = std::pair<std::string, long>;  // kind, section

    static const std::string& cellKind();
    void registerFactory(const std::string& kind, const std::string& id, std::function<std::shared_ptr<CollectionReusableView>()> factory);
    std::shared_ptr<CollectionReusableView> dequeue(const std::string& kind, const std::string& id);
    ReuseQueues<CollectionReusableView>& queuesOf(const std::string& kind);
    void enqueue(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view);
    void buildModel();
    void layoutVisible();
    void placeSupplementary(const std::string& kind, long section, const Rect& frame, const Rect& visible,
                            const std::shared_ptr<CollectionViewDataSource>& ds);
    bool itemExists(IndexPath ip) const;
    Rect itemRect(IndexPath ip) const;
    Rect visibleRect() const;
    void insertManaged(const std::shared_ptr<View>& view, Key key);
    void removeManaged(const std::shared_ptr<View>& view);
    void setCellSelected(IndexPath ip, bool selected);

    CollectionViewFlowLayoutPtr layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::map<std::string, ReuseQueues<CollectionReusableView>> queues_;  // by kind: cells, headers, footers

    std::vector<SectionInfo> sections_;
    double contentHeight_ = 0;
    VisibleCells<CollectionViewCell> visible_;
    SectionViews<SupplementaryKey, CollectionReusableView> supplementary_;
    ManagedViews<Key> managed_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> forcedItem_;

    LayoutPasses passes_;
    long cellRequests_ = 0;
};
using CollectionViewPtr = std::shared_ptr<CollectionView>;
