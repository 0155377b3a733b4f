#pragma once

#include <functional>
#include <string>

class ListSkinItem;

/// What the wardrobe asks of the scrolling list that shows its grid rows: the scene gives
/// the popup one, backed by the interface's list view. Rows are made by the list from its
/// templates and may be reused for another index as they scroll.
class SkinListView {
public:
    /// Fills row `index` of the list, or returns nullptr for no row.
    using RowSource = std::function<ListSkinItem*(SkinListView& listView, int index)>;

    virtual ~SkinListView() = default;
    /// Starts showing rowCount rows from the top, each filled by source when it comes into view.
    virtual void InitListView(int rowCount, RowSource source) = 0;
    /// Changes the number of rows; the scroll position stays unless resetPosition.
    virtual void SetListItemCount(int rowCount, bool resetPosition) = 0;
    /// Fills every row on screen again.
    virtual void RefreshAllShownItem() = 0;
    /// A row for the index being filled, made from (or reused of) the template of that name.
    virtual ListSkinItem* NewListViewItem(const std::string& templateName) = 0;
};
