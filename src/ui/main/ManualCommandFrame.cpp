/*
 * Builds the box where an operator composes a command line, from picked entries or by typing, and
 * sends it to the core. CommandLists in the core owns the entries: its change signals refill the
 * combo boxes here, and a deletion goes back to it as a request. Picks stay pending in the four
 * lists until an arrow button merges them into the command box, whose text is the one source for
 * sending. Every edit of that text passes through commandTextChanged, which tidies the separators
 * and decides anew whether SEND is enabled. The SEND button, the Enter key and sendCommandText all
 * end in send().
 */
#include "ui/main/ManualCommandFrame.h"

#include "engine/CommandLists.h"
#include "engine/ManualSend.h"
#include "engine/service/SessionView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Opens a list that is not editable as a scrolling list, which keeps to its
// maximum of visible items, where the application style may open a menu as
// tall as the screen. A style sheet would do the same at many times the cost
// of building the window.
class ScrollingListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Zero tells the combo box not to use the menu-like popup, and setMaxVisibleItems has an
        // effect only then. Every other hint goes on to the application's style, so the lists
        // otherwise look like the rest of the window.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for all lists; it lives as long as the application.
QStyle* scrollingListStyle()
{
    // The application object owns the style and deletes it, which turns this QPointer null. A call
    // after that makes a new style instead of returning a dangling pointer. QComboBox::setStyle
    // takes no ownership, so the lists can share one.
    static QPointer<ScrollingListStyle> style;
    if (!style) {
        style = new ScrollingListStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// The list comes back without a parent; it gets one when layOut() puts it into the frame's layout.
QComboBox* pickList(const QString& name, const QString& accessible)
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    // The width follows the twelve characters set next, not the longest entry, so refilling a list
    // with long commands does not widen the frame.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    // A scrolling list of twenty: a chassis offers over a hundred switch commands.
    list->setStyle(scrollingListStyle());
    list->setMaxVisibleItems(20);
    return list;
}

QToolButton* toolButton(const QString& name, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setText(tip);
    return button;
}

// The style draws the arrow itself; a picture of an arrow would be read from
// three image files while the window is built.
QToolButton* arrowButton(const QString& name, const QString& tip)
{
    auto* button = toolButton(name, tip);
    button->setArrowType(Qt::DownArrow);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

// Falls back to the tip as visible text when the style has no such picture, so the button is never
// blank.
QToolButton* pictureButton(const QString& name, const QString& tip, QStyle::StandardPixmap picture, QStyle* style)
{
    auto* button = toolButton(name, tip);
    const QIcon icon = style->standardIcon(picture);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    return button;
}

QLabel* captionFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}

// The widgets must exist before layOut() places them and before a signal is connected to a handler
// that fills them. The change signals report only later changes, so each show function and
// refreshEnabling() is also called once here for what the core already holds.
ManualCommandFrame::ManualCommandFrame(SessionView core, QWidget* parent)
    : QGroupBox(tr("Manual Commands"), parent), core_(core)
{
    setObjectName(QStringLiteral("ManualCommandFrame"));
    buildLists();
    buildCommandRow();
    layOut();

    CommandLists& lists = core_.manual.lists;
    connect(&lists, &CommandLists::switchListsChanged, this, &ManualCommandFrame::showSwitchLists);
    connect(&lists, &CommandLists::systemQueriesChanged, this, &ManualCommandFrame::showSystemQueries);
    connect(&lists, &CommandLists::recentLinesChanged, this, &ManualCommandFrame::showRecentLines);
    connect(&core_.display, &DisplayState::connectionChanged, this, &ManualCommandFrame::refreshEnabling);
    showSwitchLists();
    showSystemQueries();
    showRecentLines();
    refreshEnabling();
}

ManualCommandFrame::~ManualCommandFrame()
{
    // The children die after this body, when the frame is only a QWidget any more; the focus
    // leaving the command box then still makes the lists emit (activated, editTextChanged).
    for (QComboBox* list : {switchCommands_, stateQueries_, counterQueries_, systemQueries_, commandBox_})
        list->disconnect(this);
}

void ManualCommandFrame::buildLists()
{
    switchCommands_ = pickList(QStringLiteral("ComboCommandsM"), tr("Switch Commands"));
    stateQueries_ = pickList(QStringLiteral("ComboStates"), tr("Switch State Queries"));
    counterQueries_ = pickList(QStringLiteral("ComboCounters"), tr("Switch Counters"));
    systemQueries_ = pickList(QStringLiteral("ComboAdditionalCommands"), tr("System Queries"));
    // activated comes only from a choice by the user, not from setCurrentIndex. That is why
    // choose() can reset the other lists, and the show functions can refill them, without starting
    // this handler again.
    for (QComboBox* list : {switchCommands_, stateQueries_, counterQueries_, systemQueries_})
        connect(list, &QComboBox::activated, this, [this, list] { choose(list); });

    addSwitchCommand_ = arrowButton(QStringLiteral("CommandButton2"), tr("Add to Command"));
    addSystemQuery_ = arrowButton(QStringLiteral("CommandButton3"), tr("Add to Command"));
    connect(addSwitchCommand_, &QToolButton::clicked, this, &ManualCommandFrame::addToCommand);
    connect(addSystemQuery_, &QToolButton::clicked, this, &ManualCommandFrame::addToCommand);

    // Entry of named attenuators: no source of names in this version, so the controls stay hidden.
    auto* pellanList = pickList(QStringLiteral("ComboPellan2"), tr("PELLAN-X"));
    auto* pellanText = new QLineEdit;
    pellanText->setObjectName(QStringLiteral("PellanText2"));
    pellanText->setAccessibleName(tr("PELLAN-dB"));
    // Caption and field alternate; layOut() depends on this order to put each caption above its
    // field.
    pellanEntry_ = {captionFor(QStringLiteral("PELLAN-X"), pellanList), pellanList,
                    captionFor(QStringLiteral("PELLAN-dB"), pellanText), pellanText};
    for (QWidget* control : pellanEntry_)
        control->hide();
}

void ManualCommandFrame::buildCommandRow()
{
    commandBox_ = new QComboBox;
    commandBox_->setObjectName(QStringLiteral("ComplexCommandCombo"));
    commandBox_->setAccessibleName(tr("Command"));
    commandBox_->setEditable(true);
    // Without this, Enter would add the typed line to the box itself, and its entries would differ
    // from the recent lines in CommandLists.
    commandBox_->setInsertPolicy(QComboBox::NoInsert);
    commandBox_->setCompleter(nullptr);  // a completion would change what the operator typed
    commandBox_->setMaxVisibleItems(CommandLists::MaxRecentLines);
    commandBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The open popup's view gets the keys, not the box, so Delete on a recent line can be caught
    // only with a filter on the view.
    commandBox_->view()->installEventFilter(this);
    connect(commandBox_, &QComboBox::editTextChanged, this, &ManualCommandFrame::commandTextChanged);
    connect(commandBox_, &QComboBox::activated, this, &ManualCommandFrame::refreshSendEnabled);
    commandBox_->installEventFilter(this);

    clearCommand_ =
        pictureButton(QStringLiteral("CommandButton1"), tr("Clear command"), QStyle::SP_LineEditClearButton, style());
    connect(clearCommand_, &QToolButton::clicked, commandBox_, &QComboBox::clearEditText);

    send_ = new QPushButton(QStringLiteral("SEND"));
    send_->setObjectName(QStringLiteral("CommandManSend"));
    send_->setAutoDefault(false);
    connect(send_, &QPushButton::clicked, this, &ManualCommandFrame::send);

    clearHistory_ =
        pictureButton(QStringLiteral("CommandClearHistory"), tr("Clear History"), QStyle::SP_TrashIcon, style());
    connect(clearHistory_, &QToolButton::clicked, &core_.history, &HistoryBox::clear);
}

void ManualCommandFrame::layOut()
{
    auto* lists = new QGridLayout;
    // Each list takes one grid column: caption in row 0, list and optional arrow button in row 1.
    // Equal stretch shares the width evenly among the four.
    const auto place = [lists](int column, const QString& caption, QComboBox* list, QToolButton* add) {
        lists->addWidget(captionFor(caption, list), 0, column);
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(list, 1);
        if (add)
            row->addWidget(add);
        lists->addLayout(row, 1, column);
        lists->setColumnStretch(column, 1);
    };
    place(0, QStringLiteral("Switch Commands:"), switchCommands_, addSwitchCommand_);
    place(1, QStringLiteral("Switch State Queries:"), stateQueries_, nullptr);
    place(2, QStringLiteral("Switch Counters:"), counterQueries_, nullptr);
    place(3, QStringLiteral("System Queries:"), systemQueries_, addSystemQuery_);
    // Fills the columns after the four lists from top to bottom: i = 0 and 1 give rows 0 and 1 of
    // column 4, i = 2 and 3 the same rows of column 5.
    for (int i = 0; i < pellanEntry_.size(); ++i)
        lists->addWidget(pellanEntry_.at(i), i % 2, 4 + i / 2);

    auto* command = new QHBoxLayout;
    command->addWidget(captionFor(QStringLiteral("Command"), commandBox_));
    command->addWidget(commandBox_, 1);
    command->addWidget(clearCommand_);
    command->addWidget(send_);
    command->addSpacing(12);
    command->addWidget(clearHistory_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(command);

    // setTabOrder needs both widgets in the same window, so this chain comes after the layouts
    // have made them children of the frame. Each call continues from the widget the one before
    // ended with; a new control has to be linked in at its place.
    setTabOrder(switchCommands_, addSwitchCommand_);
    setTabOrder(addSwitchCommand_, stateQueries_);
    setTabOrder(stateQueries_, counterQueries_);
    setTabOrder(counterQueries_, systemQueries_);
    setTabOrder(systemQueries_, addSystemQuery_);
    setTabOrder(addSystemQuery_, commandBox_);
    setTabOrder(commandBox_, clearCommand_);
    setTabOrder(clearCommand_, send_);
    setTabOrder(send_, clearHistory_);
}

void ManualCommandFrame::choose(QComboBox* chosen)
{
    // Only one choice is pending at a time.
    for (QComboBox* list : {switchCommands_, stateQueries_, counterQueries_, systemQueries_}) {
        if (list != chosen)
            list->setCurrentIndex(-1);
    }
}

// A list without a choice has index -1 and gives an empty text. Setting the new text runs
// commandTextChanged, so the combined line gets the same separator merging as a typed one.
void ManualCommandFrame::addToCommand()
{
    const PendingChoices choices{switchCommands_->currentText(), stateQueries_->currentText(),
                                 counterQueries_->currentText(), systemQueries_->currentText()};
    commandBox_->setEditText(AddToCommand(commandBox_->currentText(), choices));
}

// Rewrites the text in place while the operator types. Setting the merged text emits
// editTextChanged again; mergingSeparators_ makes that inner call stop after refreshing SEND, so
// the button is still judged by the final text.
void ManualCommandFrame::commandTextChanged(const QString& text)
{
    refreshSendEnabled();
    if (mergingSeparators_)
        return;
    const QString merged = MergeSeparators(text);
    if (merged == text)
        return;
    QLineEdit* edit = commandBox_->lineEdit();
    const int cursor = edit->cursorPosition();
    // setText moves the cursor to the end, so its place is worked out first by merging only the
    // part to its left. If that part shrinks from 6 characters to 5, one was removed and the
    // cursor goes from 6 to 5, staying behind the same character.
    const int removedBeforeCursor =
        static_cast<int>(text.left(cursor).size() - MergeSeparators(text.left(cursor)).size());
    mergingSeparators_ = true;
    edit->setText(merged);
    edit->setCursorPosition(qMax(0, cursor - removedBeforeCursor));
    mergingSeparators_ = false;
}

void ManualCommandFrame::refreshEnabling()
{
    const bool allowed = isSet(core_.login.ManualCommandsAllowed);
    for (QWidget* control : {static_cast<QWidget*>(switchCommands_), static_cast<QWidget*>(stateQueries_),
                             static_cast<QWidget*>(counterQueries_), static_cast<QWidget*>(systemQueries_),
                             static_cast<QWidget*>(commandBox_)})
        control->setEnabled(allowed);
    refreshSendEnabled();
}

void ManualCommandFrame::refreshSendEnabled()
{
    // Depends on the text as well as on the login and the core's state, so it is asked again on
    // each edit and not only when the connection changes.
    send_->setEnabled(isSet(core_.login.ManualCommandsAllowed) && !commandBox_->currentText().isEmpty()
                      && ManualSendPossible(core_));
}

void ManualCommandFrame::send()
{
    ManualSend(core_, commandBox_->currentText());
    commandBox_->setFocus();
    // The line sent stays, selected: typing starts a new line, Enter sends it again.
    commandBox_->lineEdit()->selectAll();
}

// Replaces whatever stands in the command box. Going through the box means the separators are
// merged before send() reads the text back.
void ManualCommandFrame::sendCommandText(const QString& text)
{
    commandBox_->setEditText(text);
    send();
}

void ManualCommandFrame::showSwitchLists()
{
    const CommandLists& lists = core_.manual.lists;
    const std::pair<QComboBox*, const QStringList*> shown[] = {{switchCommands_, &lists.switchCommands()},
                                                               {stateQueries_, &lists.stateQueries()},
                                                               {counterQueries_, &lists.counterQueries()}};
    // Filling an empty combo box makes its first entry current, which would look like a choice
    // nobody made; index -1 takes that back. A choice pending in these lists is lost on a refill.
    for (const auto& [list, items] : shown) {
        list->clear();
        list->addItems(*items);
        list->setCurrentIndex(-1);
    }
}

void ManualCommandFrame::showSystemQueries()
{
    // The list only grows, so the pending choice keeps its index.
    const int chosen = systemQueries_->currentIndex();
    // Clearing and refilling would leave entry 0 current, so the earlier index is set again: a
    // choice at 2 returns to 2, and -1 stays no choice.
    systemQueries_->clear();
    systemQueries_->addItems(core_.manual.lists.systemQueries());
    systemQueries_->setCurrentIndex(chosen);
}

void ManualCommandFrame::showRecentLines()
{
    QLineEdit* edit = commandBox_->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    {
        // Clearing and refilling change the edit text for a moment. With the box's signals
        // blocked, commandTextChanged does not see those steps, and since the operator's text is
        // put back before the block ends, SEND needs no refresh.
        const QSignalBlocker block(commandBox_);
        commandBox_->clear();
        commandBox_->addItems(core_.manual.lists.recentLines());
        commandBox_->setCurrentIndex(-1);
        // Must follow setCurrentIndex(-1), which empties the edit line. It also leaves the cursor
        // at the end, hence the cursor is restored afterwards.
        commandBox_->setEditText(text);
    }
    edit->setCursorPosition(cursor);
}

bool ManualCommandFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the command box sends the line, when SEND could. Taken here, before the
    // box hands the key on to its line edit, so that one key press sends once.
    if (watched == commandBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (send_->isEnabled())
                send();
            // The key is consumed even while SEND is disabled, so Enter then does nothing at all.
            return true;
        }
    }
    if (watched == commandBox_->view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        askToDeleteRecentLine();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

void ManualCommandFrame::askToDeleteRecentLine()
{
    // The text is copied before the popup closes and the question is asked. The deletion goes by
    // this text and not by a row, so it still means the same line if the list is refilled while
    // the question is open.
    const QString line = commandBox_->view()->currentIndex().data().toString();
    // An open popup holds the keyboard and mouse, so it is closed before the question appears.
    commandBox_->hidePopup();
    const PromptAnswer answer =
        core_.prompt.ask(QStringLiteral("Are you sure you want to delete \r\nthe selected line?"),
                         PromptIcon::Exclamation, PromptButtons::YesNo, QStringLiteral("Warning"));
    if (answer == PromptAnswer::Yes)
        core_.manual.lists.removeRecentLine(line);
}
