#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QTreeView;

// The row-by-row search of the list windows: ListSearching() keeps the state of the current
// search cycle and the last search's parameters between searches; the list windows restart
// the cycle when their rows or their selected row change. Also the guard the list windows call
// before they add a record.

// What the search card asks for, kept for "find next".
struct SearchParameters {
    QString text;         // a wildcard pattern ("*", "?", "#", "[...]")
    int fieldId = 0;      // the searchable field (nametable.IDNT) whose column is searched
    int direction = 0;    // 0 forward, 1 backward
    int allSections = 0;  // 1: every section of a sectioned list
    int wholeValue = 0;   // 1: the whole column value must fit, otherwise any part of it
};

class ListSearch {
public:
    // Where the current cycle stands; rows are 1-based.
    struct Cycle {
        int position = 0;         // row at which the next search starts
        int startPosition = 0;    // row at which the cycle started
        bool wrapped = false;     // the cycle ran past the end of the list (or its first section)
        int foundCount = 0;       // rows found in the cycle
        int sectionsVisited = 0;  // section changes of an all-sections cycle; -1 after a reset
        bool rememberSection = false;  // the next all-sections search records its start section
        int startSection = 0;          // section at which the all-sections cycle started
    };

    // A new cycle starts at `row`.
    void startAt(int row);
    // A new cycle starts at the row where the last cycle started (a list window's selected row
    // may have moved it there: setStartRow).
    void restart() { startAt(cycle_.startPosition); }
    // The row a list window selected becomes where the next cycle starts.
    void setStartRow(int row) { cycle_.startPosition = row; }
    // The search card's parameters changed: a new cycle starts where the last search stopped
    // and an all-sections search records its start section anew.
    void restartHere();

    // Selects the next row of `list` that fits `parameters`, walking the list cyclically. With
    // allSections 1 in a sectioned list (mode SavedRefKind), the search moves on through the
    // sections of `sectionCombo`, whose change makes the window refill its list. When a cycle
    // comes back to where it began, a message says so, the cycle is reset and the search card
    // is shown again. The parameters are kept for findNext.
    void find(QTreeView* list, QComboBox* sectionCombo, const SearchParameters& parameters);
    // Searches `window` again with the last parameters, when it is the window searched last.
    void findNext(QWidget* window);
    // The window the next findNext searches.
    void setWindow(QWidget* window) { window_ = window; }

    // True while the search itself moves a window's section combo: the window then refills
    // its list without restarting the cycle.
    bool changingSection() const { return changingSection_; }
    // The search of a newly shown main window moves no section.
    void stopChangingSection() { changingSection_ = false; }

    // The search card's parameters, kept for findNext.
    void setParameters(const SearchParameters& parameters) { parameters_ = parameters; }
    const SearchParameters& parameters() const { return parameters_; }
    Cycle& cycle() { return cycle_; }

private:
    class Scan;
    void finishCycle(const QString& message);
    int scan(const Scan& list, bool* found);
    void singleList(const Scan& list);
    void changeSection(const Scan& list, QComboBox* sections);
    void allSections(const Scan& list, QComboBox* sections);

    Cycle cycle_;
    bool changingSection_ = false;
    SearchParameters parameters_;
    QPointer<QWidget> window_;
};

// The one list search of the program, shared by the list windows and the search card.
ListSearch& ListSearching();

// Whether the list of `mode` shows one section at a time.
bool IsSectionedMode(int mode);

// How the search card is shown again (created when it is not loaded) at the end of a cycle;
// registered by the search card's owner.
void SetSearchCardOpener(std::function<void()> open);

// Closes the search card when it is loaded. The editors that open a card of their own call
// it first, so no search keeps walking a list under them; other cards are modal and cannot
// be open then.
void CloseSearchCard();

// Whether a record may be added in the window of `mode`: every reference a new record of that
// kind needs holds rows. Otherwise the user is offered to open the first empty reference, and
// the answer is false.
bool RequireReferenceFilled(int mode);
