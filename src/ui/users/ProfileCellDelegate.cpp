#include "ui/users/ProfileCellDelegate.h"

#include "ui/common/CellEditorKeys.h"

#include "users/profile/ProfileColumns.h"
#include "users/profile/ProfileGridModel.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace ProfileEditorMoves;

namespace {
const char IndexProperty[] = "kvx2ProfileCell";

std::optional<Key> moveKeyOf(const QKeyEvent& key)
{
    return cellEditorKeyOf(key);
}
}

ProfileCellDelegate::ProfileCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QLineEdit* ProfileCellDelegate::openEditor() const
{
    return editor_.data();
}

QWidget* ProfileCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* text = new QLineEdit(parent);
    text->setObjectName(QStringLiteral("Text3"));
    text->setMaxLength(ProfileColumns::EditorMaxLength);
    text->setFrame(false);
    // Light cyan, as the sequence table's editor, so that the open editor stands out from its row.
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF));
    text->setPalette(palette);
    text->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString()
                            + QStringLiteral(" of switch ") + QString::number(index.row() + 1));
    // Typing copies the text into the cell at once.
    connect(text, &QLineEdit::textEdited, this,
            [this, text] { emit const_cast<ProfileCellDelegate*>(this)->commitData(text); });
    text->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    editor_ = text;
    return text;
}

void ProfileCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor_ == editor)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ProfileCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* text = qobject_cast<QLineEdit*>(editor);
    // Loaded once, when it opens: the cell must not overwrite what is being typed.
    if (!text || text->isModified())
        return;
    QSignalBlocker quiet(text);
    text->setText(index.data(Qt::EditRole).toString());
}

void ProfileCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Only typing stores: a stored label longer than the editor takes stays whole until it is edited.
    auto* text = qobject_cast<QLineEdit*>(editor);
    if (text && text->isModified())
        model->setData(index, text->text(), Qt::EditRole);
}

void ProfileCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void ProfileCellDelegate::showText(Selection selection) const
{
    if (!editor_)
        return;
    if (selection == Selection::WholeText)
        editor_->selectAll();
    else
        editor_->setCursorPosition(int(editor_->text().size()));
}

bool ProfileCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* text = qobject_cast<QLineEdit*>(watched);
    if (!text || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QStyledItemDelegate::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<Key> move = moveKeyOf(*key);
    if (!move || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QStyledItemDelegate::eventFilter(watched, event);
    // Enter and Tab belong to the editor, not to a default button or the window's focus chain.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    const auto index = text->property(IndexProperty).value<QPersistentModelIndex>();
    const auto* table = qobject_cast<const ProfileGridModel*>(index.model());
    if (!table)
        return false;
    Caret caret;
    // A selected text counts from where the selection starts and ends.
    caret.atStart = text->hasSelectedText() ? text->selectionStart() == 0 : text->cursorPosition() == 0;
    caret.atEnd = text->hasSelectedText() ? text->selectionEnd() == text->text().size()
                                          : text->cursorPosition() == text->text().size();
    const Move chosen = moveFor(*move, {index.row() + 1, index.column()}, *table, caret);
    if (chosen.outcome == Outcome::Stay)
        return *move != Key::Left && *move != Key::Right;  // the caret moves; nothing else does
    emit moveRequested(chosen);
    return true;
}
