// The listing of the "Archives" page: every entry of both archives and every loose file that
// shadows one (edit/ArchiveListing.h), through a filter, in four columns (name, type, size, where
// from). It tells its target of a new selection (SEL_COMMAND) and of a double click
// (SEL_DOUBLECLICKED), with its own selector.
#pragma once

#include <fx.h>

#include <string>
#include <vector>

#include "edit/ArchiveListing.h"

namespace moldrake {

class Document;

class ArchiveList : public FXVerticalFrame {
    FXDECLARE(ArchiveList)

public:
    enum { ID_LIST = FXVerticalFrame::ID_LAST, ID_LAST };

    ArchiveList(FXComposite* parent, FXObject* target, FXSelector selector, FXuint options);

    // Reads the listing of `doc` again and shows the rows that match `filter`; the row selected
    // before stays selected while it is there. Tells the target either way.
    void Refill(const Document& doc, const std::string& filter);
    // The rows the list shows, in its order.
    const std::vector<ListingRow>& ShownRows() const { return shown_; }
    // The selected row; null when none.
    const ListingRow* Selected() const;
    // Selects item `index` as a click would (the target told).
    void SelectItem(int index);
    FXIconList* List() const { return list_; }

    long onList(FXObject*, FXSelector, void*);
    long onDoubleClick(FXObject*, FXSelector, void*);

protected:
    ArchiveList() {}

private:
    void Tell(FXuint type);

    FXIconList* list_ = nullptr;
    std::vector<ListingRow> shown_;
};

}  // namespace moldrake
