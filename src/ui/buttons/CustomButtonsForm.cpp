/*
 * Lets the operator edit a working copy of the custom buttons, held by a ButtonEditorSession, and
 * draws that copy on two tabs of button faces and a group of edit boxes. Typing goes from a box to
 * the session, and the face or tab is then redrawn from what was accepted. Loading and saving are
 * handed to the session with a path from the injected dialogs, and the session's signals bring the
 * window up to date. The constructor has to build the widgets first, then chain and connect them,
 * and fill them last, since each step uses what the one before made.
 */
#include "ui/buttons/CustomButtonsForm.h"

#include "engine/buttons/ButtonEditorSession.h"
#include "engine/service/SessionView.h"
#include "ui/buttons/ButtonTextValidator.h"
#include "ui/common/LiteralCaption.h"
#include "ui/common/WindowPlacement.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// With 24 buttons a page, four columns give the six rows of the grid.
constexpr int Columns = 4;
// Two pages of 24 must add up to SlotCount (48): buildButtonPage writes into buttons_ by slot
// without a bounds check.
constexpr int ButtonsPerTab = 24;

// The selected button's face: light cyan (red C0, green FF, blue FF).
const QString SelectedMark = QStringLiteral("QPushButton { background-color: #C0FFFF; border: 1px solid #4A8C8C;"
                                            " border-radius: 3px; }");

// The label has no parent until the grid takes it. The buddy ties the caption to its box, so that
// accessibility tools can tell what the box is for.
QLabel* caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}

