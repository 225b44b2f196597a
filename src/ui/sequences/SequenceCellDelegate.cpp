#include "ui/sequences/SequenceCellDelegate.h"

#include "ui/common/CellEditorKeys.h"

#include "model/sequences/SequenceCellRules.h"
#include "model/sequences/SequenceTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

using namespace SequenceEditorMoves;

const QColor SequenceCellDelegate::EditorColour{0xC0, 0xFF, 0xFF};

namespace {
// Holds a persistent index, which follows its row when rows are inserted above it and turns
// invalid when the row is removed.
const char IndexProperty[] = "kvx2StepIndex";
const char LoadedProperty[] = "kvx2Loaded";

QPersistentModelIndex indexOf(const QObject* editor)
{
    return editor->property(IndexProperty).value<QPersistentModelIndex>();
}

QLineEdit* textOf(QWidget* editor)
{
    if (auto* list = qobject_cast<QComboBox*>(editor))
        return list->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

void paintLightCyan(QWidget& widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, SequenceCellDelegate::EditorColour);
    palette.setColor(QPalette::Button, SequenceCellDelegate::EditorColour);
    palette.setColor(QPalette::Window, SequenceCellDelegate::EditorColour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

std::optional<Key> moveKeyOf(const QKeyEvent& key)
{
    return cellEditorKeyOf(key);
}

// Keys that put a character into the text, as the growing empty row counts them.
bool typesCharacter(const QKeyEvent& key)
{
    // Enter and Backspace count although they add no printable sign. In the default case the key's
    // text decides: "A" counts, while an arrow key brings no text and does not.
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace: return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Escape: return false;
    default: return !key.text().isEmpty() && key.text().front().isPrint();
    }
}
}

SequenceCellDelegate::SequenceCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* SequenceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    const QString& header = SequenceTable::Headers[static_cast<std::size_t>(index.column())];
    QWidget* editor = nullptr;
    if (index.column() == SequenceTable::UnitColumn) {
        auto* list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("UnitList"));
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->addItems(SequenceCellRules::unitChoices(mode_));
        list->lineEdit()->setAlignment(Qt::AlignCenter);
        // A double-click lands on the inner line and not on the list, so the line needs the filter
        // as well. The const_cast is there because createEditor() is const.
        list->lineEdit()->installEventFilter(const_cast<SequenceCellDelegate*>(this));
        paintLightCyan(*list->lineEdit());
        connect(list, &QComboBox::editTextChanged, this, [this, list](const QString& text) {
            // A closed list still reports its text while it is taken down; only the open one stores.
            if (editor_ == list && list->property(LoadedProperty).toBool())
                unitListEdited(list, text);
        });
        connect(list, &QComboBox::activated, this, [this, list] {
            if (editor_ == list)
                emit const_cast<SequenceCellDelegate*>(this)->commitData(list);
        });
        editor = list;
    } else {
        auto* text = new QLineEdit(parent);
        text->setObjectName(QStringLiteral("TextEditor"));
        text->setFrame(false);
        text->setAlignment(Qt::AlignCenter);
        // textEdited reports typing only, not setText(), so loading the cell does not store it
        // back.
        connect(text, &QLineEdit::textEdited, this,
                [this, text] { emit const_cast<SequenceCellDelegate*>(this)->commitData(text); });
        editor = text;
    }
    editor->setAccessibleName(header);
    editor->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    paintLightCyan(*editor);
    editor_ = editor;
    return editor;
}

void SequenceCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // A newer editor may already be open by the time the old one is destroyed, and its pointer
    // must survive.
    if (editor_ == editor)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void SequenceCellDelegate::unitListEdited(QComboBox* list, const QString& text) const
{
    // A corrected text passes through here a second time and is stored then. unitListText() must
    // therefore return its own result unchanged, or the correction would not come to an end.
    const QString shown = SequenceCellRules::unitListText(text);
    if (shown != text) {
        list->setEditText(shown);  // comes back here with the text it keeps
        return;
    }
    emit const_cast<SequenceCellDelegate*>(this)->commitData(list);
}

void SequenceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Loaded once, when it opens: the cell's normalised text must not overwrite what is being typed.
    if (editor->property(LoadedProperty).toBool())
        return;
    const QString text = index.data(Qt::EditRole).toString();
    QLineEdit* line = textOf(editor);
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setEditText(text);
    else if (line)
        line->setText(text);
    // Set only after the text is in: setEditText() above raises editTextChanged, and the handler
    // in createEditor() ignores it while this mark is missing. Marked earlier, merely opening a
    // unit cell could write to the model.
    editor->setProperty(LoadedProperty, true);
}

void SequenceCellDelegate::showText(Selection selection) const
{
    QLineEdit* line = editor_ ? textOf(editor_) : nullptr;
    if (!line)
        return;
    switch (selection) {
    case Selection::CaretAtEnd: line->setCursorPosition(int(line->text().size())); break;
    case Selection::CaretAtStart: line->setCursorPosition(0); break;
    case Selection::WholeText: line->selectAll(); break;
    }
}

void SequenceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QLineEdit* line = textOf(editor);
    if (!line)
        return;
    const auto column = static_cast<SequenceTable::Column>(index.column());
    const QString stored = SequenceCellRules::storedText(column, line->text(), mode_);
    model->setData(index, stored, Qt::EditRole);
    // The unit list shows the unit it stored.
    auto* list = qobject_cast<QComboBox*>(editor);
    if (list && !stored.isEmpty() && list->currentText() != stored) {
        // Unblocked, the corrected text would come back through editTextChanged and commit again
        // from inside this commit.
        QSignalBlocker quiet(list);
        list->setEditText(stored);
    }
}

void SequenceCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void SequenceCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignCenter;
    // The step numbers are a fixed column, drawn like the header above them.
    if (index.column() == SequenceTable::StepColumn)
        option->backgroundBrush = option->palette.button();
}

bool SequenceCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor)
        return false;
    // The unit list's own line: only its double-click is of interest here.
    if (auto* list = qobject_cast<QComboBox*>(editor->parentWidget()); list && list->lineEdit() == editor) {
        if (event->type() == QEvent::MouseButtonDblClick)
            emit stepRunRequested(indexOf(list).row() + 1);
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: emit stepRunRequested(indexOf(editor).row() + 1); return false;
    case QEvent::ShortcutOverride:
        // Enter and Tab belong to the editor, not to a default button or the window's focus chain.
        if (moveKeyOf(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        // Escape is the window's: every change is already stored, there is nothing to take back.
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return false;
        break;
    case QEvent::KeyPress:
        if (handleKey(editor, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// Returns true when the key is used up here; on false eventFilter() passes it to
// QStyledItemDelegate and, unless that takes it, the editor gets it.
bool SequenceCellDelegate::handleKey(QWidget* editor, QKeyEvent* key)
{
    const QPersistentModelIndex index = indexOf(editor);
    if (!index.isValid())
        return false;
    if (typesCharacter(*key))
        emit characterTyped(index.row() + 1);
    const std::optional<Key> moveKey = moveKeyOf(*key);
    if (!moveKey)
        return false;
    const QLineEdit* line = textOf(editor);
    Caret caret;
    if (line) {
        caret.textEmpty = line->text().isEmpty();
        // A selected text counts from where the selection starts.
        caret.atStart = line->hasSelectedText() ? line->selectionStart() == 0 : line->cursorPosition() == 0;
        // With "ABC" wholly selected, atStart is true and atEnd is false, so a selection does not
        // count as both ends at once.
        caret.atEnd = line->cursorPosition() == line->text().size() && !line->hasSelectedText();
    }
    // The row count now: a character typed just before may have grown the table.
    const int steps = index.model()->rowCount();
    const Move move = moveFor(*moveKey, {index.row() + 1, index.column()}, steps, caret);
    // In the unit list Up and Down are let through, so that the list can step through its choices;
    // other keys that stay are left to the editor, which may move its caret.
    if (move.outcome == Outcome::Stay) {
        // Up and Down in a text editor at the table's edge go nowhere, not to another control.
        return *moveKey == Key::Up || *moveKey == Key::Down ? !qobject_cast<QComboBox*>(editor) : false;
    }
    // Stored before the move is announced, since the receiver may close this editor. A text editor
    // has already stored each keystroke.
    if (auto* list = qobject_cast<QComboBox*>(editor))
        emit commitData(list);
    emit moveRequested(move);
    return true;
}
