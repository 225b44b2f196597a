/*
 * Provides the line edits that open inside the cells of the users table and turns their keys into
 * requests to that table. Each editor carries its own state as dynamic properties: the cell it
 * belongs to, whether it was filled, and whether the user edited it. An edit sets the last of
 * these and emits `commitData`, upon which the view calls `setModelData` to write the text to the
 * model. Key events pass through `eventFilter` to `handleKey`, which commits before it asks for a
 * move.
 */
#include "ui/users/UsersCellDelegate.h"

#include "ui/common/CellEditorKeys.h"

#include "users/admin/UsersTable.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace UsersEditorMoves;

namespace {
// Holds a persistent index, which follows its row when rows are inserted or removed while the
// editor is open.
const char IndexProperty[] = "kvx2UserCell";
const char LoadedProperty[] = "kvx2Loaded";
const char EditedProperty[] = "kvx2Edited";

// Gives an invalid index when the property was never set or the row has since been removed;
// callers must check.
QPersistentModelIndex indexOf(const QObject* editor)
{
    return editor->property(IndexProperty).value<QPersistentModelIndex>();
}

// Left and Right stay with the line edit's caret.
std::optional<Key> moveKeyOf(const QKeyEvent& key)
{
    const std::optional<Key> move = cellEditorKeyOf(key);
    if (move == Key::Left || move == Key::Right)
        return std::nullopt;
    return move;
}

// Tests only the Shift bit, so Ctrl+Shift+Delete counts as well.
bool isShiftDelete(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Delete && (key.modifiers() & Qt::ShiftModifier);
}
}

UsersCellDelegate::UsersCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* UsersCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* text = new QLineEdit(parent);
    text->setObjectName(QStringLiteral("Text3"));
    text->setFrame(false);
    if (index.column() == UsersTable::PasswordColumn) {
        text->setEchoMode(QLineEdit::Password);
        // A "*" per character, whatever the style's own password character.
        text->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        text->setAccessibleName(QStringLiteral("Password"));
    } else {
        // Only names get this limit; the password editor keeps the line edit's default length.
        text->setMaxLength(UsersTable::NameLength);
        text->setAccessibleName(QStringLiteral("Profile Name"));
    }
    text->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    // `textEdited` fires for user input but not for `setText`, so filling the editor does not mark
    // it as edited.
    connect(text, &QLineEdit::textEdited, this, [this, text] {
        text->setProperty(EditedProperty, true);
        // The function is const because the base class declares it so, while emitting the signal
        // needs a non-const object.
        emit const_cast<UsersCellDelegate*>(this)->commitData(text);
    });
    editor_ = text;
    return text;
}

// The pointer is cleared only for the editor it refers to, so destroying an older editor does not
// lose track of a newer one.
void UsersCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor_ == editor)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Every commit can change the model, and the view then offers the new data to the open editor
// again. Setting the text each time would also throw the caret to the end.
void UsersCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Loaded once, when it opens: what the table shows must not overwrite what is being typed.
    if (editor->property(LoadedProperty).toBool())
        return;
    if (auto* text = qobject_cast<QLineEdit*>(editor))
        text->setText(index.data(Qt::EditRole).toString());
    editor->setProperty(LoadedProperty, true);
}

// The edited mark stays set for the editor's lifetime, so after the first edit each commit writes
// the current text, even an empty one.
void UsersCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* text = qobject_cast<QLineEdit*>(editor);
    // A password cell only opened and left keeps its password.
    if (!text || !editor->property(EditedProperty).toBool())
        return;
    model->setData(index, text->text(), Qt::EditRole);
}

void UsersCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool UsersCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Enter and Tab belong to the editor, not to a default button or the window's focus chain.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which the next
        // case handles.
        if (moveKeyOf(*key) || isShiftDelete(*key)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (handleKey(editor, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// Returns true when the key is used up; other keys go on to the base class and the line edit.
// Shift+Delete is tested before the empty-text case, so in an empty editor it removes the row
// instead of clearing the cell.
bool UsersCellDelegate::handleKey(QWidget* editor, QKeyEvent* key)
{
    const QPersistentModelIndex index = indexOf(editor);
    if (!index.isValid())
        return false;
    emit keyTyped();
    if (isShiftDelete(*key)) {
        emit removeRowRequested(index.row());
        return true;
    }
    auto* text = qobject_cast<QLineEdit*>(editor);
    // Erasing in the empty password editor clears the password.
    if (text && text->text().isEmpty() && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
        // Erasing in an empty line edit changes nothing and emits no `textEdited`, so the mark is
        // set by hand; without it `setModelData` would ignore the commit.
        editor->setProperty(EditedProperty, true);
        emit commitData(editor);
        return true;
    }
    const std::optional<Key> moveKey = moveKeyOf(*key);
    if (!moveKey)
        return false;
    // The text is stored while the editor still exists, since the move may close it.
    emit commitData(editor);
    emit moveRequested(*moveKey, {index.row(), index.column()});
    return true;
}
