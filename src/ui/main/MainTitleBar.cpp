/*
 * Lays out the window's top row, with title and logo at the left and the two buttons at the right,
 * and passes button clicks on as signals, which MainForm connects to its help and diagram methods.
 */
#include "ui/main/MainTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

MainTitleBar::MainTitleBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TitleLine"));
    auto* title = new QLabel(QStringLiteral("Main Control"), this);
    title->setObjectName(QStringLiteral("LabelMainControl"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);

    auto* logo = new QLabel(QStringLiteral("KVX2"), this);
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; background-color: #1F4E8C; font-weight: bold; padding: 2px 10px; }"));

    auto* help = new QPushButton(QStringLiteral("Help"), this);
    // MainForm::setReadingTabOrder finds both buttons by their object names; a renamed one would
    // drop out of its Tab chain without a message.
    help->setObjectName(QStringLiteral("CommandHelp"));
    diagram_ = new QPushButton(QStringLiteral("Block Diagram"), this);
    diagram_->setObjectName(QStringLiteral("CommandDiagram"));
    // Stays hidden until MainForm::render shows it through setDiagramVisible.
    diagram_->hide();
    connect(help, &QPushButton::clicked, this, &MainTitleBar::helpClicked);
    connect(diagram_, &QPushButton::clicked, this, &MainTitleBar::diagramClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title);
    row->addWidget(logo);
    row->addStretch(1);
    row->addWidget(diagram_);
    row->addWidget(help);
}

void MainTitleBar::setDiagramVisible(bool visible)
{
    diagram_->setVisible(visible);
}
