#pragma once

#include "users/admin/UsersEditorMoves.h"

#include <QPointer>
#include <QStyledItemDelegate>

// The in-place editor of the users table: a name editor of at most 30 characters
// and a password editor that starts empty and shows "*" for what is typed.
// Typing stores at once; a password cell that is opened and left without an
// edit keeps its password. The keys that leave the cell are handed to the table.
class UsersCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit UsersCellDelegate(QObject* parent = nullptr);

    // The editor open now, if any.
    QWidget* openEditor() const { return editor_; }
    void releaseOpenEditor() { editor_ = nullptr; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // A key went down in the editor (every key marks the table changed).
    void keyTyped();
    // A key that leaves the cell at `at`; the table carries the move out.
    void moveRequested(UsersEditorMoves::Key key, UsersEditorMoves::Cell at);
    // Shift+Delete: the row of the editor is to go.
    void removeRowRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QWidget* editor, class QKeyEvent* key);

    mutable QPointer<QWidget> editor_;
};
