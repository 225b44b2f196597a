/*
 * Runs a chassis search and shows its replies twice: as running text and as a list of the entries
 * found in them. Each showing of the window queues a search; searchStarted empties both views and
 * replyAccepted adds to them. A list item remembers where its reply lies in the text, so making it
 * current marks that reply and scrolls to it. Select writes the chosen entry to the connection
 * state, closes the receiver and accepts the dialog; closed in another way, the window leaves
 * entrySelected_ false.
 */
#include "ui/start/EthernetFindDevicesForm.h"

#include "engine/ChassisSearch.h"
#include "engine/SearchListChoice.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Where an entry's reply lies in the results text.
constexpr int ReplyStartRole = Qt::UserRole;
// Both numbers are document positions. They stay right because replies are added at the end of the
// text, and the text and the list are emptied together.
constexpr int ReplyLengthRole = Qt::UserRole + 1;

// The order must match the header labels in buildLayout and the texts given to each new item in
// addReply.
enum Column { EntryColumn, SerialColumn, ModelColumn };

}

EthernetFindDevicesForm::EthernetFindDevicesForm(SessionView core, ChassisSearch& discovery, QWidget* parent)
    : QDialog(parent), core_(core), discovery_(discovery)
{
    setObjectName(QStringLiteral("EthernetFindDevicesForm"));
    setWindowTitle(QStringLiteral("Search Models on the Local Network"));
    setModal(true);
    buildLayout();

    // Connected before the receiver is bound, so that these slots are in place for whatever a
    // search reports.
    connect(&discovery_, &ChassisSearch::searchStarted, this, &EthernetFindDevicesForm::clearListings);
    connect(&discovery_, &ChassisSearch::replyAccepted, this, &EthernetFindDevicesForm::addReply);
    discovery_.bindReceiver();
}

void EthernetFindDevicesForm::buildLayout()
{
    auto* note1 = new QLabel(
        QStringLiteral("Search for Models (that support Ethernet Communication) on the Entire Local Network"), this);
    note1->setObjectName(QStringLiteral("LabelNote"));
    note1->setWordWrap(true);
    // "&&" of the original caption shows as one ampersand; a QLabel shows "&" as it is.
    auto* note2 = new QLabel(QStringLiteral("Please note to allow UDP Ports 4950 & 4951 on your firewall !"), this);
    note2->setObjectName(QStringLiteral("LabelFirewall"));
    note2->setWordWrap(true);

    auto* searchButton = new QPushButton(QStringLiteral("Search..."), this);
    searchButton->setObjectName(QStringLiteral("CommandSearch"));
    // Push buttons in a dialog take Enter for themselves when focused. With this off here and on
    // Cancel, Enter goes to Select, the default button.
    searchButton->setAutoDefault(false);

    auto* ipLabel = new QLabel(QStringLiteral("IP List:"), this);
    ipLabel->setObjectName(QStringLiteral("LabelIPList"));
    // Beside each entry the chassis that sent it: several chassis may share one address.
    ipList_ = new QTreeWidget(this);
    ipList_->setObjectName(QStringLiteral("ListIP"));
    ipList_->setHeaderLabels({QStringLiteral("Address"), QStringLiteral("Serial Number"), QStringLiteral("Model")});
    ipList_->setRootIsDecorated(false);
    ipList_->setUniformRowHeights(true);
    ipList_->setAllColumnsShowFocus(true);
    ipList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ipList_->header()->setStretchLastSection(true);
    ipLabel->setBuddy(ipList_);
    ipList_->setAccessibleName(QStringLiteral("IP List"));  // item views do not take their name from a buddy label

    auto* resultsLabel = new QLabel(QStringLiteral("Search Results:"), this);
    resultsLabel->setObjectName(QStringLiteral("LabelResults"));
    results_ = new QPlainTextEdit(this);
    results_->setObjectName(QStringLiteral("TextResults"));
    results_->setReadOnly(true);
    resultsLabel->setBuddy(results_);

    auto* selectButton = new QPushButton(QStringLiteral("Select"), this);
    selectButton->setObjectName(QStringLiteral("CommandSelect"));
    selectButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("CommandCancel"));
    cancelButton->setAutoDefault(false);

    auto* lists = new QGridLayout;
    lists->addWidget(ipLabel, 0, 0);
    lists->addWidget(resultsLabel, 0, 1);
    lists->addWidget(ipList_, 1, 0);
    lists->addWidget(results_, 1, 1);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addStretch(1);
    buttons->addWidget(selectButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(880, 440);

    // Reading order: the lists the search fills on opening, then the buttons beneath them.
    setTabOrder(ipList_, results_);
    setTabOrder(results_, searchButton);
    setTabOrder(searchButton, selectButton);
    setTabOrder(selectButton, cancelButton);

    connect(searchButton, &QPushButton::clicked, this, &EthernetFindDevicesForm::search);
    connect(selectButton, &QPushButton::clicked, this, &EthernetFindDevicesForm::select);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click takes the same path as the button, with the same check that an entry is
    // selected.
    connect(ipList_, &QTreeWidget::itemDoubleClicked, this, &EthernetFindDevicesForm::select);
    connect(ipList_, &QTreeWidget::currentItemChanged, this, &EthernetFindDevicesForm::showReplyOf);
}

void EthernetFindDevicesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    WindowPlacement::centreWithThirdAbove(*this);
    // Each opening searches afresh, once the window is up (a failure message then
    // stands over it). Regaining focus from this window's own messages does not
    // search, or the operator's list would vanish under them.
    QTimer::singleShot(0, this, &EthernetFindDevicesForm::search);
}

void EthernetFindDevicesForm::search()
{
    // A bind that failed in the constructor, or a receiver closed since, gets another try before
    // each search.
    if (!discovery_.receiverBound())
        discovery_.bindReceiver();
    discovery_.search();
}

void EthernetFindDevicesForm::clearListings()
{
    ipList_->clear();
    // The mark refers to a stretch of the text, so it goes before the text does.
    results_->setExtraSelections({});
    results_->clear();
}

void EthernetFindDevicesForm::addReply(const QString& reply, const QString& entry, const QString& serial,
                                       const QString& model)
{
    // Shown with plain line breaks: a CR LF pair would otherwise show as two.
    QString shown = reply;
    // The pairs are replaced first, then the single CRs: "A\r\nB\r" becomes "A\nB\n". The length
    // kept below is taken from this shortened text, as the original's would mark too much.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor end(results_->document());
    end.movePosition(QTextCursor::End);
    // Taken before the insertion, which moves the cursor on. A reply of 30 characters starting at
    // 100 is marked from 100 to 130; its closing line break lies at 130 and the next reply starts
    // at 131.
    const int start = end.position();
    end.insertText(shown + QLatin1Char('\n'));
    // A reply without an entry shows in the text but gets no list item, so it cannot be selected.
    if (entry.isEmpty())
        return;
    auto* item = new QTreeWidgetItem(ipList_, {entry, serial, model});
    item->setData(EntryColumn, ReplyStartRole, start);
    item->setData(EntryColumn, ReplyLengthRole, static_cast<int>(shown.size()));
    item->setToolTip(EntryColumn, QStringLiteral("Serial Number: %1, Model: %2").arg(serial, model));
    // The first entry is made current as entries arrive. If it already is, setCurrentItem would
    // send no currentItemChanged, so the mark is renewed directly.
    if (ipList_->currentItem() == ipList_->topLevelItem(0))
        showReplyOf(ipList_->currentItem());
    else
        ipList_->setCurrentItem(ipList_->topLevelItem(0));
}

void EthernetFindDevicesForm::showReplyOf(const QTreeWidgetItem* item)
{
    // With no current entry only the mark is removed; the text and its scroll position stay.
    if (!item) {
        results_->setExtraSelections({});
        return;
    }
    const int start = item->data(EntryColumn, ReplyStartRole).toInt();
    const int length = item->data(EntryColumn, ReplyLengthRole).toInt();
    QTextCursor reply(results_->document());
    reply.setPosition(start);
    // KeepAnchor leaves the anchor at the start, so the cursor spans the whole reply.
    reply.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection mark;
    mark.cursor = reply;
    mark.format.setBackground(palette().color(QPalette::Highlight));
    mark.format.setForeground(palette().color(QPalette::HighlightedText));
    results_->setExtraSelections({mark});
    // Its last line first, then its first: the whole reply comes into view when it fits.
    QTextCursor view(results_->document());
    view.setPosition(start + length);
    results_->setTextCursor(view);
    results_->ensureCursorVisible();
    view.setPosition(start);
    results_->setTextCursor(view);
    results_->ensureCursorVisible();
}

void EthernetFindDevicesForm::select()
{
    const QTreeWidgetItem* item = ipList_->currentItem();
    // Qt can have a current item that is not selected, for instance after Ctrl+click has taken the
    // selection off it, so both are checked.
    if (!item || !item->isSelected()) {
        core_.prompt.ask(QStringLiteral("Please select IP from the List"), PromptIcon::None, PromptButtons::Ok);
        return;
    }
    // The connection state and entrySelected_ are set before accept, because the caller reads both
    // as soon as exec returns.
    ApplySearchListEntry(core_, item->text(EntryColumn));
    entrySelected_ = true;
    discovery_.closeReceiver();
    accept();
}
