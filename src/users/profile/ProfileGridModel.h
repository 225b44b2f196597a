#pragma once

#include "users/profile/ProfileSlotDefaults.h"

#include <QAbstractTableModel>
#include <QList>

class ChassisModel;

// One profile table of the profile editor: a row per switch slot (1..SwitchCount) of one
// box, thirteen columns with defaults by the slot's module type. Only the switch label and
// the ports the module has are edited as text; "Switch Active?" and "Initial State **"
// change by clicks (clickCell); every other cell is fixed.
class ProfileGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `box` 1 is the main chassis, 2 the additional one (its rows show slot number + 12).
    explicit ProfileGridModel(int box, QObject* parent = nullptr);

    int box() const { return box_; }
    // The default rows of slots 1..SwitchCount (BuildProfileGrids for this table).
    void build(const ChassisModel& chassis, const QString& modelName);
    int switchCount() const { return int(rows_.size()); }

    // Cells by slot (1-based) and column; outside the table "" and no change.
    QString cellText(int slot, int column) const;
    void setCellText(int slot, int column, const QString& text);
    bool isEditable(int slot, int column) const;
    bool isShaded(int slot, int column) const;
    // A click on a cell: "Switch Active?" toggles for the "Admin" profile only, "Initial
    // State **" moves on in the slot's cycle. True when the cell changed.
    bool clickCell(int slot, int column, bool adminLoggedIn);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typing into an editable cell; other cells refuse.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const ProfileSlotDefaults* rowOf(int slot) const;

    int box_;
    QList<ProfileSlotDefaults> rows_;  // the defaults' texts, changed in place
};
