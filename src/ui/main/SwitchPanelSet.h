#pragma once

#include "engine/SwitchActions.h"

#include <QObject>
#include <QVector>

class SessionView;
class PellanPanel;
class StatePanel;
class SwitchKeysFrame;
class QWidget;

// The six panels that open under a switch key: which one opens, where, what it
// shows, and what a state button or the PELLAN entry sends.
class SwitchPanelSet : public QObject {
    Q_OBJECT
public:
    // The panels are children of `overlay` (the window's content) so that they
    // can lie over the areas below the keys.
    SwitchPanelSet(SessionView core, SwitchKeysFrame& keys, QWidget& overlay, QObject* parent = nullptr);

    StatePanel* statePanel(int index) const { return statePanels_.at(index); }
    PellanPanel* pellanPanel() const { return pellan_; }
    // The panel that is open, or nullptr.
    QWidget* openPanel() const;

    void onKeyClicked(int key);
    void onStateClicked(int element);
    void onPellanOk();
    void onPellanCancel();
    // Escape: the open panel closes and the keyboard goes back to its key.
    void closeOpenPanel();
    // A click on the empty key area or the custom-button page closes the SP8T panel only.
    void onEmptyAreaClicked();

private:
    void hideAll();
    void hideStatePanels();
    // Gives the keyboard back to the key of the selected switch once its panel closes.
    void focusSelectedKey();
    void placePanels(int key);
    void fillStatePanel(StatePanel& panel);

    SwitchActions actions_;
    SwitchKeysFrame& keys_;
    QWidget& overlay_;
    QVector<StatePanel*> statePanels_;
    PellanPanel* pellan_;
};
