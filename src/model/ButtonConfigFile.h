#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

// One custom button: its caption (empty marks an empty slot) and the command
// string it sends, possibly several commands joined by ";".
struct classButtons {
    QString Name;
    QString Command;

    bool operator==(const classButtons&) const = default;
};

// The custom buttons and tab names of the current button file, shared by the
// main window and the button editor.
class CustomButtonSet : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 48;
    static constexpr int ButtonsPerTab = 24;
    static constexpr int TabCount = 2;

    using QObject::QObject;

    std::array<classButtons, SlotCount> CustomButtons{};
    std::array<QString, TabCount> CustomTabNames{};

    // The slot that button `key` (0..23) shows on custom tab `tab` (1 or 2).
    static int slotOf(int tab, int key) { return (tab - 1) * ButtonsPerTab + key; }

    // Tells the windows that the buttons or tab names changed (the editor calls it after a save).
    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

inline constexpr const char* ButtonFileTemplateVersionTag = "Template Version: ";
inline constexpr const char* ButtonFileCaption = "Halvorn KVX2    ( Ver. A3X11 )";
inline constexpr const char* IncorrectButtonFileMessage = "The incorrect file loaded,please check!";
inline constexpr const char* ButtonFileLoadError = "Error occured while loading Configuration file";

// Fills tab names and slots from the lines of a button file (line ends removed) as
// they are met. False on a line the format cannot take; what was assigned before it stays.
bool ScanButtonLines(const QStringList& lines, CustomButtonSet& set);

// How reading the text of a button file ended.
enum class ButtonFileReading {
    Refused,  // not a button file of this template version: nothing was assigned
    Stopped,  // a line the format cannot take: what was assigned before it stays
    Complete,
};

// Reads the whole text of a button file (Latin-1; lines end in CR LF or LF alone): refused unless it names
// "Template Version: " + `templateVersion` and has a line end; otherwise its lines go through
// ScanButtonLines (what follows the last line end is not a line).
ButtonFileReading ReadButtonFileText(const QString& text, const QString& templateVersion, CustomButtonSet& set);

// Copies the template through a temporary file, so that a half-copied file never appears.
bool CopyButtonTemplate(const QString& templatePath, const QString& target);

// Path names are stored as UTF-8 (how the file system spells them); a file
// written by an older tool in Latin-1 still reads back.
QString DecodePathText(const QByteArray& bytes);

// The 53 lines of a button file for these tab names and buttons (Latin-1, CR LF).
QByteArray ButtonsConfigText(const std::array<QString, CustomButtonSet::TabCount>& tabNames,
                             const std::array<classButtons, CustomButtonSet::SlotCount>& buttons);

// Writes a button file atomically: on any failure the old file stays whole and
// `error` (when given) says why. Texts that the format cannot hold (characters
// outside Latin-1, line breaks) are refused before anything is written.
bool WriteButtonsConfig(const QString& path, const std::array<QString, CustomButtonSet::TabCount>& tabNames,
                        const std::array<classButtons, CustomButtonSet::SlotCount>& buttons, QString* error = nullptr);
