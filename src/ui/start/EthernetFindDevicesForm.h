#pragma once

#include "engine/service/SessionView.h"

#include <QDialog>

class ChassisSearch;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The network search window: lists the chassis that answer the discovery
// broadcast, each entry with the serial number and model of the chassis behind
// it, and hands the chosen one's address and ports to the connection state.
class EthernetFindDevicesForm : public QDialog {
    Q_OBJECT
public:
    EthernetFindDevicesForm(SessionView core, ChassisSearch& discovery, QWidget* parent = nullptr);

    // True once Select has handed an entry over (the start window then takes its values).
    bool entrySelected() const { return entrySelected_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void search();
    void select();
    void clearListings();
    void addReply(const QString& reply, const QString& entry, const QString& serial, const QString& model);
    // Marks the reply of `item` in the results text and brings it into view.
    void showReplyOf(const QTreeWidgetItem* item);

    SessionView core_;
    ChassisSearch& discovery_;
    QTreeWidget* ipList_ = nullptr;
    QPlainTextEdit* results_ = nullptr;
    bool entrySelected_ = false;
};
