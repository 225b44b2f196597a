#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <array>

// What the main window shows of the connection and the chassis; the core
// writes it, the windows render it and follow its change signals.
class DisplayState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& modelName() const { return modelName_; }
    void setModelName(const QString& name);

    const QString& connectionStatus() const { return connectionStatus_; }
    const QColor& connectionStatusColor() const { return connectionStatusColor_; }
    void setConnectionStatus(const QString& text, const QColor& color);

    const QString& protocol() const { return protocol_; }    // TexProtocol
    const QString& ipAddress() const { return ipAddress_; }  // TextIP
    const QString& password() const { return password_; }   // TextPsw (never shown unmasked)
    void setLinkTexts(const QString& protocol, const QString& ipAddress, const QString& password);

    // The hidden device list (ComboListSN).
    const QStringList& deviceList() const { return deviceList_; }
    int deviceListIndex() const { return deviceListIndex_; }
    void setDeviceList(const QStringList& entries);
    // Adds `entry` unless an entry with exactly this text is present.
    void addDeviceListEntry(const QString& entry);
    void setDeviceListIndex(int index);
    void clearDeviceList();

    // Tool tips of the 24 switch keys, from the key-name file.
    const QString& keyToolTip(int key) const { return keyToolTips_.at(static_cast<size_t>(key)); }
    void setKeyToolTip(int key, const QString& tip);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

signals:
    void modelNameChanged();
    void connectionChanged();
    void deviceListChanged();
    void keyToolTipsChanged();
    void captionChanged();

private:
    QString modelName_;
    QString connectionStatus_;
    QColor connectionStatusColor_;
    QString protocol_, ipAddress_, password_;
    QStringList deviceList_;
    int deviceListIndex_ = -1;
    std::array<QString, 24> keyToolTips_{};
    QString caption_;
};
