#pragma once

#include "engine/sequences/DeviceSequenceRun.h"
#include "engine/sequences/PcSequenceRun.h"
#include "engine/service/SessionView.h"
#include "model/sequences/SequenceTable.h"
#include "ui/sequences/CoreCommandRunner.h"
#include "ui/sequences/SequenceWindowServices.h"

#include <QWidget>

class QLabel;
class QPushButton;
class RunOptionsBox;
class SequenceTableView;
class SequenceToolRow;
class StatusPoll;

// The sequence window ("User Sequence"): the step table with its in-place editor, the run
// options, the tool row, and "Run" and "Stop" for a run timed by the PC (PC Control) or by the
// chassis itself (High Speed). While a run holds "Run" the window refuses to close. The main
// window stays disabled while it is open and is told when it has closed.
class SequenceForm1 : public QWidget {
    Q_OBJECT
public:
    SequenceForm1(SessionView core, StatusPoll& poll, SequenceWindowServices services = {}, QWidget* parent = nullptr);
    ~SequenceForm1() override;

    SequenceTable& table() { return table_; }
    SequenceTableView& tableView() const { return *view_; }
    ControlMode mode() const { return mode_; }
    // Selecting a control mode: its units in the table, its unit list, its direction boxes.
    void setMode(ControlMode mode);
    bool pcRunInProgress() const { return pcRun_.isRunning(); }

    // The link is gone: the window closes without asking; a PC-timed run stops first and the
    // window closes as soon as the run has returned.
    void unload();

signals:
    // The window has closed: the main window is enabled again and its status timer restarted.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Marks a handler of this window that lets events run (an exchange, a run, a dialog): the
    // window is not deleted under it; a close asked for meanwhile waits until all have returned.
    class InUse {
    public:
        explicit InUse(SequenceForm1& form);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        SequenceForm1& form_;
    };

    void buildLayout();
    void setReadingTabOrder();
    void connectSignals();
    void setRunControlsEnabled(bool enabled);
    void onRun();
    void runFromPc(const SequenceRunOptions& options);
    void runOnChassis(const SequenceRunOptions& options);
    void onStop();
    void onNew();
    void onCycleCheck();
    void onSave();
    void onRecall();
    void runSingleStep(int stepRow);
    void showFileError(const QString& description);
    bool usbChassisConnected();

    SessionView core_;
    StatusPoll& poll_;
    SequenceWindowServices services_;
    CoreCommandRunner commands_;
    SequenceTable table_;
    PcSequenceRun pcRun_;
    DeviceSequenceRun deviceRun_;
    ControlMode mode_ = ControlMode::PcControl;

    SequenceToolRow* tools_;
    SequenceTableView* view_;
    RunOptionsBox* options_;
    QPushButton* run_;
    QPushButton* stop_;
    QLabel* currentLabel_;
    QLabel* currentValue_;
    QLabel* editingRefused_;

    int inUse_ = 0;
    bool unloading_ = false;
    bool closeDeferred_ = false;
    bool closing_ = false;
    bool closed_ = false;
};
