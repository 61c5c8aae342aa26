#pragma once
// TableView: a vertical list of sections of rows, as the phone's table.
//
// What it promises:
// - Counts and heights of every row are asked on reloadData() (cheap); cells are
//   asked only for the rows that intersect the visible area (the bounds at the
//   content offset). reloadDataAppending(), for a list that grew by a page, asks
//   only the heights of the rows that are new (see there). Scrolling asks for the rows that come into view; a cell whose
//   row leaves the view goes back to the reuse pool and out of the view tree.
// - Cells are subviews of the table at their row's frame, as wide as the table,
//   between the table's header view and its footer view, each section's header
//   and footer in front of its rows; views a page adds to the table itself stay
//   above them all.
// - Reuse: dequeueReusableCellWithIdentifier() answers a cell from the pool (after
//   its prepareForReuse()), else a new one from a registered nib or class, else
//   nothing. A reused cell keeps what its previous row put in.
// - Section headers and footers: a height of 0 answered by the delegate of a
//   grouped table means "the default height" (so pages answer 0.001 to get almost
//   none); in a plain table 0 means none. Plain tables pin the header of the
//   section at the top while its rows scroll under it: drawn and touched over them.
// - The data source and the delegate are held weakly; the table keeps itself alive
//   while it calls them (a delegate may pop the page that owns the table).
// - A table that has a pending reload (a new data source, never loaded) loads at
//   its first layout in a window, on the next turn of the run loop after it enters
//   one, or when anything asks it about its rows.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "LayoutPasses.h"
#include "ManagedViews.h"
#include "Nib.h"
#include "ScrollView.h"
#include "TableViewCell.h"

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView&, long section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, long section) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, long section) { return std::nullopt; }
};

// The table's delegate is also its scroll view delegate.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    // Default: the table's rowHeight.
    virtual double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath);
    // Default: TableView::automaticDimension, i.e. the table's sectionHeaderHeight
    // (sectionFooterHeight) in a grouped table; in a plain table that height only
    // when the section has a title or a view, else none.
    virtual double heightForHeaderInSection(TableView& tableView, long section);
    virtual double heightForFooterInSection(TableView& tableView, long section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long section) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell& cell, IndexPath indexPath) {}
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath indexPath) {}
};

class TableView : public ScrollView {
public:
    static constexpr double automaticDimension = -1;

    explicit TableView(Rect frame = Rect(), TableViewStyle style = TableViewStyle::Plain);
    explicit TableView(TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    void setDataSource(const std::shared_ptr<TableViewDataSource>& ds);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& d);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    // Registration: the last registration of an identifier wins.
    template <typename T>
    void registerNib(const std::string& nibName, const std::string& reuseIdentifier) {
        static_assert(std::is_base_of_v<TableViewCell, T>, "registerNib takes a TableViewCell class");
        registerFactory(reuseIdentifier, [nibName] { return std::shared_ptr<TableViewCell>(Nib::load<T>(nibName)); });
    }
    template <typename T>
    void registerClass(const std::string& reuseIdentifier) {
        static_assert(std::is_base_of_v<TableViewCell, T>, "registerClass takes a TableViewCell class");
        registerFactory(reuseIdentifier, [reuseIdentifier] {
            if constexpr (std::is_constructible_v<T, TableViewCellStyle, std::string>)
                return std::shared_ptr<TableViewCell>(make<T>(TableViewCellStyle::Default, reuseIdentifier));
            else
                return std::shared_ptr<TableViewCell>(make<T>());
        });
    }
    bool isRegistered(std::string_view reuseIdentifier) const {
        const auto* slot = queues_.find(reuseIdentifier);
        return slot && slot->factory;
    }

    // A pooled cell, else a new registered one, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(std::string_view reuseIdentifier);
    // The same for a registered identifier; an unregistered one is a programming
    // error (the phone throws): logged, and null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(std::string_view reuseIdentifier, IndexPath indexPath);
    // The same as the class registered for the identifier (null for another class). The
    // table makes cells of that very class, so the exact type is checked first: cheaper
    // than a dynamic cast's search of the class tree, which is kept for subclasses.
    template <class Cell>
    std::shared_ptr<Cell> dequeueReusableCell(std::string_view reuseIdentifier, IndexPath indexPath) {
        std::shared_ptr<TableViewCell> cell = dequeueReusableCellWithIdentifier(reuseIdentifier, indexPath);
        if (!cell) return nullptr;
        const TableViewCell& made = *cell;  // typeid of a plain reference: nothing else is evaluated
        if (typeid(made) == typeid(Cell)) return std::static_pointer_cast<Cell>(std::move(cell));
        return std::dynamic_pointer_cast<Cell>(std::move(cell));
    }

    // Data
    void reloadData();
    // reloadData() after the data source appended rows at the end of sections (a
    // list's next page): a section that now has more rows than the table holds
    // keeps the heights of the rows it held and is asked only about the rows after
    // them. Every other section (as many rows as before, fewer, or new) is asked
    // whole, and so are every section's header and footer: a summary row that the
    // same answer refreshed still gets its new height. Cells are asked again as
    // reloadData() asks them. The caller promises that the rows held before are
    // the same rows, of the same heights; a table that has not loaded yet, or that
    // owes a reload or new geometry, asks everything.
    void reloadDataAppending();
    void reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void insertSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void beginUpdates() {}
    // Heights are asked again and the rows moved; visible cells stay (no cell is asked again).
    void endUpdates();

