#pragma once
// PickerView: the spinning-wheel chooser. Columns ("components") of rows, each
// row a title; one row of every column is selected. Pages mostly use it as a
// text field's inputView, where it stands in for the keyboard while the field is
// being edited (the field puts it at the bottom of the window).
//
// What it promises:
// - Counts come from the data source, titles from the delegate, both held
//   weakly. They are asked on reloadAllComponents() / reloadComponent() and when
//   the picker enters a window (so a picker shown as an input view shows the
//   rows of the moment).
// - selectRow() in code selects without telling the delegate, as on the phone;
//   pickRow() is a person turning the wheel to a row: it selects it and tells
//   the delegate's didSelectRow. A column with no rows has no selection (-1).
// - Every row is a view showing its title; a tap on it is pickRow().
#include <memory>
#include <string>
#include <vector>

#include "View.h"

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView&) = 0;
    virtual long numberOfRowsInComponent(PickerView&, long component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView&, long row, long component) { return ""; }
    virtual void didSelectRow(PickerView&, long row, long component) {}
};

class PickerView : public View {
public:
    static constexpr double kDefaultHeight = 216;
    static constexpr double kRowHeight = 32;

    PickerView();
    explicit PickerView(Rect frame);

    void setDataSource(const std::shared_ptr<PickerViewDataSource>& ds) { dataSource_ = ds; }
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<PickerViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    bool showsSelectionIndicator = false;

    long numberOfComponents() const { return (long)columns_.size(); }
    long numberOfRowsInComponent(long component) const;
    // The title shown on a row ("" outside the rows).
    std::string titleOfRow(long row, long component) const;

    void reloadAllComponents();
    void reloadComponent(long component);

    long selectedRowInComponent(long component) const;
    void selectRow(long row, long component, bool animated = false);
    // A person's choice; false when the row does not exist.
    bool pickRow(long row, long component);

    std::string className() const override { return "PickerView"; }
    std::string stateText() const override;

protected:
    void didMoveToWindow() override;

private:
    struct Column {
        std::vector<std::string> titles;
        long selected = -1;
    };
    void loadColumn(long component);
    void rebuildRows();
    std::vector<Column> columns_;
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
};
using PickerViewPtr = std::shared_ptr<PickerView>;
