#pragma once
// DropDownMenu: a bar of filter columns. Each column shows a title; a tap on it
// opens that column's list of rows under the bar, over whatever the bar sits on
// (a table, when the bar is a table's section header); a tap on a row chooses it,
// closes the list, makes its title the column's title and tells the delegate.
//
// Promises:
// - The data source is asked for the columns, the rows of a column and the title
//   of a row; the bar shows each column's first row title until a row of it is
//   chosen, then the chosen row's title. reloadData() asks again (choices whose
//   row no longer exists fall back to the first title).
// - One list is open at a time. A tap on the open column's title, or on the dimmed
//   backdrop under the list, closes it without choosing. Opening a column whose
//   list is empty does nothing.
// - Every choice is told, also choosing the row already chosen.
// - The list goes into the bar's superview, right under the bar and above every
//   other subview; the backdrop covers the rest of that superview's visible area,
//   so the content under it takes no taps while the list is open.
// - Data source and delegate are held weakly; the bar keeps itself alive while it
//   tells the delegate (which may reload or remove it).
#include <memory>
#include <string>
#include <vector>

#include "uikit/Button.h"
#include "uikit/Graphics.h"
#include "uikit/View.h"

class DropDownMenu;

struct DropDownIndexPath {
    long column = 0;
    long row = 0;
    bool operator==(const DropDownIndexPath& o) const { return column == o.column && row == o.row; }
};

class DropDownMenuDataSource {
public:
    virtual ~DropDownMenuDataSource() = default;
    virtual long numberOfColumnsInMenu(DropDownMenu&) { return 1; }
    virtual long numberOfRowsInColumn(DropDownMenu&, long column) = 0;
    virtual std::string titleForRowAtIndexPath(DropDownMenu&, DropDownIndexPath indexPath) = 0;
};

class DropDownMenuDelegate {
public:
    virtual ~DropDownMenuDelegate() = default;
    virtual void didSelectRowAtIndexPath(DropDownMenu&, DropDownIndexPath indexPath) {}
};

class DropDownMenu : public View {
public:
    // As wide as the screen, at the origin, `height` high.
    DropDownMenu(Point origin, double height);

    void setDataSource(const std::shared_ptr<DropDownMenuDataSource>& ds);
    std::shared_ptr<DropDownMenuDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<DropDownMenuDelegate>& d) { delegate_ = d; }
    std::shared_ptr<DropDownMenuDelegate> delegate() const { return delegate_.lock(); }
    void reloadData();

    // Look.
    Color textColor = Color::rgb(51, 51, 51);
    Color selectedTextColor = Color::rgb(255, 127, 0);
    Color separatorColor = Color::rgb(219, 219, 219);
    Font font = Font::system(14);
    double rowHeight = 38;

    // State.
    long numberOfColumns() const { return (long)columns_.size(); }
    std::string titleOfColumn(long column) const;
    long selectedRowInColumn(long column) const;  // -1 until a row is chosen
    std::shared_ptr<Button> columnButton(long column) const;
    bool isOpen() const { return openColumn_ >= 0; }
    long openColumn() const { return openColumn_; }
    // The open list (rows as buttons, in order) and its backdrop; null while closed.
    std::shared_ptr<View> listView() const { return list_; }
    std::shared_ptr<View> backdropView() const { return backdrop_; }

    // What a user's taps do.
    void tapColumn(long column);           // opens its list, or closes it when open
    void chooseRow(DropDownIndexPath ip);  // chooses as a tap on the row would (list open or not)
    void close();

    void layoutSubviews() override;
    std::string className() const override { return "DropDownMenu"; }
    std::string stateText() const override;

private:
    struct Column {
        std::shared_ptr<Button> button;
        long rows = 0;
        long selected = -1;
        std::string title;
    };
    void refreshTitle(long column);
    void open(long column);
    std::weak_ptr<DropDownMenuDataSource> dataSource_;
    std::weak_ptr<DropDownMenuDelegate> delegate_;
    std::vector<Column> columns_;
    long openColumn_ = -1;
    std::shared_ptr<View> list_;
    std::shared_ptr<View> backdrop_;
};
using DropDownMenuPtr = std::shared_ptr<DropDownMenu>;
