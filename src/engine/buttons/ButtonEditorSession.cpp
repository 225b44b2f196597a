#include "engine/buttons/ButtonEditorSession.h"

#include "engine/AppCore.h"
#include "engine/ButtonFileLoading.h"
#include "engine/ChassisRights.h"
#include "engine/buttons/ButtonTextRules.h"

namespace {
const QString EmptyCaption = QStringLiteral("EMPTY");
}

ButtonEditorSession::ButtonEditorSession(AppCore& core, QObject* parent) : QObject(parent), core_(core)
{
    open();
}

QString ButtonEditorSession::captionOf(const classButtons& button)
{
    return button.Name.isEmpty() ? EmptyCaption : button.Name;
}

QString ButtonEditorSession::commandWithEntry(const QString& box, const QString& entry)
{
    // The box "A;" with the entry "B" becomes "A;B;", so entries can be added one after another.
    return box + entry + QLatin1Char(';');
}

QString ButtonEditorSession::caption(int slot) const
{
    // at() throws for a slot outside 0 to SlotCount - 1; a negative slot turns into a huge index
    // and throws too.
    return captionOf(buttons_.at(static_cast<size_t>(slot)));
}

QString ButtonEditorSession::configFilePath() const
{
    return core_.ConfigFilePath;
}

QStringList ButtonEditorSession::allCommands() const
{
    const CommandLists& lists = core_.manual.lists;
    QStringList all = lists.switchCommands();
    all << lists.stateQueries() << lists.systemQueries() << QStringLiteral(":ClearALL");
    return all;
}

void ButtonEditorSession::open()
{
    // currentTab_ is not reset, so the tab on show stays the same when another file is loaded.
    const CustomButtonSet& shared = core_.manual.buttons;
    buttons_ = shared.CustomButtons;
    tabNames_ = shared.CustomTabNames;
    selectedIndex_ = 0;
    marked_ = false;
    needToSave_ = false;
}

void ButtonEditorSession::setCurrentTab(int index)
{
    if (index >= 0 && index < CustomButtonSet::TabCount)
        currentTab_ = index;
}

void ButtonEditorSession::selectButton(int slot)
{
    // This test keeps selectedIndex_ a valid index for the unchecked uses in the name and command
    // methods.
    if (slot < 0 || slot >= CustomButtonSet::SlotCount)
        return;
    selectedIndex_ = slot;
    marked_ = true;
}

QString ButtonEditorSession::nameBoxText() const
{
    const QString shown = caption(selectedIndex_);
    // The comparison is with the caption, so a button really named "EMPTY" gives an empty box as
    // well.
    return shown == EmptyCaption ? QString() : shown;
}

QString ButtonEditorSession::commandBoxText() const
{
    return buttons_.at(static_cast<size_t>(selectedIndex_)).Command;
}

bool ButtonEditorSession::setButtonName(const QString& text)
{
    // The text is judged before marked_ is looked at: a bad text returns false even with no button
    // marked, while a good one then returns true and changes nothing.
    if (!ButtonTextRefusal(ButtonTextField::ButtonName, text).isEmpty())
        return false;
    QString& name = buttons_.at(static_cast<size_t>(selectedIndex_)).Name;
    // Setting the same text again does not count as a change, so filling the box from the working
    // copy raises no save question.
    if (marked_ && name != text) {
        name = text;
        needToSave_ = true;
    }
    return true;
}

bool ButtonEditorSession::setButtonCommand(const QString& text)
{
    if (!ButtonTextRefusal(ButtonTextField::Command, text).isEmpty())
        return false;
    QString& command = buttons_.at(static_cast<size_t>(selectedIndex_)).Command;
    if (marked_ && command != text) {
        command = text;
        needToSave_ = true;
    }
    return true;
}

bool ButtonEditorSession::setTabName(const QString& text)
{
    if (!ButtonTextRefusal(ButtonTextField::TabName, text).isEmpty())
        return false;
    QString& name = tabNames_.at(static_cast<size_t>(currentTab_));
    if (name != text) {
        name = text;
        needToSave_ = true;
    }
    return true;
}

bool ButtonEditorSession::save()
{
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::CustomButtons))
        return false;
    const QString path = core_.ConfigFilePath;
    QString error;
    if (!WriteButtonsConfig(path, tabNames_, buttons_, &error)) {
        // The edits stay in the window and the shared lists stay as the file still has them.
        core_.log.writeError(QStringLiteral("SaveButtonsConfig"), path + QStringLiteral(": ") + error);
        core_.prompt.ask(QStringLiteral("The buttons could not be saved to \"%1\":\n%2").arg(path, error),
                         PromptIcon::Critical, PromptButtons::Ok);
        return false;
    }
    CustomButtonSet& shared = core_.manual.buttons;
    shared.CustomTabNames = tabNames_;
    shared.CustomButtons = buttons_;
    shared.notifyChanged();
    core_.prompt.ask(QStringLiteral("File Succesfully Saved"), PromptIcon::Information, PromptButtons::Ok);
    needToSave_ = false;
    emit configFilePathChanged();
    return true;
}

bool ButtonEditorSession::invalidFilename(const QString& path)
{
    if (!path.isEmpty())
        return false;
    core_.prompt.ask(QStringLiteral("Invalid Filename"), PromptIcon::Critical, PromptButtons::Ok);
    return true;
}

bool ButtonEditorSession::saveAs(const QString& path)
{
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::CustomButtons))
        return false;
    if (invalidFilename(path))
        return false;
    const QString previous = core_.ConfigFilePath;
    core_.ConfigFilePath = path;
    if (!save()) {
        core_.ConfigFilePath = previous;
        return false;
    }
    SaveLastConfigFileName(core_, path);
    return true;
}

bool ButtonEditorSession::load(const QString& path)
{
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::CustomButtons))
        return false;
    if (invalidFilename(path))
        return false;
    const QString previous = core_.ConfigFilePath;
    CustomButtonSet& shared = core_.manual.buttons;
    const auto previousButtons = shared.CustomButtons;
    const auto previousTabNames = shared.CustomTabNames;
    core_.ConfigFilePath = path;
    if (!LoadButtonsConfig(core_)) {
        // A reading that stopped half-way has replaced the first buttons: with the old file
        // current again, the main window must not offer buttons of the refused one.
        core_.ConfigFilePath = previous;
        if (shared.CustomButtons != previousButtons || shared.CustomTabNames != previousTabNames) {
            shared.CustomButtons = previousButtons;
            shared.CustomTabNames = previousTabNames;
            shared.notifyChanged();
        }
        return false;
    }
    SaveLastConfigFileName(core_, path);
    open();
    emit reloaded();
    return true;
}

bool ButtonEditorSession::mayGoBack()
{
    if (!needToSave_)
        return true;
    const PromptAnswer answer = core_.prompt.ask(QStringLiteral("Save Changes?"), PromptIcon::None,
                                                 PromptButtons::YesNo, QStringLiteral("Save Changes"));
    // save() runs only after a Yes. Any other answer lets the window close with the edits unsaved.
    return answer != PromptAnswer::Yes || save();
}
