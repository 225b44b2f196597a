#pragma once

#include <QFrame>
#include <QMap>
#include <optional>

struct StatePanelLayout;
class QLabel;
class QPushButton;

// One switching panel: a state button per state (elements of SCommand) with
// the port label beside it; the current state's button is marked: the
// highlight colour, bold text and a dark green frame, so that the mark does
// not rest on the colour alone.
class StatePanel : public QFrame {
    Q_OBJECT
public:
    static const QColor HighlightColor;
    static const QColor MarkFrameColor;

    StatePanel(const StatePanelLayout& shape, QWidget* parent = nullptr);

    const StatePanelLayout& panelShape() const { return shape_; }
    QPushButton* stateButton(int element) const { return buttons_.value(element); }

    void setPortLabel(int state, const QString& text);
    // Marks `element` as the current state (none when empty) and gives the others the plain button face.
    void highlight(std::optional<int> element);
    void focusFirstButton();

signals:
    void stateClicked(int element);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const StatePanelLayout& shape_;
    QMap<int, QPushButton*> buttons_;
    QMap<int, QLabel*> labels_;
};
