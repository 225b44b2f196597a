#pragma once

#include "engine/service/SessionView.h"

#include <QWidget>
#include <array>

class ManualCommandFrame;
class QPushButton;
class QStackedWidget;
class QTabBar;

// The tab strip SSTab2 with the switch page on tab 0 and the page of 24
// custom buttons shared by tabs 1 and 2; a custom button sends its command
// through the manual command frame.
class CustomButtonsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 24;

    CustomButtonsPanel(SessionView core, ManualCommandFrame& manualFrame, QWidget* parent = nullptr);

    // Tab 0 shows `page` (the switch keys, Frame7); the panel takes ownership.
    void setSwitchPage(QWidget* page);

    // Captions of tabs 1 and 2 from the custom tab names; the main window calls
    // it after LoadButtonsConfig, whatever its result (later loads and editor
    // saves that announce a change apply it by themselves).
    void applyTabNames();

    // Shows the buttons of custom tab `tab` (1 or 2) on the custom page.
    void refreshCustomPage(int tab);

    QTabBar* tabStrip() const { return tabs_; }
    QWidget* customPage() const { return customPage_; }
    QPushButton* customButton(int key) const { return buttons_.at(static_cast<size_t>(key)); }

signals:
    // A click on the empty area of a page (the switch panel's port pop-up closes on it).
    void pageBackgroundClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCustomPage();
    void showTab(int index);
    void buttonsChanged();
    void clickButton(int key);

    SessionView core_;
    ManualCommandFrame& manualFrame_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QWidget* switchPage_;
    QWidget* customPage_ = nullptr;
    std::array<QPushButton*, ButtonCount> buttons_{};
};