// The session is a child of the form and goes with it. connectSignals comes after buildLayout for
// a reason: adding the first tab already emits currentChanged, and tabChanged would then write to
// tabName_ before that box exists.
CustomButtonsForm::CustomButtonsForm(SessionView core, ButtonFileDialogs dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(std::move(dialogs)), session_(new ButtonEditorSession(core, this))
{
    setObjectName(QStringLiteral("CustomButtonsForm"));
    setWindowTitle(QStringLiteral("Custom Buttons Configuration"));
    // With CustomizeWindowHint the system adds no default buttons, so the frame has just the title
    // and the close button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    buildLayout();
    setTabOrderChain();
    connectSignals();
    showWorkingCopy();
}

void CustomButtonsForm::buildLayout()
{
    auto* title = new QLabel(QStringLiteral(" Modify Buttons"));
    title->setObjectName(QStringLiteral("LabelTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);

    path_ = new QLabel;
    path_->setObjectName(QStringLiteral("LabelConfigFile"));
    path_->setWordWrap(true);
    auto* pathRow = new QHBoxLayout;
    auto* pathCaption = new QLabel(QStringLiteral("Configuration File:"));
    // A label that wraps would otherwise settle for a narrow column, so a minimum width keeps the
    // path on few lines.
    path_->setMinimumWidth(600);
    pathRow->addWidget(pathCaption, 0, Qt::AlignTop);
    pathRow->addWidget(path_, 1);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setAccessibleName(tr("Custom button tabs"));
    // The first page fills slots 0 to 23 of buttons_ and the second 24 to 47. Both must exist
    // before setTabOrderChain walks the array.
    tabs_->addTab(buildButtonPage(0), QStringLiteral(" Custom Buttons 1"));
    tabs_->addTab(buildButtonPage(1), QStringLiteral(" Custom Buttons 2"));
    // A tab named with an empty text still has a name to be read by.
    for (int tab = 0; tab < tabs_->count(); ++tab)
        tabs_->tabBar()->setAccessibleTabName(tab, tr("Custom buttons tab %1").arg(tab + 1));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(pathRow);
    layout->addWidget(tabs_);
    layout->addWidget(buildEditArea());
    layout->addWidget(buildBottomRow());
    // The window stays at the size its contents ask for and cannot be resized by hand. It follows
    // when that size changes, for instance when a long path wraps.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds one page and records its buttons in buttons_, the array through which the rest of the
// form finds a face by its slot number.
QWidget* CustomButtonsForm::buildButtonPage(int tab)
{
    // Laid out like the main window's custom page: four buttons a row, six rows.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ButtonPage_%1").arg(tab + 1));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    const QFont font(QStringLiteral("Arial"), 9, QFont::Bold);
    for (int key = 0; key < ButtonsPerTab; ++key) {
        // Slots run on across the tabs: key 5 of tab 1 is slot 1 * 24 + 5 = 29, placed in row 5 /
        // 4 = 1 and column 5 % 4 = 1, and read out as button 6 of tab 2.
        const int slot = tab * ButtonsPerTab + key;
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("CustomBtn_%1").arg(slot));
        button->setAccessibleDescription(tr("Custom button %1 of tab %2").arg(key + 1).arg(tab + 1));
        button->setFont(font);
        // Push buttons in a dialog are auto-default, so Enter in an edit box could click one of
        // them. Turning this off here and on the other buttons keeps Enter from pressing anything
        // by accident.
        button->setAutoDefault(false);
        // This comes to 173 by 25 pixels (2607 / 15 and 377 / 15, rounded down). The fixed size
        // keeps a long name from widening its column.
        button->setFixedSize(WindowPlacement::pixelsFromTwips(2600), WindowPlacement::pixelsFromTwips(370));
        connect(button, &QPushButton::clicked, this, [this, slot] { clickButton(slot); });
        grid->addWidget(button, key / Columns, key % Columns);
        buttons_[static_cast<size_t>(slot)] = button;
    }
    return page;
}

// Creates the boxes that edit the current tab's name and the selected button. Each validator is a
// child of its box and reports a refused text to the red line at the bottom of the area.
QWidget* CustomButtonsForm::buildEditArea()
{
    auto* area = new QGroupBox(QStringLiteral("Set Button Action"));
    area->setObjectName(QStringLiteral("FrameButtonAction"));
    const auto refused = [this](const QString& why) { showRefusal(why); };

    tabName_ = new QLineEdit;
    tabName_->setObjectName(QStringLiteral("TextTabName"));
    tabName_->setValidator(new ButtonTextValidator(ButtonTextField::TabName, refused, tabName_));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("TextButtonName"));
    name_->setValidator(new ButtonTextValidator(ButtonTextField::ButtonName, refused, name_));
    clear_ = new QPushButton(QStringLiteral("Clear Button"));
    clear_->setObjectName(QStringLiteral("CommandClear"));
    command_ = new QLineEdit;
    command_->setObjectName(QStringLiteral("TextCommand"));
    command_->setValidator(new ButtonTextValidator(ButtonTextField::Command, refused, command_));

    auto* note = new QLabel(
        QStringLiteral("Note: SCPI Commands exceeding 60 characters in length will be sent as multiple commands."));
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setWordWrap(true);

    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("LabelRefused"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("QLabel { color: #C00000; }"));
    // The line keeps its place when empty, so that a refusal does not move the boxes.
    refusal_->setMinimumHeight(refusal_->fontMetrics().lineSpacing() * 2);
    refusal_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    allCommands_ = new QComboBox;
    allCommands_->setObjectName(QStringLiteral("ComboAllCommands"));
    allCommands_->setMinimumContentsLength(28);
    // The list's width comes from the 28 characters set above and not from its longest entry, so a
    // long command does not widen the window.
    allCommands_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    add_ = new QPushButton(QStringLiteral("Add to Command"));
    add_->setObjectName(QStringLiteral("CommandAdd"));

    for (QPushButton* button : {clear_, add_})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout(area);
    grid->addWidget(caption(QStringLiteral("Tab Name"), tabName_), 0, 0);
    grid->addWidget(tabName_, 0, 1);
    grid->addWidget(caption(QStringLiteral("Button Name"), name_), 1, 0);
    grid->addWidget(name_, 1, 1);
    grid->addWidget(clear_, 1, 2);
    grid->addWidget(caption(QStringLiteral("Button SCPI Command:"), command_), 2, 0);
    grid->addWidget(command_, 2, 1, 1, 2);
    grid->addWidget(note, 3, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("All Commands:"), allCommands_), 4, 0);
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(allCommands_, 1);
    pickRow->addWidget(add_);
    grid->addLayout(pickRow, 4, 1, 1, 2);
    grid->addWidget(refusal_, 5, 0, 1, 3);
    // The middle column takes the spare width, so the boxes grow while the captions and "Clear
    // Button" keep theirs.
    grid->setColumnStretch(1, 1);
    return area;
}

QWidget* CustomButtonsForm::buildBottomRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    back_ = new QPushButton(QStringLiteral("Back to Main Control"));
    back_->setObjectName(QStringLiteral("CommandBack"));
    load_ = new QPushButton(QStringLiteral("Load Config"));
    load_->setObjectName(QStringLiteral("CommandLoad"));
    save_ = new QPushButton(QStringLiteral("Save"));
    save_->setObjectName(QStringLiteral("CommandSave"));
    saveAs_ = new QPushButton(QStringLiteral("Save As..."));
    saveAs_->setObjectName(QStringLiteral("CommandSaveAs"));
    layout->addWidget(back_);
    layout->addStretch(1);
    // back_ is in the row already, ahead of the stretch, and is skipped when adding. That leaves
    // it at the left edge and the three file buttons at the right.
    for (QPushButton* button : {back_, load_, save_, saveAs_}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        if (button != back_)
            layout->addWidget(button);
    }
    return row;
}

