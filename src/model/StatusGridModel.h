#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>
#include <array>

// One slot's parsed status: slot text, state text and counter text.
struct StatusRecord {
    QString slot;
    QString state;
    QString counter;
};

// The status grid's content (MSFlexGrid1): a header row and one row per slot.
class StatusGridModel : public QObject {
    Q_OBJECT
public:
    static constexpr int Columns = 6;
    static const std::array<QString, Columns> Headers;
    static constexpr std::array<double, Columns> WidthShares{0.09, 0.24, 0.15, 0.11, 0.24, 0.15};

    QVector<StatusRecord> StatusTable;

    // Rows 1..SwitchCount of the grid, each of six cell texts.
    const QVector<QStringList>& rows() const { return rows_; }
    void redraw(QVector<QStringList> rows);
    // Replaces row `index` (0 for slot 1) while a refresh reads slot after slot; the row is current.
    void setRow(int index, QStringList row);
    // The row keeps what it shows, but the last refresh did not read it again: the window greys it.
    // A row the grid does not have yet (or an empty one) gets `placeholder` first.
    void markNotCurrent(int index, const QStringList& placeholder);
    bool isCurrent(int index) const { return index < 0 || index >= notCurrent_.size() || !notCurrent_.at(index); }

    // True while the rows are the values last read from a chassis that is no
    // longer connected; the window greys them and says so.
    bool lastKnown() const { return lastKnown_; }
    void setLastKnown(bool lastKnown);

    // Forgets every row: nothing of the previous chassis stays on screen.
    void clear();

signals:
    void redrawn();
    void rowChanged(int index);

private:
    QVector<QStringList> rows_;
    QVector<bool> notCurrent_;  // row by row; missing entries are current
    bool lastKnown_ = false;
};

// The caption above a grid whose values are the last known ones.
inline constexpr char LastKnownCaption[] = "Last known values: no chassis connected";
