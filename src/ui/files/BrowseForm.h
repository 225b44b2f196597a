#pragma once

#include <QDialog>

class OperatorPrompt;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;
class QModelIndex;

// The file chooser: drive, folder and file lists, a search pattern and a name box. Its result is
// the chosen file's full path, or "" when the operator cancels or gives no name.
class BrowseForm : public QDialog {
    Q_OBJECT
public:
    explicit BrowseForm(OperatorPrompt& prompt, QWidget* parent = nullptr, const QString& startFolder = {});

    // Shows the chooser modally with `caption` ("Browse" when empty) and returns its result.
    static QString choose(OperatorPrompt& prompt, QWidget* parent = nullptr, const QString& caption = {});

    QString result() const { return result_; }
    QString folder() const { return folder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void listVolumes();
    void chooseVolume(int index);
    void selectVolumeOf(const QString& path);
    void showFolder(const QString& path);
    void openFolder(const QModelIndex& index);
    void showPath();
    void filterBySearchPattern();
    void filterByTypedName();
    void takeFileName(const QModelIndex& index);
    void selectTypedName();
    void acceptChoice();
    void deleteSelectedFile();

    OperatorPrompt& prompt_;
    QString folder_;
    QString result_;
    QFileSystemModel* folders_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QComboBox* drives_ = nullptr;
    QLabel* path_ = nullptr;
    QTreeView* folderList_ = nullptr;
    QTreeView* fileList_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QLineEdit* name_ = nullptr;
};
