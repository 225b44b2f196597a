#pragma once

#include <QWidget>

class QPushButton;

// The title line of the main window: "Main Control", the logo, "Help" and "Block Diagram".
class MainTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit MainTitleBar(QWidget* parent = nullptr);

    void setDiagramVisible(bool visible);

signals:
    void helpClicked();     // CommandHelp
    void diagramClicked();  // CommandDiagram

private:
    QPushButton* diagram_;
};