void CustomButtonsForm::setTabOrderChain()
{
    // Reading order: the tabs and their buttons, the edit area, then the bottom row.
    QList<QWidget*> chain{tabs_};
    // The buttons are in slot order, so the chain runs through the first page and then the second.
    // Tab passes over those on the hidden page.
    for (QPushButton* button : buttons_)
        chain << button;
    chain << tabName_ << name_ << clear_ << command_ << allCommands_ << add_ << back_ << load_ << save_ << saveAs_;
    // Each call links one neighbouring pair, so the pairs must be set from front to back. Both
    // widgets have to be in the same window already, which is why this runs after buildLayout.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void CustomButtonsForm::connectSignals()
{
    connect(tabs_, &QTabWidget::currentChanged, this, &CustomButtonsForm::tabChanged);
    // textEdited fires for the operator's edits but not for setText, so filling a box from the
    // session does not write back into it. The tab is renamed only when the session reports true
    // for the new name.
    connect(tabName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        showRefusal({});
        if (session_->setTabName(text))
            tabs_->setTabText(session_->currentTab(), literalCaption(text));
    });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        showRefusal({});
        if (session_->setButtonName(text))
            showCaption(session_->SelectedIndex());
    });
    // The command is not shown on the button's face, so no caption is redrawn here.
    connect(command_, &QLineEdit::textEdited, this, [this](const QString& text) {
        showRefusal({});
        session_->setButtonCommand(text);
    });
    connect(clear_, &QPushButton::clicked, this, &CustomButtonsForm::clearButton);
    connect(add_, &QPushButton::clicked, this, &CustomButtonsForm::addToCommand);
    connect(back_, &QPushButton::clicked, this, &CustomButtonsForm::backToMainControl);
    connect(load_, &QPushButton::clicked, this, &CustomButtonsForm::loadConfig);
    connect(save_, &QPushButton::clicked, this, [this] { session_->save(); });
    connect(saveAs_, &QPushButton::clicked, this, &CustomButtonsForm::saveAs);
    // loadConfig and saveAs redraw nothing themselves: what they change in the session reaches the
    // window through these two signals.
    connect(session_, &ButtonEditorSession::reloaded, this, &CustomButtonsForm::showWorkingCopy);
    connect(session_, &ButtonEditorSession::configFilePathChanged, this, &CustomButtonsForm::showConfigFilePath);
}

// Redraws the whole window from the session, both at construction and after each reload. It fills
// the boxes with setText, so nothing is written back to the session.
void CustomButtonsForm::showWorkingCopy()
{
    showConfigFilePath();
    for (int slot = 0; slot < SlotCount; ++slot)
        showCaption(slot);
    const auto& names = session_->tabNames();
    for (int tab = 0; tab < static_cast<int>(names.size()); ++tab)
        tabs_->setTabText(tab, literalCaption(names[static_cast<size_t>(tab)]));
    // There is one name box for both tabs, and it shows the name of the tab the session holds as
    // current.
    tabName_->setText(names[static_cast<size_t>(session_->currentTab())]);
    // Nothing is marked now: the boxes would otherwise show a button of what was there before.
    name_->clear();
    command_->clear();
    showRefusal({});
    showMarks();

    QStringList entries = session_->allCommands();
    // Emptied first, or a reload would append the commands to those already listed.
    allCommands_->clear();
    allCommands_->addItems(entries);
}

void CustomButtonsForm::showCaption(int slot)
{
    // A name such as "R&D" is set as "R&&D", which the button draws as "R&D" with no shortcut on
    // the D.
    button(slot)->setText(literalCaption(session_->caption(slot)));
}

