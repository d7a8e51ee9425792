#pragma once
// TMemform, the one window: the calendar view and the memo view over one client area, the caption
// clock, the work that crosses subsystems (memo-view entry, day selection, notebook click, the
// reminder's title label) and the start-up and shut-down sequences.

#include "app/store_content.h"
#include "dates/date_texts.h"
#include "widgets/fold_form.h"

#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class AppContext;
class CalendarView;
class MemoEdit;
class MemoView;
class SpeedButton;
struct JournalBase;
struct JournalSegment;
struct LeftJournal;
enum class StoreFile;

class TMemform : public FoldForm {
    Q_OBJECT
public:
    // Builds the calendar view, then runs FormCreate, which reads the store into plain values; the memo
    // view is built once the window has been painted, or before that when something needs it.
    explicit TMemform(AppContext &ctx);

    // The memo view with its pages, built now if it is not yet, holding what the start-up read.
    MemoView &memoView();

    // The shut-down sequence: writes the store. The program entry calls it once the loop has ended.
    // False when some text is now nowhere: not in its file, nor in a copy, nor in the journal.
    bool FormDestroy();
    // After such a shut-down: the window is back, and says why, so the user can make room and end again.
    void reopenUnsaved();
    // Takes the window off the screen once the loop has ended, before the shut-down.
    void closeForGood();

    bool memoViewShown() const;

signals:
    // Exit, Escape or closing the window: the program is to leave its input loop.
    void endRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void viewerClick();
    void closerClick();
    void exiterClick();
    void clockTimer();
    void tabClick();
    void FormResize();
    void mwfDaySelect();
    void GradClick();

    void connectHandlers();
    void buildMemoView();
    void connectMemoView();
    void showContent(const StoreContent &content);
    void enterMemoView(); // memo-view entry, steps 1 to 3
    void showMemoView(bool shown);
    void focusView(); // to the page's memo, or the first control that takes the focus
    void setClockInterval(int milliseconds);
    void writeClockCaption();
    SpeedButton *buttonMarked(QChar letter) const; // the one on show and enabled; none if no such
    void applyTextSize(int points);
    void readyHiddenPages();
    // The store's content as the shut-down would write it: as read, until the memo view holds it.
    StoreContent content() const;

    // The journal: taking up what a run that did not end normally left, and recording this run's changes.
    void recoverJournal();
    void recordChanges();
    JournalBase baseOf(StoreFile file) const;
    bool takeUp(StoreFile file, const JournalSegment &segment);
    QString keepJournalAside(const LeftJournal &left, const QList<StoreFile> &lost) const;
    std::optional<QString> knownBaseText(const JournalBase &base) const;
    static bool isList(StoreFile file); // the phrase and times lists

    // Files the start-up did not read: its error names them, and what changed in their pages is kept
    // beside the store at the end (form_unread.cpp).
    std::function<void()> namingFilesNotLoaded(std::function<void()> steps) const;
    void rememberUnreadTexts();
    bool keepUnsaved(StoreFile file); // false when that failed (and was reported)
    // A store file's content as the shut-down writes it, lines ended by '\n'.
    QString storeText(StoreFile file) const;
    QString settingsText() const;

    AppContext &ctx_;
    CalendarView *facade;
    MemoView *memoView_ = nullptr;        // "Mountpanel"; through memoView(), as it may not be built yet
    std::optional<StoreContent> content_; // what the start-up read, until the memo view is built
    QTimer *captionTimer_;                // "clock", which ticks the caption's time; the time itself is ctx_.clock
    std::array<std::optional<QString>, 6> unreadTexts_; // as they stood when the start-up ended, or were last kept
    DayNames daynames_;
    QString datestamp_;
    QString savedCaption_;
    DateValue selectedDate_ = 0;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    bool closingForGood_ = false;
};
