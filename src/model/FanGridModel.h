#pragma once

#include <QColor>
#include <QObject>
#include <QVector>

// Cell alignment codes of the temperature and fans grid.
enum class CellAlignment { LeftBottom = 2, CenterCenter = 4, LeftCenter = 1 };

// One cell of the temperature and fans grid.
struct FanGridCell {
    QString text;
    QColor color;  // invalid: the grid's normal text colour
};

// The temperature and fans grid (MSFlexGrid3): cells, colours, alignment and
// the column-width rule; the status poll and demo mode fill it.
class FanGridModel : public QObject {
    Q_OBJECT
public:
    struct Layout {
        int rows = 0;
        int columns = 0;
        QVector<CellAlignment> columnAlignment;
        // Width of each column in twips as a function of the grid's width in twips.
        QVector<int> columnExtraTwips;     // added to the column's share
        QVector<double> columnShares;      // share of the grid width
    };

    const Layout& layout() const { return layout_; }
    const QVector<QVector<FanGridCell>>& cells() const { return cells_; }
    const FanGridCell& cell(int row, int column) const { return cells_.at(row).at(column); }

    // Column widths in pixels for a grid `gridWidthPx` wide (15 twips per pixel).
    QVector<int> columnWidthsPx(int gridWidthPx) const;

    // Replaces the whole content and tells the windows once.
    void show(Layout layout, QVector<QVector<FanGridCell>> cells);

    // True while the cells are the values last read from a chassis that is no
    // longer connected; the window greys them and says so.
    bool lastKnown() const { return lastKnown_; }
    void setLastKnown(bool lastKnown);

    // Forgets layout and cells: nothing of the previous chassis stays on screen.
    void clear();

signals:
    void changed();

private:
    Layout layout_;
    QVector<QVector<FanGridCell>> cells_;
    bool lastKnown_ = false;
};