void CustomButtonsForm::showConfigFilePath()
{
    // A long path wraps after a folder name instead of widening the window; it has no spaces to wrap at.
    const QString path = session_->configFilePath();
    // U+200B is a zero-width space: invisible, but a place where the label may break the line. The
    // replacement works on a copy, so path itself stays unmarked.
    path_->setText(QString(path).replace(QLatin1Char('/'), QStringLiteral("/") + QChar(0x200B)));
    // The tooltip and the accessible name take the plain path, without the invisible break marks.
    path_->setToolTip(path);
    path_->setAccessibleName(path);
}

void CustomButtonsForm::showMarks()
{
    // Going over all slots takes the mark off the previous button without having to remember which
    // it was. An empty style sheet gives a button its normal look back.
    for (int slot = 0; slot < SlotCount; ++slot) {
        const bool marked = session_->buttonMarked() && slot == session_->SelectedIndex();
        button(slot)->setStyleSheet(marked ? SelectedMark : QString());
    }
}

void CustomButtonsForm::showRefusal(const QString& why)
{
    refusal_->setText(why);
}

// The session must select first, because the marks and both boxes are then read from it. Focus
// ends in the name box, so the operator can type a name straight away.
void CustomButtonsForm::clickButton(int slot)
{
    session_->selectButton(slot);
    showMarks();
    showRefusal({});
    name_->setText(session_->nameBoxText());
    command_->setText(session_->commandBoxText());
    name_->setFocus(Qt::OtherFocusReason);
}

// Just the tab name box follows the tab. The name and command boxes and the marks are left as they
// are.
void CustomButtonsForm::tabChanged(int index)
{
    session_->setCurrentTab(index);
    tabName_->setText(session_->tabNames()[static_cast<size_t>(session_->currentTab())]);
}

// Clearing a box by code sends no textEdited, so the session has to be told separately. The
// caption comes last because it is read back from the session.
void CustomButtonsForm::clearButton()
{
    showRefusal({});
    name_->clear();
    command_->clear();
    session_->setButtonName({});
    session_->setButtonCommand({});
    showCaption(session_->SelectedIndex());
}

void CustomButtonsForm::addToCommand()
{
    const QString text = ButtonEditorSession::commandWithEntry(command_->text(), allCommands_->currentText());
    // The validator holds back what the operator types, not what setText puts in, so the combined
    // text is checked here. An empty answer means it is accepted.
    const QString why = ButtonTextRefusal(ButtonTextField::Command, text);
    showRefusal(why);
    // On a refusal both the box and the session keep the old command, and the red line says why.
    if (!why.isEmpty())
        return;
    command_->setText(text);
    session_->setButtonCommand(text);
}

// Gives the folder of the current button file, or an empty text when that folder no longer exists.
QString CustomButtonsForm::dialogFolder() const
{
    // A folder that has gone would be offered as the file name; the dialog then starts where it likes.
    const QFileInfo folder(QFileInfo(session_->configFilePath()).absolutePath());
    return folder.isDir() ? folder.filePath() : QString();
}

void CustomButtonsForm::saveAs()
{
    // An empty std::function would throw when called, so the button does nothing without a dialog.
    // A cancelled dialog gives an empty path, which goes to the session as it is.
    if (dialogs_.saveFileName)
        session_->saveAs(dialogs_.saveFileName(this, dialogFolder()));
}

void CustomButtonsForm::loadConfig()
{
    if (dialogs_.openFileName)
        session_->load(dialogs_.openFileName(this, dialogFolder()));
}

// The session decides whether the window may close. When it says no, the window stays open with
// its contents untouched.
void CustomButtonsForm::backToMainControl()
{
    if (session_->mayGoBack())
        accept();
}

void CustomButtonsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (placed_)
        return;
    // Placed on the first show only, so that a window shown again stays where the operator moved
    // it.
    placed_ = true;
    WindowPlacement::centreWithThirdAbove(*this);
}

void CustomButtonsForm::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves as "Back to Main Control" does: a stray key press never drops the edits unasked.
    if (event->matches(QKeySequence::Cancel)) {
        // The key must not go on to QDialog, whose own answer to Escape is to reject the dialog
        // without asking the session.
        backToMainControl();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept, reject and the frame's close button all end up here, so this one place can announce the
// closing.
void CustomButtonsForm::done(int result)
{
    // Read before the base class hides the window. A call on a window that is not open then emits
    // no closed signal.
    const bool wasOpen = isVisible();
    QDialog::done(result);
    if (wasOpen)
        emit closed();
}
