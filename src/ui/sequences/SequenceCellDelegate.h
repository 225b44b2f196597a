#pragma once

#include "model/sequences/SequenceEditorMoves.h"
#include "model/sequences/SequenceOptions.h"

#include <QPointer>
#include <QStyledItemDelegate>

// The in-place editors of the step table: a borderless, centred light cyan text editor for
// "SCPI Command" and "Dwell Time", an editable unit list for "Time Units". Every change is
// stored at once, normalised by the cell rules; the keys that move between cells are handed
// to the table, which decides the move.
class SequenceCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static const QColor EditorColour;  // light cyan, #C0FFFF

    explicit SequenceCellDelegate(QObject* parent = nullptr);

    void setMode(ControlMode mode) { mode_ = mode; }
    ControlMode mode() const { return mode_; }

    // The editor open now, if any.
    QWidget* openEditor() const { return editor_; }
    // The table is closing the open editor: what it reports while it goes is not stored again.
    void releaseOpenEditor() { editor_ = nullptr; }
    // Places the caret in the open editor, or selects its whole text.
    void showText(SequenceEditorMoves::Selection selection) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // A character was typed (Enter and Backspace included) into the editor on `stepRow`.
    void characterTyped(int stepRow);
    // A key that leaves the cell; the table carries the move out.
    void moveRequested(const SequenceEditorMoves::Move& move);
    // A double-click into an editor: the step of `stepRow` is to be tried on the chassis.
    void stepRunRequested(int stepRow);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QWidget* editor, class QKeyEvent* key);
    void unitListEdited(class QComboBox* list, const QString& text) const;

    ControlMode mode_ = ControlMode::PcControl;
    mutable QPointer<QWidget> editor_;
};
