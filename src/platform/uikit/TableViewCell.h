#pragma once
// TableViewCell: one row of a TableView.
//
// A cell holds a content view that fills it (less the accessory's room); pages put
// their own subviews into contentView(). The standard parts — textLabel(),
// detailTextLabel() and imageView() — are made on first access, placed in the
// content view, and laid out by the cell's style in layoutSubviews():
//   Default   image, text                       (no detail label: null)
//   Value1    image, text on the left, detail right-aligned on the right
//   Value2    text (small, right-aligned) in a fixed left column, detail after it
//   Subtitle  image, text with the detail below it
//
// Cells are reused: the table hands a cell that left the screen to the next row
// that asks for its reuse identifier, after prepareForReuse(). The base
// prepareForReuse() keeps everything the previous row put in (texts, colours,
// subviews), as the phone does; a page that wants a clean row resets it itself.
//
// Subclasses: a class made from an interface file builds its views in
// loadFromNib(); a class built in code builds them in didMake() after calling
// TableViewCell::didMake() (constructors cannot add subviews). Subclasses that
// override layoutSubviews() or setSelected() call the base first.
#include <memory>
#include <string>

#include "ImageView.h"
#include "Label.h"
#include "ListCells.h"
#include "View.h"

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

class TableView;

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = "");
    void didMake() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseMark_.identifier; }

    // Where a cell's own subviews go. Made on first access if a subclass skipped didMake().
    std::shared_ptr<View> contentView();
    // The standard parts, made on first access. detailTextLabel() is null in the Default style.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    // Accessory: a custom view wins over the standard type.
    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;

    bool selected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool highlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Behind the content; the selected one shows while the cell is selected or
    // highlighted (unless the selection style is None).
    std::shared_ptr<View> backgroundView() const { return backgrounds_.background; }
    void setBackgroundView(std::shared_ptr<View> v);
    std::shared_ptr<View> selectedBackgroundView() const { return backgrounds_.selected; }
    void setSelectedBackgroundView(std::shared_ptr<View> v);

    // Called by the table before a reused cell goes to its next row.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    std::string className() const override;
    std::string stateText() const override;
    // A user's tap on the row: the table selects it.
    bool handleTouch() override;  // selects its row

    // The table this cell is in, if any.
    std::shared_ptr<TableView> tableView() const;

    // Room the accessory takes on the right of the content view.
    double accessoryWidth() const;

private:
    friend class TableView;
    template <typename>
    friend class ReuseQueues;
    void refreshSelectedBackground();
    void layoutParts();

    TableViewCellStyle style_;
    ReuseMark reuseMark_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    CellBackgrounds backgrounds_;
    bool selected_ = false;
    bool highlighted_ = false;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

const char* describe(TableViewCellAccessoryType type);
