#pragma once

#include "users/profile/ProfileEditorMoves.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

// The in-place editor of the profile table's label cells (Text3): at most 25 characters,
// every keystroke stored in the cell at once. The keys that leave the cell are handed to
// the table, which decides the move.
class ProfileCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ProfileCellDelegate(QObject* parent = nullptr);

    // The editor open now, if any.
    QLineEdit* openEditor() const;
    // The table is closing the open editor: what it reports while it goes is not stored again.
    void releaseOpenEditor() { editor_ = nullptr; }
    void showText(ProfileEditorMoves::Selection selection) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // A key that leaves the cell; the table carries the move out.
    void moveRequested(const ProfileEditorMoves::Move& move);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mutable QPointer<QLineEdit> editor_;
};