    long numberOfSections();
    long numberOfRowsInSection(long section);
    Rect rectForRowAtIndexPath(IndexPath indexPath);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);

    // Visible cells, in row order.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    std::optional<IndexPath> indexPathForCell(const std::shared_ptr<TableViewCell>& cell) {
        return cell ? indexPathForCell(*cell) : std::nullopt;
    }
    // The view shown for a visible section header or footer (a delegate's view, or the title's label).
    std::shared_ptr<View> headerViewForSection(long section);
    std::shared_ptr<View> footerViewForSection(long section);

    void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated = false);

    // Selection (one row at a time). Selecting or deselecting in code calls no delegate.
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated = false,
                              TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    bool lastDeselectAnimated() const { return lastDeselectAnimated_; }
    // What a user's tap on the row does: scroll it into view, load its cell, select
    // it (the previously selected row is deselected with didDeselect) and tell the
    // delegate. False when the row does not exist, selection is off, or the cell
    // takes no touches.
    bool tapRow(IndexPath indexPath);

    // Properties
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h);
    double estimatedRowHeight = 0;  // accepted; heights are always asked (see reloadData)
    TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor = Color::rgb(200, 199, 204);
    EdgeInsets separatorInset{0, 15, 0, 0};
    bool allowsSelection = true;

    std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> v);
    // Fills the visible area behind everything.
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v);

    // How many cells the table asked its data source for since it was made.
    long cellRequests() const { return cellRequests_; }

    void layoutSubviews() override;
    std::string className() const override;
    std::string stateText() const override;

protected:
    void didMoveToWindow() override;

private:
    struct SectionInfo {
        double headerY = 0, headerHeight = 0;
        double footerY = 0, footerHeight = 0;
        std::vector<double> rowY;        // top of each row
        std::vector<double> rowHeight;
        std::optional<std::string> headerTitle, footerTitle;
        // Plain tables ask for the views up front to know whether a section has one.
        std::shared_ptr<View> earlyHeaderView, earlyFooterView;
        bool headerAsked = false, footerAsked = false;
        size_t keptRows = 0;  // while a model is built: the rows of the model shown it keeps
        double rowsEnd() const { return rowY.empty() ? headerY + headerHeight : rowY.back() + rowHeight.back(); }
        // Empty again, keeping the room of the row lists.
        void clear() {
            headerY = headerHeight = footerY = footerHeight = 0;
            rowY.clear();
            rowHeight.clear();
            headerTitle.reset();
            footerTitle.reset();
            earlyHeaderView.reset();
            earlyFooterView.reset();
            headerAsked = footerAsked = false;
            keptRows = 0;
        }
    };
    enum class Part { TableHeader, Header, Row, Footer, TableFooter };
    struct Key {
        Part part;
        unsigned char rank, order;  // of the part, worked out once
        long section = 0, row = 0;
        // The table's header first and its footer last; between them by section, and
        // in a section its rows by number, then its header and footer: a plain table
        // pins them over its rows, so they lie in front of them, as on the phone.
        bool operator<(const Key& o) const {
            if (rank != o.rank) return rank < o.rank;
            if (section != o.section) return section < o.section;
            if (order != o.order) return order < o.order;
            return row < o.row;
        }

        explicit Key(Part p, long s = 0, long r = 0)
            : part(p),
              rank(p == Part::TableHeader ? 0 : p == Part::TableFooter ? 2 : 1),
              order(p == Part::Row ? 0 : p == Part::Header ? 1 : 2),
              section(s),
              row(r) {}
        Key() : Key(Part::Row) {}
    };

    void registerFactory(const std::string& id, std::function<std::shared_ptr<TableViewCell>()> factory);
    void enqueue(std::shared_ptr<TableViewCell> cell);
    void buildModel();
    // The kept rows of `now` (built from the model shown, `before`) join its new ones.
    static void joinKeptRows(SectionInfo& now, SectionInfo& before);
    double resolveHeaderFooter(double asked, bool header, bool hasContent) const;
    void layoutVisible();
    // `dg`: the delegate the running layout pass holds.
    void placeSupplementary(long section, bool header, const Rect& visible, TableViewDelegate* dg);
    void placeTableViews();
    void insertManaged(const std::shared_ptr<View>& view, Key key);
    void removeManaged(const std::shared_ptr<View>& view);
    bool rowExists(IndexPath ip) const;
    Rect rowRect(IndexPath ip) const;
    Rect visibleRect() const;
    std::shared_ptr<TableViewCell> loadCell(IndexPath ip, const std::shared_ptr<TableViewDataSource>& ds);
    void setCellSelected(IndexPath ip, bool selected, bool animated);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    ReuseQueues<TableViewCell> queues_;

    std::vector<SectionInfo> sections_, spareSections_;
    // What the next model owes since the last one was built: nothing, only rows
    // appended (reloadDataAppending), or everything.
    enum class Owed { Nothing, Appended, Everything };
    Owed owed_ = Owed::Everything;
    double contentHeight_ = 0;
    VisibleCells<TableViewCell> visible_;
    std::vector<IndexPath> want_;  // the layout pass's rows to show
    SectionViews<long, View> headerViews_, footerViews_;
    ManagedViews<Key> managed_;  // our subviews and their place in the order

    std::optional<IndexPath> selected_;
    bool lastDeselectAnimated_ = false;

    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_, tableFooterView_, backgroundView_;

    std::optional<IndexPath> forcedRow_;  // a tapped row kept loaded when the table shows no rows
    LayoutPasses passes_;
    long cellRequests_ = 0;
};
using TableViewPtr = std::shared_ptr<TableView>;
