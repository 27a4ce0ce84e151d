// The libraries' side of the "&Materials" page: a filter over the three libraries, and an inner
// tab book with one tab per library (DOWNTOWN.MAT, MOTHS.MAT, MOTHS2.MAT) holding the list of its
// records' names; below each list, the page puts the library's buttons (LibraryPage).
//
// The current library is the one whose tab is current; its current record is the record of the
// current item of that tab's list. The lists show the records' names in record order: all of them,
// or while the filter holds a text, the records whose name or SPR file holds it (and the record an
// edit last put in or changed, pinned, so that what is being edited stays in view until the filter
// changes). Each item's data is its record's position. Letters typed in a list move to the next
// record whose name starts with them (ListTypeAhead).
//
// The browser tells its target (its own selector) what the editor is to show when the current
// record may have changed: SEL_COMMAND with a LibraryBrowser::Choice; and SEL_DELETED for the
// Delete key in a list.
#pragma once

#include <fx.h>

#include "ui/ListTypeAhead.h"

namespace moldrake {

class Document;

class LibraryBrowser : public FXVerticalFrame {
    FXDECLARE(LibraryBrowser)

public:
    enum {
        ID_FILTER = FXVerticalFrame::ID_LAST,
        ID_TABBOOK,
        ID_LIST_DOWNTOWN,  // the three lists, in library order
        ID_LIST_MOTHS,
        ID_LIST_MOTHS2,
        ID_LAST
    };

    // What the editor is to show: the record at `Position` of `Library`; with none (-1), nothing
    // new, or an empty editor when `Clear`.
    struct Choice {
        int Library = -1;
        int Position = -1;
        bool Clear = false;
    };

    LibraryBrowser(FXComposite* parent, const Document& doc, FXObject* target, FXSelector selector);

    FXTabBook* TabBook() const { return book_; }
    // The inner tab of a library: 0 DOWNTOWN.MAT, 1 MOTHS.MAT, 2 MOTHS2.MAT.
    FXTabItem* LibraryTab(int library) const;
    // The frame under a library's tab, below its list.
    FXComposite* LibraryPage(int library) const { return pages_[library]; }
    FXList* List(int library) const { return lists_[library]; }
    FXTextField* FilterField() const { return filter_; }
    FXLabel* FilterCount() const { return filterCount_; }

    // The library in front and its current record; false when there is none.
    bool CurrentRecord(int& library, int& position) const;
    // The position in its library of the record an item shows; -1 when there is no such item.
    // The item that shows a record; -1 when the filter hides it.
    int RecordOfItem(int library, int item) const;
    int ItemOfRecord(int library, int position) const;

    // Every list filled again (the pins dropped), each with its first record current; the target
    // told.
    void FillAll();
    // An edit put in (`put`), changed or took out (`removed`) the library's record `position`: the
    // record is pinned and becomes current (or, taken out, the one that followed it).
    void RecordEdited(int library, int position, bool put, bool removed);
    // " *" on the tab of each library with unsaved edits; the filter's count of records listed.
    void MarkTabs();

    long onFilter(FXObject*, FXSelector, void*);
    long onFilterKey(FXObject*, FXSelector, void*);
    long onTab(FXObject*, FXSelector, void*);
    long onList(FXObject*, FXSelector, void*);
    long onListKey(FXObject*, FXSelector, void*);

protected:
    LibraryBrowser() {}

private:
    // The list filled again with the records the filter lets through; the item of record
    // `current` becomes current, or when it is not listed the first listed record after it (the
    // last one when none follows).
    void FillList(int library, int current);
    // The lists filled again after the filter changed, each keeping its current record if it
    // matches; the library in front is the first with matches when it has none.
    void ApplyFilter();
    void Tell(FXuint type, Choice choice);
    // The current record, or when there is none an empty editor (`clear`) or nothing new.
    void TellCurrent(bool clear);

    const Document* doc_ = nullptr;
    FXTextField* filter_ = nullptr;
    FXLabel* filterCount_ = nullptr;
    FXTabBook* book_ = nullptr;
    FXList* lists_[3] = {};
    FXComposite* pages_[3] = {};
    int pinned_[3] = {-1, -1, -1};  // per library: the record an edit made current, listed whatever the filter
    ListTypeAhead typeAhead_;
};

}  // namespace moldrake
