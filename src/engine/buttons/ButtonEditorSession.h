#pragma once

#include "engine/service/SessionView.h"
#include "model/ButtonConfigFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

// The button editor's working copy of the 48 custom buttons and 2 tab names,
// the button being edited, and what saving, saving under a new name, loading
// and going back do with the current button file and the shared lists.
class ButtonEditorSession : public QObject {
    Q_OBJECT
public:
    using Buttons = std::array<classButtons, CustomButtonSet::SlotCount>;
    using TabNames = std::array<QString, CustomButtonSet::TabCount>;

    explicit ButtonEditorSession(AppCore& core, QObject* parent = nullptr);
    explicit ButtonEditorSession(SessionView core, QObject* parent = nullptr)
        : ButtonEditorSession(core.session(), parent)
    {
    }

    // What a button shows: its name, or "EMPTY" for an empty name.
    static QString captionOf(const classButtons& button);
    // "Add to Command": the command box with `entry` and a ";" behind it.
    static QString commandWithEntry(const QString& box, const QString& entry);

    const Buttons& buttons() const { return buttons_; }
    const TabNames& tabNames() const { return tabNames_; }
    QString caption(int slot) const;
    QString configFilePath() const;

    int SelectedIndex() const { return selectedIndex_; }
    // Whether the button of SelectedIndex is marked as the one being edited (none until a click).
    bool buttonMarked() const { return marked_; }
    bool needToSave() const { return needToSave_; }
    int currentTab() const { return currentTab_; }

    // The choices of "All Commands:": switch commands, state queries, system queries, ":ClearALL".
    QStringList allCommands() const;

    // The working copy from the shared lists, nothing marked, nothing to save.
    void open();
    // Custom tab `index` (0 or 1) is shown; "Tab Name" then holds its name.
    void setCurrentTab(int index);

    // A click on the button of `slot`: it becomes the one being edited.
    void selectButton(int slot);
    // What "Button Name" shows for the button being edited (empty for an "EMPTY" caption).
    QString nameBoxText() const;
    QString commandBoxText() const;

    // The boxes changed. Names and commands change only while a button is marked.
    // False (and nothing changes) for a text the file cannot hold (ButtonTextRefusal).
    bool setButtonName(const QString& text);
    bool setButtonCommand(const QString& text);
    bool setTabName(const QString& text);

    // "Save": the working copy into the current file, then into the shared lists.
    // False when the file could not be written (the operator is told why; nothing else changes).
    bool save();
    // "Save As...": `path` becomes the current file and is remembered, once saved there.
    bool saveAs(const QString& path);
    // "Load Config": `path` becomes the current file when it loads; the working copy follows it.
    bool load(const QString& path);
    // "Back to Main Control": asks whether to save what changed. False when the window must
    // stay open (the save the operator asked for failed).
    bool mayGoBack();

signals:
    // Another file was loaded: the working copy and the current file are new.
    void reloaded();
    // A save went through: the current file (perhaps a new one) holds the working copy.
    void configFilePathChanged();

private:
    bool invalidFilename(const QString& path);

    AppCore& core_;
    Buttons buttons_{};
    TabNames tabNames_{};
    int selectedIndex_ = 0;
    bool marked_ = false;
    bool needToSave_ = false;
    int currentTab_ = 0;
};
