/*
 * A frame holding a filter field above a tab book of three lists, one for each of the document's
 * libraries. Each list item carries its record's position as item data. Choices reach the target
 * through Tell as a Choice: SEL_COMMAND for the current record, SEL_DELETED for the Delete key.
 * FillAll refills every list, and RecordEdited follows a single record put in, changed or taken
 * out. A record pinned in a library stays listed whatever the filter until FillAll or a new filter
 * drops the pin. MarkTabs puts " *" on modified libraries and shows the filtered count.
 */
#include "ui/LibraryBrowser.h"

#include <fxkeys.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Names.h"
#include "edit/Document.h"
#include "ui/PanelHost.h"

namespace moldrake {

// clang-format off
FXDEFMAP(LibraryBrowser) LibraryBrowserMap[] = {
    FXMAPFUNC(SEL_CHANGED, LibraryBrowser::ID_FILTER, LibraryBrowser::onFilter),
    FXMAPFUNC(SEL_COMMAND, LibraryBrowser::ID_FILTER, LibraryBrowser::onFilter),
    FXMAPFUNC(SEL_KEYPRESS, LibraryBrowser::ID_FILTER, LibraryBrowser::onFilterKey),
    FXMAPFUNC(SEL_COMMAND, LibraryBrowser::ID_TABBOOK, LibraryBrowser::onTab),
    FXMAPFUNCS(SEL_COMMAND, LibraryBrowser::ID_LIST_DOWNTOWN, LibraryBrowser::ID_LIST_MOTHS2, LibraryBrowser::onList),
    // A list offers its key presses to its target first: letters are the type-ahead.
    FXMAPFUNCS(SEL_KEYPRESS, LibraryBrowser::ID_LIST_DOWNTOWN, LibraryBrowser::ID_LIST_MOTHS2, LibraryBrowser::onListKey),
};
// clang-format on

FXIMPLEMENT(LibraryBrowser, FXVerticalFrame, LibraryBrowserMap, ARRAYNUMBER(LibraryBrowserMap))

namespace {

// The records a library really holds (the count and the array agree in a parsed library).
int RecordCount(const MatLibrary& library) {
    // Bounding by both values keeps indexing inside Records when the two disagree: NumRecords 5
    // with 3 records in the array gives 3.
    return int(std::min<size_t>(library.NumRecords, library.Records.size()));
}

}  // namespace

// Only a pointer to the document is kept, so the document must outlive the browser. Choices go to
// the target, sent with the selector given here.
LibraryBrowser::LibraryBrowser(FXComposite* parent, const Document& doc, FXObject* target, FXSelector selector)
    : FXVerticalFrame(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0), doc_(&doc) {
    setTarget(target);
    setSelector(selector);
    // The filter over the three libraries, above their tabs.
    auto* filterLine = new FXHorizontalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 0, 0);
    new FXLabel(filterLine, "Filter:", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
    filter_ = new FXTextField(filterLine, 12, this, ID_FILTER, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_CENTER_Y);
    filter_->setTipText("Show only the materials whose name or SPR file holds this text, in all three libraries "
                        "(Escape shows them all)");
    filterCount_ = new FXLabel(filterLine, "", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
    // Each FXTabItem is followed by its page frame, so the book's children alternate between tab
    // and page, which LibraryTab relies on.
    book_ = new FXTabBook(this, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);
    for (int i = 0; i < 3; ++i) {
        new FXTabItem(book_, LibraryFileName(i));
        pages_[i] = new FXVerticalFrame(book_, FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);
        // The list ids run on from ID_LIST_DOWNTOWN, so onList recovers the library by
        // subtraction, and the message map's ranges cover all three.
        lists_[i] = new FXList(pages_[i], this, FXSelector(ID_LIST_DOWNTOWN + i), LIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
        lists_[i]->setNumVisible(10);  // at least; the list fills the page's height
    }
}

FXTabItem* LibraryBrowser::LibraryTab(int library) const {
    // Children alternate between tab and page, so library i's tab is child 2i: library 1 is child
    // 2.
    return dynamic_cast<FXTabItem*>(book_->childAtIndex(2 * library));
}

void LibraryBrowser::Tell(FXuint type, Choice choice) {
    // With no target nothing is told. The choice is passed by address and is valid only during the
    // call.
    if (getTarget()) getTarget()->tryHandle(this, FXSEL(type, getSelector()), &choice);
}

void LibraryBrowser::TellCurrent(bool clear) {
    Choice choice;
    // Library and position -1 tell the target that no record is chosen; `clear` says whether the
    // editor should be emptied.
    if (!CurrentRecord(choice.Library, choice.Position)) choice = Choice{-1, -1, clear};
    Tell(SEL_COMMAND, choice);
}

bool LibraryBrowser::CurrentRecord(int& library, int& position) const {
    library = book_->getCurrent();
    if (library < 0 || library > 2) return false;
    position = RecordOfItem(library, lists_[library]->getCurrentItem());
    // The item data could name a position the library no longer holds, so the position is checked
    // against the real record count.
    return position >= 0 && position < RecordCount(doc_->Library(library));
}

int LibraryBrowser::RecordOfItem(int library, int item) const {
    if (library < 0 || library > 2 || item < 0 || item >= lists_[library]->getNumItems()) return -1;
    return int(FXival(lists_[library]->getItemData(item)));
}

int LibraryBrowser::ItemOfRecord(int library, int position) const {
    if (library < 0 || library > 2) return -1;
    for (int item = 0; item < lists_[library]->getNumItems(); ++item)
        if (RecordOfItem(library, item) == position) return item;
    return -1;
}

void LibraryBrowser::FillAll() {
    // A full fill drops every pin, so only the records the filter matches are listed.
    for (int& pinned : pinned_) pinned = -1;
    for (int i = 0; i < 3; ++i) FillList(i, 0);
    // The editor shows the record a store would write to: the current tab's current record.
    TellCurrent(false);
    MarkTabs();
}

void LibraryBrowser::FillList(int library, int current) {
    FXList* list = lists_[library];
    const MatLibrary& lib = doc_->Library(library);
    list->clearItems();
    // binary_search and lower_bound below need `shown` in ascending order.
    std::vector<int> shown = lib.MatchingRecords(filter_->getText().text());
    const int pinned = pinned_[library];
    // The pinned record goes in at its sorted place: shown {2,7} with pinned 5 becomes {2,5,7}.
    if (pinned >= 0 && pinned < RecordCount(lib) && !std::binary_search(shown.begin(), shown.end(), pinned))
        shown.insert(std::lower_bound(shown.begin(), shown.end(), pinned), pinned);
    for (int r : shown) list->appendItem(lib.Records[size_t(r)].NameText().c_str(), nullptr, (void*)(FXival)r);
    if (!shown.empty()) {
        // The current item is the first listed record at or after `current`, or the last item when
        // every record is before it. With shown {2,5,7}, current 3 gives item 1 (record 5), and
        // current 6 or 9 gives item 2.
        const int item = std::min(int(std::lower_bound(shown.begin(), shown.end(), current) - shown.begin()),
                                  int(shown.size()) - 1);
        list->setCurrentItem(item);
        list->selectItem(item);
        list->makeItemVisible(item);
    }
    MarkTabs();
}

void LibraryBrowser::RecordEdited(int library, int position, bool changed, bool removed) {
    if (library < 0 || library > 2) return;
    // The record stays listed whatever the filter (a record taken out leaves none).
    pinned_[library] = removed ? -1 : position;
    FXList* list = lists_[library];
    const int item = ItemOfRecord(library, position);
    // A record the filter had hidden gets no item yet, so the refill lists it now through its pin.
    if (!changed || item < 0) {
        // Put in or taken out (or not listed): the list again, the record put in (or the one that
        // followed the record taken out) current.
        FillList(library, position);
    } else {
        // The record's item shows its name and becomes current.
        list->setItemText(item, doc_->Library(library).Records[size_t(position)].NameText().c_str());
        list->setCurrentItem(item);
        // Any other selection is dropped, so the edited record's item is the only one selected.
        list->killSelection();
        list->selectItem(item);
        list->makeItemVisible(item);
    }
    // The editor shows it when its tab is current.
    if (book_->getCurrent() == library) TellCurrent(true);
}

void LibraryBrowser::MarkTabs() {
    int listed = 0, records = 0;
    for (int i = 0; i < 3; ++i) {
        LibraryTab(i)->setText((std::string(LibraryFileName(i)) + (doc_->IsModified(i) ? " *" : "")).c_str());
        listed += lists_[i]->getNumItems();
        records += RecordCount(doc_->Library(i));
    }
    // A filter of only blanks counts as no filter, and the count line then stays empty.
    const bool filtering = !TrimName(filter_->getText().text()).empty();
    filterCount_->setText(filtering ? FormatText("%d of %d materials", listed, records) : FXString());
}

void LibraryBrowser::ApplyFilter() {
    // Every pin is dropped, and each list keeps its current record, or the next listed one, under
    // the new filter.
    for (int& pinned : pinned_) pinned = -1;
    for (int i = 0; i < 3; ++i) {
        const int current = RecordOfItem(i, lists_[i]->getCurrentItem());
        FillList(i, current < 0 ? 0 : current);
    }
    const int library = book_->getCurrent();
    // When the front tab lists nothing, the first tab that lists something comes to the front; if
    // every list is empty, the front tab stays.
    if (library >= 0 && library < 3 && lists_[library]->getNumItems() == 0) {
        for (int i = 0; i < 3; ++i) {
            if (lists_[i]->getNumItems() == 0) continue;
            book_->setCurrent(i);
            break;
        }
    }
    TellCurrent(true);  // nothing shown when no record matches in front
}

long LibraryBrowser::onFilter(FXObject*, FXSelector, void*) {
    ApplyFilter();
    return 1;
}

long LibraryBrowser::onFilterKey(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    // Returning 0 leaves the key to the text field's own handling, both for keys other than Escape
    // and for Escape in an empty field.
    if (!event || event->code != KEY_Escape || filter_->getText().empty()) return 0;
    filter_->setText("");
    ApplyFilter();
    return 1;
}

long LibraryBrowser::onTab(FXObject*, FXSelector, void*) {
    // An empty library leaves the editor as it is; one whose records the filter hides clears it.
    const int library = book_->getCurrent();
    // The editor is cleared only when the library has records but the filter hides all of them.
    TellCurrent(library >= 0 && library < 3 && lists_[library]->getNumItems() == 0 &&
                RecordCount(doc_->Library(library)) > 0);
    return 1;
}

long LibraryBrowser::onList(FXObject*, FXSelector sel, void*) {
    const int library = int(FXSELID(sel)) - ID_LIST_DOWNTOWN;
    if (library < 0 || library > 2) return 1;
    FXList* list = lists_[library];
    const int item = list->getCurrentItem();
    // An empty list has no current item, so nothing is told.
    if (item < 0) return 1;
    list->selectItem(item);
    Tell(SEL_COMMAND, Choice{library, RecordOfItem(library, item), false});
    return 1;
}

long LibraryBrowser::onListKey(FXObject* sender, FXSelector, void* ptr) {
    auto* list = dynamic_cast<FXList*>(sender);
    const auto* event = static_cast<const FXEvent*>(ptr);
    // Keys pressed with Control, Alt or Meta return 0 and go on to the list's own handling.
    if (!list || !event || (event->state & (CONTROLMASK | ALTMASK | METAMASK))) return 0;
    if (event->code == KEY_Delete || event->code == KEY_KP_Delete) {
        // The target gets SEL_DELETED with a default Choice, not with the current record's
        // position.
        Tell(SEL_DELETED, Choice());
        return 1;
    }
    // Returning 0 for a key the type-ahead does not take lets the list handle it itself.
    return typeAhead_.Key(list, *event) ? 1 : 0;
}

}  // namespace moldrake
