/*
 * Shows archive listing rows in a detailed list with Name, Type, Size and From columns, and passes
 * selection changes and double-clicks on to its target under its own selector. shown_ holds the
 * rows on display, and each item's data is its index into shown_, which Selected uses to find the
 * row. Refill rebuilds both from the document and the filter, and keeps the selection by the row's
 * name and archive.
 */
#include "ui/ArchiveList.h"

#include "edit/ArchivePreview.h"
#include "edit/Document.h"

namespace moldrake {

// clang-format off
FXDEFMAP(ArchiveList) ArchiveListMap[] = {
    FXMAPFUNC(SEL_CHANGED, ArchiveList::ID_LIST, ArchiveList::onList),
    FXMAPFUNC(SEL_COMMAND, ArchiveList::ID_LIST, ArchiveList::onList),
    FXMAPFUNC(SEL_DOUBLECLICKED, ArchiveList::ID_LIST, ArchiveList::onDoubleClick),
};
// clang-format on

FXIMPLEMENT(ArchiveList, FXVerticalFrame, ArchiveListMap, ARRAYNUMBER(ArchiveListMap))

ArchiveList::ArchiveList(FXComposite* parent, FXObject* target, FXSelector selector, FXuint options)
    : FXVerticalFrame(parent, options, 0, 0, 0, 0, 0, 0, 0, 0) {
    setTarget(target);
    setSelector(selector);
    list_ = new FXIconList(this, this, ID_LIST, ICONLIST_DETAILED | ICONLIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    list_->appendHeader("Name", nullptr, 125);
    list_->appendHeader("Type", nullptr, 95);
    list_->appendHeader("Size", nullptr, 60);
    list_->appendHeader("From", nullptr, 290);
}

const ListingRow* ArchiveList::Selected() const {
    const int index = list_->getCurrentItem();
    // A current item counts only while it is also selected, since killSelection leaves a current
    // item behind.
    if (index < 0 || index >= list_->getNumItems() || !list_->isItemSelected(index)) return nullptr;
    const size_t row = size_t(reinterpret_cast<FXival>(list_->getItemData(index)));
    return row < shown_.size() ? &shown_[row] : nullptr;
}

void ArchiveList::Refill(const Document& doc, const std::string& filter) {
    // The selection is kept by what it is, not by its place.
    const ListingRow* before = Selected();
    // Name and archive are copied out before shown_ is cleared, because before points into it.
    const std::string name = before ? before->Name : std::string();
    const int archive = before ? before->Archive : -2;

    shown_.clear();
    for (ListingRow& row : ListArchives(doc))
        if (RowMatches(row, filter)) shown_.push_back(std::move(row));
    list_->clearItems();
    int select = -1;
    for (size_t i = 0; i < shown_.size(); ++i) {
        const ListingRow& row = shown_[i];
        const std::string text = row.Name + "\t" + row.Type + "\t" + ByteCountText(row.Size) + "\t" + FromText(row);
        list_->appendItem(text.c_str(), nullptr, nullptr, reinterpret_cast<void*>(FXival(i)));
        // The first row with the same name and archive becomes the selection.
        if (select < 0 && row.Name == name && row.Archive == archive) select = int(i);
    }
    if (select >= 0) {
        list_->setCurrentItem(select);
        list_->selectItem(select);
        list_->makeItemVisible(select);
    } else {
        list_->killSelection();
    }
    // The target is told even when the selection did not change.
    Tell(SEL_COMMAND);
}

void ArchiveList::SelectItem(int index) {
    if (index < 0 || index >= list_->getNumItems()) return;
    list_->setCurrentItem(index);
    // Clearing the selection first leaves exactly one item selected.
    list_->killSelection();
    list_->selectItem(index);
    list_->makeItemVisible(index);
    Tell(SEL_COMMAND);
}

void ArchiveList::Tell(FXuint type) {
    if (getTarget()) getTarget()->tryHandle(this, FXSEL(type, getSelector()), nullptr);
}

long ArchiveList::onList(FXObject*, FXSelector, void*) {
    Tell(SEL_COMMAND);
    return 1;
}

long ArchiveList::onDoubleClick(FXObject*, FXSelector, void*) {
    Tell(SEL_DOUBLECLICKED);
    return 1;
}

}  // namespace moldrake
